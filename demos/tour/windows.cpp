// The windows of the tour that show and wait: the key wait itself, the fixed
// text windows, the help window and the information window.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "tour.h"

namespace {

constexpr int16_t text_frame_attr = 0x12, text_attr = 0x1E, title_attr = 0x1C;
constexpr int16_t value_attr = 0x1B, product_attr = 0x9E;

void drop_typed_keys() {
    while (Tvx_kbhit()) Tvx_getch();
}

// ---- the information window ---------------------------------------------------------

constexpr int16_t about_width = 48, about_height = 18;

struct named_code {
    int code;
    const char *name;
};
constexpr named_code processors[] = {
    {0x88, "Intel 8088"}, {0x86, "Intel 8086"}, {0x188, "Intel 80188"}, {0x186, "Intel 80186"},
    {0x20, "Nec V20"},    {0x30, "Nec V30"},    {0x286, "Intel 80286"}, {0x386, "Intel 80386"},
};
constexpr named_code adapters[] = {
    {1, "MDA"}, {2, "Hercules"}, {3, "CGA"}, {4, "EGA"}, {5, "MCGA"}, {6, "VGA"},
};

template <std::size_t N>
const char *name_of(const named_code (&table)[N], int code) {
    for (const named_code &entry : table)
        if (entry.code == code) return entry.name;
    return "sconosciuta";
}

constexpr const char *notice = "Finestre, input e menu per lo schermo di testo";
static_assert(std::string_view(notice).size() <= about_width);

// The contact block inside the box: rows 10 to 14 are written from column 1
// and hold a left part (columns 1 to 23) and a right part (from column 25);
// rows 15 and 16 hold a right part only. Column 24 is the box's middle line.
constexpr int16_t box_left = 0, box_middle = 24, box_right = 47;
constexpr int16_t box_top = 9, box_bottom = 17;
constexpr const char *contacts_both[] = {
    "Documentazione:         Dimostrativi:", " README.md               make tour",
    " tavolux.h               make loop",    "Prove senza terminale:  Prove:",
    " tavolux_headless.h      make test",
};
constexpr const char *contacts_right[] = {
    "Domande e proposte:",
    " vedi il README.md",
};

// Column c of a line written from column 1 is its character c - 1.
constexpr bool fits_left_and_right(std::string_view line) {
    return line.size() > box_middle && line.size() <= box_right - 1 && line[box_middle - 1] == ' ';
}
constexpr bool contacts_fit() {
    for (std::string_view line : contacts_both)
        if (!fits_left_and_right(line)) return false;
    for (std::string_view line : contacts_right)
        if (line.size() > box_right - box_middle - 1) return false;
    return true;
}
static_assert(contacts_fit());

void write_contacts(int16_t w) {
    int16_t row = box_top + 1;
    for (const char *line : contacts_both) Tvx_write(w, box_left + 1, row++, line, text_attr);
    for (const char *line : contacts_right) Tvx_write(w, box_middle + 1, row++, line, text_attr);
}

// The box around the contacts, drawn after them. Its horizontal runs start
// at column 1 and are as long as the window is wide, so each runs one cell
// into the next row; the verticals of the next row cover that cell, and
// after the last row it falls past the end of the window's text.
struct box_row {
    int16_t row;
    uint8_t left, middle, right;
    bool horizontal;
};
constexpr box_row box_rows[] = {
    {box_top, 218, 194, 191, true},      {box_top + 1, 179, 179, 179, false},
    {box_top + 2, 179, 179, 179, false}, {box_top + 3, 179, 179, 179, false},
    {box_top + 4, 179, 179, 179, false}, {box_top + 5, 179, 179, 179, false},
    {box_top + 6, 179, 179, 179, false}, {box_top + 7, 179, 179, 179, false},
    {box_bottom, 192, 193, 217, true},
};

void draw_box(int16_t w) {
    for (const box_row &b : box_rows) {
        Tvx_fill(w, box_left, b.row, b.left, value_attr, 1);
        if (b.horizontal) Tvx_fill(w, box_left + 1, b.row, 196, value_attr, about_width);
        Tvx_fill(w, box_middle, b.row, b.middle, value_attr, 1);
        Tvx_fill(w, box_right, b.row, b.right, value_attr, 1);
    }
}

// The version as its decimal digits with a point after the first: "1.31".
void version_text(char (&out)[8]) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", Tvx_version());
    out[0] = digits[0];
    out[1] = '.';
    std::strcpy(out + 2, digits + 1);
}

void write_facts(int16_t w) {
    char version[8], date[9], time[6];
    version_text(version);
    Tvx_write(w, 1, 4, "Versione :", text_attr);
    Tvx_write(w, 12, 4, version, value_attr);

    Tvx_write(w, 1, 6, "Data odierna :", text_attr);
    Tvx_write(w, 27, 6, "Ore :", text_attr);
    Tvx_write(w, 16, 6, Tvx_date(date), value_attr);
    Tvx_write(w, 33, 6, Tvx_time(time), value_attr);

    Tvx_write(w, 1, 7, "CPU presente :", text_attr);
    Tvx_write(w, 16, 7, name_of(processors, Tvx_cpu()), value_attr);
    Tvx_write(w, 1, 8, "Scheda video :", text_attr);
    Tvx_write(w, 16, 8, name_of(adapters, Tvx_video()), value_attr);
}

// A key, or a click or a step of the wheel; a button coming up or a move is
// none (the release of the click that led here comes just after it).
bool is_keystroke() {
    const int code = Tvx_getch();
    if (!TVX_KEY_IS_PREFIX(code) || Tvx_getch() != TVX_KEY_MOUSE) return true;
    int16_t buttons = 0;
    return Tvx_mouse(nullptr, nullptr, &buttons) == TVX_OK &&
           !(buttons & (TVX_MOUSE_RELEASE | TVX_MOUSE_MOTION));
}

}  // namespace

void tour_wait_key() {
    drop_typed_keys();
    while (!is_keystroke()) continue;
    drop_typed_keys();
}

void tour_text_window(int16_t width, int16_t lines, const char *title, const char *const *text) {
    const int16_t w = Tvx_first_free();
    Tvx_define(w, width, lines, FRAME_DOUBLE, text_frame_attr, text_attr, title_attr, width, lines, title);
    for (int16_t i = 0; i < lines; ++i) Tvx_write(w, 0, i, text[i], text_attr);
    Tvx_open(w, ISTANT, POS_CENTER, POS_CENTER);
    tour_wait_key();
    Tvx_close(ISTANT);
    Tvx_delete(w);
}

void tour_help() {
    Tvx_open(tour_help_slot, ISTANT, POS_CENTER, POS_CENTER);
    tour_wait_key();
    Tvx_close(ISTANT);
}

void tour_about() {
    const int16_t w = Tvx_first_free();
    Tvx_define(w, about_width, about_height, FRAME_DOUBLE, text_frame_attr, text_attr, title_attr,
               about_width, about_height, "");
    Tvx_write(w, POS_CENTER, 0, "Tavolux", product_attr);
    Tvx_write(w, POS_CENTER, 1, "Tavolux Management Tool", text_attr);
    Tvx_write(w, POS_CENTER, 2, notice, text_attr);
    write_facts(w);
    write_contacts(w);
    draw_box(w);
    Tvx_open(w, FADEHORIZ, POS_CENTER, POS_CENTER);
    tour_wait_key();
    Tvx_close(FADEHORIZ);
    Tvx_delete(w);
}
