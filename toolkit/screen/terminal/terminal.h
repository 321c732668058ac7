// The terminal device (this folder): terminal.cpp opens and closes the
// controlling terminal and puts the pieces below behind the device table;
// signals.cpp handles the signals and the exit path, modes.cpp the
// descriptors and the terminal's modes, console.cpp standard output's capture
// and the console it lands on, input.cpp the key input, present.cpp
// presenting, pauses and the bell. The pieces declared here: render*.cpp the
// renderer, keymap.cpp and keydecode.cpp the key tables and decoder, caps.cpp
// what the terminal can do, charset.cpp the character set, view.cpp the part
// of the screen shown, console.cpp the console writer. What the files share
// with nobody else is in private.h.
//
// Who may call what: the screen layer's seam reaches the device only through
// tvx_terminal_device (device.h). The pieces declared here are separate so
// that each can be driven on its own: by the toolkit's tests, the benchmark
// and the tvxkeys diagnostic. The device calls only the shadow screen and the
// cursor of screen/screen.h, never the seam.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "screen/cp437.h"
#include "screen/pc_keys.h"
#include "screen/screen.h"

// ==== keys =========================================================================

// What the terminal is, as far as its sequences differ (the Linux console's
// Shift+F1 and F2, its cursor shapes). Read from TERM; rxvt's and other
// terminals' key forms are told apart by their bytes alone.
enum class tvx_term_kind : uint8_t { xterm, linux_console };
tvx_term_kind tvx_term_kind_of(const char *term);

// One key in the two-code convention: count 1 (a plain code) or 2 (prefix 0
// or 224, then the scan code); the PC key table's record (screen/pc_keys.h),
// which also gives the codes the decoder hands on.
using tvx_pc_key = tvx_key_codes;

enum class tvx_parse_status : uint8_t {
    key,        // the first `length` bytes are one key
    drop,       // the first `length` bytes are malformed or unknown: drop them
    drop_rest,  // like drop, and the control sequence goes on past them: the
                // decoder discards its remaining parameter bytes and final byte
    more,       // the bytes so far begin a sequence that is not complete yet
};

// A mouse report as the terminal sends it: the terminal's cell, counted
// from (0, 0) at its top-left, and the TVX_MOUSE_ bits of tavolux.h.
struct tvx_mouse_report {
    int col = 0, row = 0;
    int16_t buttons = 0;
    friend bool operator==(const tvx_mouse_report &, const tvx_mouse_report &) = default;
};

struct tvx_parse_result {
    tvx_parse_status status;
    std::size_t length;        // bytes consumed (0 with `more`)
    tvx_pc_key key;            // with `key`
    bool is_mouse = false;     // the key is TVX_KEY_MOUSE: a report, whole
    tvx_mouse_report mouse{};  // with is_mouse
    bool refused = false;      // with `drop`: a typed character code page 437 lacks
};

/*
** Reads the first key of bytes (which is not empty). A mouse report in the
** SGR form (CSI < b ; x ; y M, or m for a release) is a key of its own,
** TVX_KEY_MOUSE after the prefix 0, with the report beside it; one with
** numbers out of range, and the old form (CSI M and three bytes), are
** dropped whole. With timed_out set, no
** further byte came within the lone-Esc time: the bytes so far are all there
** is, and the answer is never `more` (a lone ESC is Esc, ESC [ and ESC O are
** Alt+[ and Alt+O, a cut-off sequence is dropped).
*/
tvx_parse_result tvx_parse_key(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind);

// How many of bytes belong to the rest of a control sequence being dropped
// (parameter and intermediate bytes, then one final byte), and whether the
// final byte was among them.
struct tvx_skip_result {
    std::size_t length;
    bool ended;
};
tvx_skip_result tvx_skip_sequence(std::span<const uint8_t> bytes);

// The name of a key ("Up", "Shift+F1", "Ctrl+A", "Alt+X"), written to out,
// or false when the key has none (a plain printable character).
bool tvx_key_name(const tvx_pc_key &key, char (&out)[24]);

