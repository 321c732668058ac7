// Arbitrary bytes as the program's texts, through every way a text comes in.
//
// Input: a settings byte (bit 0 TEXT=UTF8, else code page 437; bit 1
// blank filling; bit 2 FIELD_LETTERS=PC), then texts, each ended by a zero
// byte; the first byte of each picks the way in (window title, Tvx_write at
// a plain place or a position code, Tvx_message, a menu of that text, a
// selection list, the list of an element function, a field of a text type
// with the text as its initial value and typed keys, Tvx_pad). The rest is
// the text. A field's or a list's keys run out into Enter.
//
// What must hold, beside no fault of the sanitizers: the text's cells are
// counted as they are converted; a refused call draws nothing; Tvx_message
// refuses exactly the texts of more than 80 cells; a title holds at most 74
// cells; a field's result fits its buffer (nothing written past size bytes,
// the zero inside) and, with UTF-8, is well-formed UTF-8 that reads back as
// the cells the field shows; Tvx_pad's answer fits its 80 bytes and, with
// UTF-8, is well-formed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}
#include "menu/menu.h"
#include "screen/cp437.h"
#include "screen/text.h"
#include "window/window.h"

namespace {

[[noreturn]] void fail(const char *what, const std::string &text) {
    std::fprintf(stderr, "text invariant broken: %s (text of %zu bytes)\n", what, text.size());
    std::abort();
}

std::vector<unsigned short> screen() {
    std::vector<unsigned short> s;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) s.push_back(tvx_headless_cell(c, r));
    return s;
}

bool well_formed_utf8(std::string_view s) {
    while (!s.empty())
        if (!tvx_utf8_take(s)) return false;
    return true;
}

// The cells of text as the toolkit reads it now, through both readers.
std::string cells_of(const std::string &text) {
    std::vector<char> out(text.size() + 1);
    const std::size_t n = tvx_text_to_cells(text.c_str(), out);
    if (n != tvx_text_cells(text.c_str())) fail("the cells counted are not the cells converted", text);
    return {out.data(), n};
}

// Enter ends a field or a list, Esc a menu; what is left over is read away.
void on_starve() {
    tvx_headless_key(13);
    tvx_headless_key(27);
}

void title(const std::string &text) {
    if (Tvx_define(1, 40, 3, FRAME_DOUBLE, 7, 7, 7, 40, 3, text.c_str()) != TVX_OK)
        fail("a title refused", text);
    const std::string cells = cells_of(text);
    if (std::string(tvx_wm.slots[1].title) != cells.substr(0, 74)) fail("the title is not its cells", text);
    if (Tvx_open(1, ISTANT, POS_CENTER, POS_CENTER) != TVX_OK || Tvx_close(ISTANT) != TVX_OK ||
        Tvx_delete(1) != TVX_OK)
        fail("the titled window did not open and close", text);
}

void write(const std::string &text, uint8_t how) {
    const int16_t places[] = {0, 5, 79, POS_CENTER, POS_CENTER_VIEW, POS_END, POS_END_VIEW, POS_BEGIN_VIEW};
    Tvx_write(0, places[how % 8], static_cast<int16_t>(how % 4), text.c_str(), 0x1E);
}

void message(const std::string &text) {
    const auto before = screen();
    const int16_t r = Tvx_message(text.c_str(), 0x70);
    if ((r == TVX_BAD_ARG) != (cells_of(text).size() > 80))
        fail("a message judged by other than its cells", text);
    if (r != TVX_OK && screen() != before) fail("a refused message drew", text);
}

void menu(const std::string &text) {
    static const char *table[4], *descriptions[2];
    table[0] = table[1] = table[2] = descriptions[0] = descriptions[1] = text.c_str();
    table[3] = "";
    const auto before = screen();
    const int16_t r = Tvx_menu_define(0, 80, 1, 3, 2, 7, 7, 7, 7, 7, 7, table, MENU_LINE, 0, 0, 0);
    if (r != TVX_OK) {
        if (screen() != before) fail("a refused menu drew", text);
        return;
    }
    Tvx_menu_descriptions(0, 0x17, descriptions);
    if (Tvx_menu_show(0) != TVX_OK) fail("a defined menu not shown", text);
    tvx_headless_key(27);
    Tvx_menu_run(TVX_KEY_ALT_A, 0);  // opens the submenu when the title's letter is A
    while (tvx_headless_keys_left() > 0) Tvx_getch();
    if (Tvx_menu_hide() != TVX_OK) fail("the bar was not hidden", text);
    menus.table[0].options = 0;  // the slot free for the next menu
}

