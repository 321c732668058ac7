// tvxkeys: shows what the toolkit reads from the terminal, one line per key,
// newest at the bottom: the PC codes, the key's name and the bytes the
// terminal sent. Sequences the toolkit drops show too. Esc twice ends.
#include <time.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/terminal/terminal.h"
#include "tavolux.h"

namespace {

constexpr int window = 0;
constexpr int width = 76, height = 19;
constexpr int log_rows = height - 1;  // below the heading
constexpr int frame_attr = 0x1F, text_attr = 0x17, title_attr = 0x1E, help_attr = 0x70;

// Holds the newest 18 lines, while count runs on past them and so numbers keys and dropped
// sequences in one series.
struct log_lines {
    std::array<std::string, log_rows> lines;  // oldest first
    unsigned long count = 0;
    bool changed = false;
    void add(const std::string &line) {
        // Each line moves up one place and the oldest falls out; the last place is then free for
        // the new line.
        for (int i = 0; i + 1 < log_rows; ++i) lines[i] = std::move(lines[i + 1]);
        lines[log_rows - 1] = line;
        ++count;
        changed = true;
    }
};

// The bytes as a person reads them: control bytes by name, other bytes
// outside ASCII in hex, the rest as themselves.
std::string bytes_text(const tvx_key_bytes &raw) {
    static constexpr const char *control_names[32] = {
        "NUL", "^A", "^B", "^C", "^D", "^E", "^F", "^G", "BS", "TAB", "LF", "^K",  "^L",  "CR", "^N", "^O",
        "^P",  "^Q", "^R", "^S", "^T", "^U", "^V", "^W", "^X", "^Y",  "^Z", "ESC", "^\\", "^]", "^^", "^_"};
    std::string s;
    // The bytes 1B 5B 41 come out as "ESC [ A"; a space byte is written SP because blanks separate
    // the entries.
    for (int i = 0; i < raw.length; ++i) {
        const unsigned char b = raw.bytes[i];
        if (!s.empty()) s += ' ';
        char hex[8];
        if (b < 32)
            s += control_names[b];
        else if (b == 127)
            s += "DEL";
        else if (b == ' ')
            s += "SP";
        else if (b < 127)
            s += static_cast<char>(b);
        else
            s += (std::snprintf(hex, sizeof hex, "x%02X", b), hex);
    }
    if (raw.cut) s += " ...";
    return s;
}

std::string key_line(unsigned long number, const tvx_pc_key &key, const tvx_key_bytes &raw) {
    // Two codes of at most 255 make "255 255", seven characters, which is also the width of the
    // codes column.
    char codes[12], name[24];
    if (key.count == 2)
        std::snprintf(codes, sizeof codes, "%d %d", key.codes[0], key.codes[1]);
    else
        std::snprintf(codes, sizeof codes, "%d", key.codes[0]);
    if (!tvx_key_name(key, name)) std::snprintf(name, sizeof name, "'%c'", key.codes[0]);
    char line[128];
    // The fields before the bytes take 6+2+7+2+16+1 = 34 columns, so 42 of the window's 76 are
    // left for the bytes before draw cuts the line.
    std::snprintf(line, sizeof line, "%6lu  %-7s  %-16s %s", number, codes, name, bytes_text(raw).c_str());
    return line;
}

std::string dropped_line(unsigned long number, const tvx_key_bytes &raw) {
    char line[128];
    std::snprintf(line, sizeof line, "%6lu  %-7s  %-16s %s", number, "-", "(dropped)",
                  bytes_text(raw).c_str());
    return line;
}

void take_dropped(log_lines &log) {
    std::array<tvx_key_bytes, 8> dropped;
    // Takes up to eight sequences a turn until none is left; log.count is read afresh for each
    // line, so the numbers stay consecutive.
    while (const std::size_t n = tvx_terminal_take_dropped(dropped))
        for (std::size_t i = 0; i < n; ++i) log.add(dropped_line(log.count + 1, dropped[i]));
}

void draw(log_lines &log) {
    if (!log.changed) return;
    for (int row = 0; row < log_rows; ++row) {
        std::string text = log.lines[row].substr(0, width);
        // Padding to the full width lets a short line wipe out the longer one shown there before.
        text.resize(width, ' ');
        Tvx_write(window, 0, static_cast<int16_t>(row + 1), text.c_str(), text_attr);
    }
    log.changed = false;
}

tvx_pc_key read_key() {
    tvx_pc_key key;
    key.codes[0] = static_cast<uint8_t>(Tvx_getch());
    key.count = 1;
    // A prefix code is only half a key, so the second code is fetched at once; otherwise it would
    // be logged as a key of its own.
    if (tvx_is_key_prefix(key.codes[0])) {
        key.codes[1] = static_cast<uint8_t>(Tvx_getch());
        key.count = 2;
    }
    return key;
}

void nap() {
    const timespec t{0, 10 * 1000 * 1000};
    nanosleep(&t, nullptr);
}

}  // namespace

int main() {
    // The text buffer needs 76 * 19 = 1444 cells, exactly the virtual area defined below.
    if (Tvx_init(1, 1, width * height) != TVX_OK) {
        std::fputs("tvxkeys: no terminal to run in\n", stderr);
        return 1;
    }
    Tvx_define(window, width, height, FRAME_DOUBLE, frame_attr, text_attr, title_attr, width, height,
               " tvxkeys: the keys as the toolkit reads them ");
    // Centred, the frame starts at column 80/2 - (76/2 + 1) = 1.
    Tvx_open(window, ISTANT, POS_CENTER, 1);
    Tvx_message(" Press keys to see their codes, names and bytes.  Esc twice ends.", help_attr);

    // Written once in row 0, which draw leaves alone; its spacing must match the column widths in
    // key_line and dropped_line.
    Tvx_write(window, 0, 0, "  line  codes    name             bytes from the terminal", title_attr);
    log_lines log;
    bool esc_before = false;
    for (;;) {
        // Every key waiting is taken before the window is drawn, so a burst
        // of keys costs one picture.
        while (Tvx_kbhit()) {
            take_dropped(log);
            const tvx_pc_key key = read_key();
            const bool esc = key.count == 1 && key.codes[0] == TVX_KEY_ESC;
            // Returning from main runs the exit handler that Tvx_init registered, which clears the
            // screen and gives the terminal back.
            if (esc && esc_before) return 0;
            // Another key between two Escs starts the count again; a dropped sequence does not.
            esc_before = esc;
            log.add(key_line(log.count + 1, key, tvx_terminal_last_key_bytes()));
        }
        // Catches sequences dropped with no key after them, which the loop above would not log.
        take_dropped(log);
        draw(log);
        nap();
    }
}