// ==== rendering ==========================================================================

enum class tvx_colour_mode : uint8_t {
    ansi,       // SGR 30-37 / 90-97 / 40-47
    truecolor,  // the VGA palette as 24-bit colour
    mono,       // NO_COLOR: bold, reverse and blink only
    ansi8,      // eight colours: SGR 30-37 / 40-47, bright foregrounds as bold
};

// ==== the character set =====================================================================
// What the terminal's bytes mean, read from the locale (see tvx_locale_charset).
// Any character set but these two is taken as plain ASCII.
enum class tvx_charset : uint8_t { utf8, latin1, ascii };
tvx_charset tvx_charset_of_codeset(const char *codeset);
/*
** The character set of the terminal the program runs in. A program that set
** its locale (setlocale with anything but "C") is taken at its word; one in
** the C locale it starts in is given the locale its environment names
** (LC_ALL, LC_CTYPE, LANG), read without changing the program's own.
*/
tvx_charset tvx_locale_charset();

// The bytes a CP437 code is sent as: in the charset itself, or (line_set)
// in the terminal's line-drawing set.
struct tvx_glyph_bytes {
    char bytes[4];
    uint8_t length;
    bool line_set;
};
using tvx_glyph_table = std::array<tvx_glyph_bytes, 256>;

// The terminal's line-drawing characters, by the VT100 names ('q' the
// horizontal line, 'x' the vertical, 'l' 'k' 'm' 'j' the corners ...): the
// byte that shows each within the line-drawing set, 0 where it has none.
using tvx_line_map = std::array<char, 128>;
// DEC special graphics, for a terminal whose description names no set.
tvx_line_map tvx_dec_line_map();
// The map an acsc capability describes (pairs of name and byte).
tvx_line_map tvx_line_map_of(const char *acsc);

/*
** How each CP437 code is sent in charset: in UTF-8 every glyph as it is;
** otherwise the characters the charset has as themselves, line drawing and
** the few other glyphs the line-drawing set has through it, and every other
** glyph as an ASCII stand-in.
*/
void tvx_build_glyphs(tvx_charset charset, const tvx_line_map &lines, tvx_glyph_table &out);
// The CP437 stand-in (32..126) for a code whose glyph the terminal cannot show.
char tvx_ascii_stand_in(uint8_t code);

/*
** tvx_parse_key for a terminal in charset. A byte 128..255 at the start is
** read in the charset: in UTF-8 a sequence as tvx_parse_key reads it; in
** another charset the character it is, when CP437 has it. A byte that is no
** character there is an 8-bit meta key, Alt with the byte's low seven bits:
** in UTF-8 a byte that cannot start a sequence, or a lead byte not followed
** by its continuation (within the lone-Esc time, or by a byte that cannot
** continue it), and a C1 control character (U+0080..U+009F, the meta byte
** sent as a character); in Latin-1 the bytes 128..159 and the characters
** CP437 lacks; in ASCII every one.
*/
tvx_parse_result tvx_parse_key_in(std::span<const uint8_t> bytes, bool timed_out, tvx_term_kind kind,
                                  tvx_charset charset);

/*
** Reads the first character of bytes (not empty) inside a bracketed paste,
** which holds text and no keys: each byte below 128 is its own code
** (control characters, Esc and Ctrl+Z included), a character of charset
** beyond ASCII its CP437 code; one CP437 lacks, a byte that is no character,
** and the codes 0 and 224 (which read as prefixes) are dropped. ESC [ 201 ~
** ends the paste: TVX_KEY_PASTE_END after the prefix 0. Its beginning at the
** end of bytes answers `more`, unless timed_out: then the Esc is text.
*/
tvx_parse_result tvx_parse_pasted(std::span<const uint8_t> bytes, bool timed_out, tvx_charset charset);

// ==== what the terminal can do ==================================================================