const char *element(int16_t i, void *context) {
    return i < 3 ? static_cast<const std::string *>(context)->c_str() : nullptr;
}

void list(const std::string &text, bool by_function) {
    const char *elements[] = {text.c_str(), "x", text.c_str()};
    const auto before = screen();
    std::string copy = text;
    tvx_headless_keys(text.substr(0, 4).c_str());
    const int16_t r = by_function ? Tvx_ext_sel(3, 3, 2, 0, element, &copy, FRAME_SINGLE, 7, 7, 0x70, ISTANT)
                                  : Tvx_select(3, 3, 2, 0, 3, elements, FRAME_SINGLE, 7, 7, 0x70, ISTANT);
    if (r >= 3) fail("a list chose past its end", text);
    if (screen() != before) fail("a list did not give the screen back", text);
    while (tvx_headless_keys_left() > 0) Tvx_getch();
}

/*
** A text field with the text as initial value and its first bytes typed. The
** buffer is marked past size bytes; after the field it must be unmarked only
** inside size, and with UTF-8 hold what the field shows.
*/
void field(const std::string &text, uint8_t how) {
    constexpr int16_t text_types[] = {IT_ALFANUM, IT_ALFAB, IT_ALFABUPP, IT_ALFANUPP};
    const int16_t len = static_cast<int16_t>(1 + how % 12);
    const int16_t size = static_cast<int16_t>(len + 1 + (how & 0x10 ? 2 * len : 0));
    char result[3 * 16 + 8];
    std::memset(result, '#', sizeof result);
    for (char c : text.substr(0, 6))
        tvx_headless_key(static_cast<uint8_t>(c) == 0xE0 ? 'x' : static_cast<uint8_t>(c));
    const int16_t r = Tvx_input_sized(text_types[how / 32 % 4], 0, 0, len, text.c_str(), result, size);
    while (tvx_headless_keys_left() > 0) Tvx_getch();
    if (r != 0) fail("a text field did not end with Enter", text);
    const std::size_t n = strnlen(result, sizeof result);
    if (n >= static_cast<std::size_t>(size)) fail("a result fills its buffer without its zero", text);
    for (std::size_t i = static_cast<std::size_t>(size); i < sizeof result; ++i)
        if (result[i] != '#') fail("a result written past its buffer", text);
    if (tvx_screen.text_utf8 == 0) return;
    if (!well_formed_utf8(result)) fail("a result is not UTF-8", text);
    const std::string shown = cells_of(result);
    for (std::size_t i = 0; i < shown.size(); ++i)
        if ((tvx_headless_cell(static_cast<int>(i) + 1, 1) & 0xFF) != static_cast<uint8_t>(shown[i]))
            fail("a result reads back otherwise than the field shows", text);
}

void pad(const std::string &text, uint8_t how) {
    const char *p = Tvx_pad(text.c_str(), static_cast<int16_t>(how % 90));
    if (strnlen(p, 80) >= 80) fail("Tvx_pad past its buffer", text);
    if (tvx_screen.text_utf8 && !well_formed_utf8(p)) fail("Tvx_pad cut a character", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    tvx_headless_enable();
    tvx_headless_reset();
    tvx_headless_on_starve(on_starve);
    if (Tvx_init(4, 3, 2000) != TVX_OK || Tvx_menu_init(1) != TVX_OK) std::abort();
    const uint8_t settings = data[0];
    if (Tvx_option(settings & 1 ? "TEXT=UTF8" : "TEXT=CP437") != TVX_OK ||
        Tvx_option(settings & 2 ? "PAD_FIELD=YES" : "PAD_FIELD=NO") != TVX_OK ||
        Tvx_option(settings & 4 ? "FIELD_LETTERS=PC" : "FIELD_LETTERS=ASCII") != TVX_OK)
        std::abort();
    if (Tvx_define(0, 60, 10, FRAME_SINGLE, 7, 0x1E, 7, 100, 20, "") != TVX_OK ||
        Tvx_open(0, ISTANT, 0, 0) != TVX_OK)
        std::abort();

    std::size_t at = 1;
    while (at < size) {
        const uint8_t how = data[at++];
        const std::size_t end = std::find(data + at, data + size, 0) - data;
        const std::string text(reinterpret_cast<const char *>(data + at), end - at);
        at = end + 1;
        switch (how % 9) {
            case 0: title(text); break;
            case 1: write(text, how / 9); break;
            case 2: message(text); break;
            case 3: menu(text); break;
            case 4: list(text, false); break;
            case 5: list(text, true); break;
            case 6:
            case 7: field(text, how); break;
            default: pad(text, how); break;
        }
    }
    tvx_headless_reset();
    return 0;
}