// What the terminal's description says, as far as the device uses it.
struct tvx_term_facts {
    bool described = false;                         // the terminfo database knows the terminal
    int colours = -1;                               // max_colors; -1 none
    bool addressable = false;                       // cursor_address
    bool alt_screen = false;                        // enter_ca_mode
    bool cursor_shape = false;                      // Ss, or an xterm-family alternate screen (DECSCUSR)
    const char *shape_reset = nullptr;              // Se: the terminal's own cursor shape back
    bool rgb = false;                               // the RGB or Tc flag
    bool bold = false;                              // enter_bold_mode
    bool bce = false;                               // back_color_erase
    const char *acsc = nullptr;                     // acs_chars
    const char *smacs = nullptr, *rmacs = nullptr;  // the line-drawing set on / off
    bool mouse = false;                             // key_mouse or XM: the terminal reports a mouse
    // Bracketed paste: BE and BD switch it on and off, PS and PE are what
    // the terminal sends around a paste (each null when not described).
    const char *paste_on = nullptr, *paste_off = nullptr;
    const char *paste_start = nullptr, *paste_end = nullptr;
    // TERM names a terminal of the families that take DEC mode 2004 (xterm,
    // tmux, screen, kitty, foot, alacritty), described or not.
    bool paste_family = false;
};

struct tvx_term_caps {
    bool addressable = true;  // false: the terminal cannot be used
    tvx_colour_mode mode = tvx_colour_mode::ansi;
    tvx_term_kind kind = tvx_term_kind::xterm;
    bool alt_screen = true;
    bool cursor_shape = true;
    // What gives the terminal's own cursor shape back once the device has
    // set one: the description's Se, the Linux console's default cursor;
    // empty where the terminal has no such reset (nothing is sent).
    char shape_reset[16] = "";
    bool mouse = false;              // may be asked for SGR mouse reports
    // What switches bracketed paste on and off; empty: the terminal is not
    // asked (its pastes then come as typed keys).
    char paste_on[16] = "", paste_off[16] = "";
    bool back_colour_erase = false;  // bce: erasing takes the pen's background
    tvx_line_map line_map{};
    char line_on[16] = "\x1b(0", line_off[16] = "\x1b(B";
};

// The environment variables the capabilities depend on beside TERM.
struct tvx_colour_env {
    const char *colorterm = nullptr;
    const char *no_color = nullptr;
};

/*
** The capabilities from a description: colours from max_colors (16 and more
** the PC colours, 8 bright as bold, fewer none), truecolour when COLORTERM
** says truecolor or 24bit or the description has RGB; NO_COLOR takes colour
** away whatever the rest says. Without a description, the safe xterm subset.
*/
tvx_term_caps tvx_caps_of(const tvx_term_facts &facts, tvx_term_kind kind, const tvx_colour_env &env);
// The terminal's facts from the terminfo database, for term (null or empty:
// none). Prints nothing and never ends the program. The strings live until
// the description is freed: use tvx_caps_for, which does both.
tvx_term_facts tvx_read_terminfo(const char *term, int fd);
// The capabilities of term from its description, which is freed again.
tvx_term_caps tvx_caps_for(const char *term, int fd, const tvx_colour_env &env);
// The bytes that set the terminal's modes and those that put them back (with
// the line-drawing set switched off when it is in use).
struct tvx_mode_bytes {
    std::string enter, restore;
    // Sent after restore when the device has set the cursor's shape, and
    // only then: the user's shape is left alone by a program that never
    // set one.
    std::string shape_reset;
    // Mouse reporting on and off (both empty for a terminal without a
    // mouse); off begins with CAN, as restore does, for the signal handlers.
    std::string mouse_on, mouse_off;
};
tvx_mode_bytes tvx_mode_bytes_for(const tvx_term_caps &caps, bool line_set);
// Both, for the terminal the environment names.
tvx_term_caps tvx_caps_from_environment(int fd);

// The pen as SGR sets it: the colours (without colour, fg is unused and bg
// is reverse video), bold (bright foregrounds with eight colours, and high
// intensity without colour) and blink.
struct tvx_pen {
    uint8_t fg = 0, bg = 0;
    bool bold = false, blink = false;
    friend bool operator==(const tvx_pen &, const tvx_pen &) = default;
};

// What the terminal is known to show: the picture, the cursor, the pen and
// the place the terminal's own cursor stands. The cells are kept as they
// look (see render.cpp): every code that shows as a blank is ' '.
struct tvx_front {
    uint16_t cells[tvx_screen_cells];
    uint16_t given[tvx_screen_cells];  // the picture last rendered, as it was given
    bool valid = false;                // false: nothing is known, the next render repaints all
    tvx_pen pen;
    bool pen_known = false;        // false: the terminal's pen is not known
    int at_col = -1, at_row = -1;  // the terminal cursor; -1 unknown
    int shape = -1;                // 0 block, 1 underline; -1 unknown
    bool shown = false;            // cursor visible (valid only with `valid`)
    bool line_set = false;         // the terminal draws from its line-drawing set
};

// A byte buffer that never grows: the renderer's output for one present.
struct tvx_out {
    char *data;
    std::size_t capacity;
    std::size_t size = 0;
    bool overflow = false;  // something did not fit (the caller sized it wrong)
    void put(std::string_view s);
    void put(char c);
    void put_number(unsigned n);
};

// Bytes enough for a full repaint in any mode.
inline namespace tvx {
inline constexpr std::size_t tvx_render_capacity = 192 * 1024;
}  // namespace tvx

/*
** Appends to out what makes the terminal show shadow and cursor when it shows
** front now, and updates front. Only cells that differ are sent; nothing at
** all when nothing differs. A present of more than one short run is wrapped
** in synchronized output with the cursor hidden. An invalid front is
** repainted in full (the screen is cleared first). For an xterm-family
** terminal (or the Linux console) of exactly the screen's size.
*/
void tvx_render(tvx_front &front, std::span<const uint16_t, tvx_screen_cells> shadow,
                const tvx_cursor_state &cursor, tvx_colour_mode mode, tvx_term_kind kind, tvx_out &out);

// A picture of cols x rows cells (row by row) shown with its top-left cell
// at the terminal's (left, top), and how to draw it there.
// The terminal's own size (0: not known) tells whether erasing to the end of
// a line and scrolling regions, which reach the terminal's edges, touch the
// picture alone.
struct tvx_picture {
    const uint16_t *cells;
    int cols, rows;
    int left = 0, top = 0;
    int term_cols = 0, term_rows = 0;
};
struct tvx_render_setup {
    tvx_colour_mode mode;
    tvx_term_kind kind;
    bool cursor_shape;  // the terminal takes cursor shapes
    const tvx_glyph_table *glyphs;
    std::string_view line_on, line_off;
    // The terminal erases (and scrolls in new lines) in the pen's background
    // colour; without it erased cells take the default colours.
    bool back_colour_erase = false;
};

/*
** tvx_render for a picture placed anywhere on the terminal, the cursor given
** in the picture's cells. A front that was rendered with another size or
** place must be invalid.
*/
void tvx_render_picture(tvx_front &front, const tvx_picture &picture, const tvx_cursor_state &cursor,
                        const tvx_render_setup &setup, tvx_out &out);

// ==== the part of the screen a terminal shows ===========================================

inline namespace tvx {
inline constexpr int tvx_min_cols = 40, tvx_min_rows = 12;
}  // namespace tvx

struct tvx_view {
    enum class kind : uint8_t { whole, part, notice } shown = kind::whole;
    int left = 0, top = 0;                               // the picture's place on the terminal
    int cols = tvx_screen_cols, rows = tvx_screen_rows;  // the picture's size
    int col0 = 0, row0 = 0;                              // the first screen column and row shown
    // Rows short: the picture's last row shows the message line and the rows
    // above it screen rows row0 onward.
    bool message_below = false;
    // The message line holds a message: its row is shown from column 0, where
    // messages start, not from col0 in line with the rows above.
    bool message_apart = false;
    friend bool operator==(const tvx_view &, const tvx_view &) = default;
};

// What a part of the screen follows.
struct tvx_view_follows {
    tvx_focus_area focus = {};  // the topmost window
    tvx_cursor_state cursor = {};
    tvx_screen_area written = {};  // the text written last since the focus was set
    bool message_shown = false;
    tvx_held_focus held = {};  // while held, the part follows it alone
};

// What the part of the screen follows now: the screen layer's hints.
tvx_view_follows tvx_follows_now();

/*
** What a terminal of term_cols x term_rows shows (0 x 0: a size not known,
** taken as large enough). At least the screen: all of it, centred or in the
** top-left corner. Smaller, down to 40 x 12: the part that holds the focus
** area (whole when it fits, else around the cursor), the text written last
** and the visible cursor, the later of them winning where they do not fit
** together, moved from the part shown before no further than needed. While a
** focus is held, the part holds its area instead (whole when it fits, else
** from its start) and its mark, the mark winning.
** Smaller still: the notice.
*/
tvx_view tvx_choose_view(int term_cols, int term_rows, const tvx_view &before,
                         const tvx_view_follows &follows, bool corner);

/*
** The picture of a part view into cells (view.cols x view.rows), with a mark
** on each edge beyond which the screen goes on: that edge's cells in reverse
** colours. The cursor moved into the picture (hidden when outside it).
*/
void tvx_compose_view(const tvx_view &view, std::span<const uint16_t, tvx_screen_cells> shadow,
                      std::span<uint16_t> cells);
tvx_cursor_state tvx_view_cursor(const tvx_view &view, const tvx_cursor_state &cursor);
// The screen cell the terminal's cell (col, row) shows, or false for one that
// shows none: the surround of a larger terminal, a mark, the notice.
bool tvx_view_point(const tvx_view &view, int col, int row, int *screen_col, int *screen_row);

// The notice of a terminal too small, as lines of at most cols characters
// that fit rows: a sentence, broken at blanks, or a shorter form. Returns the
// number of lines (0 when not even the shortest fits).
inline namespace tvx {
inline constexpr int tvx_notice_max_lines = 8;
}  // namespace tvx
struct tvx_notice_line {
    char text[80];
    int length;
};
int tvx_notice_lines(int cols, int rows, std::span<tvx_notice_line, tvx_notice_max_lines> out);

// ==== console output ========================================================================

/*
** Writes bytes to the shadow screen at the cursor as a text console does:
** printable bytes as cells in the attribute under the cursor, newline to
** column 0 of the next row, carriage return, tab to the next multiple of 8,
** backspace; at the bottom the screen scrolls up. Other control bytes are
** ignored. The cursor moves along.
*/
void tvx_console_write(std::span<const uint8_t> bytes);
// Forgets a wrap the console was holding back (the state before start-up).
void tvx_console_reset();

// ==== the terminal device's diagnostics (tvxkeys) ===========================================

inline namespace tvx {
inline constexpr std::size_t tvx_max_key_bytes = 24;
}  // namespace tvx

// The bytes of one key sequence as the terminal sent them; `dropped` when the
// decoder threw them away.
struct tvx_key_bytes {
    uint8_t bytes[tvx_max_key_bytes];
    uint8_t length = 0;
    bool cut = false;  // the sequence was longer than what is kept
    bool dropped = false;
};

// The bytes behind the key whose first code Tvx_getch returned last.
tvx_key_bytes tvx_terminal_last_key_bytes();
// Moves out the dropped sequences that key reading passed over since the last
// call, oldest first; returns how many. Those that do not fit stay for later.
std::size_t tvx_terminal_take_dropped(std::span<tvx_key_bytes> out);
