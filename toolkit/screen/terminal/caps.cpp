// What the terminal can do, from its terminfo description: colours, cursor
// addressing, the alternate screen, cursor shapes, the line-drawing set and
// bracketed paste.
#include "terminal.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

// After our own header: term.h defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace {

// A capability string without its padding ($<5>, $<2/>): the device writes
// bytes at once and pads nothing.
void copy_without_padding(const char *from, char (&to)[16]) {
    std::size_t n = 0;
    for (const char *p = from; *p && n + 1 < sizeof to; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char *end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        to[n++] = *p;
    }
    to[n] = 0;
}

bool says_truecolour(const char *colorterm) {
    if (!colorterm) return false;
    const std::string_view v(colorterm);
    return v == "truecolor" || v == "24bit";
}

tvx_colour_mode colours_of(const tvx_term_facts &f, const tvx_colour_env &env) {
    if (env.no_color && *env.no_color) return tvx_colour_mode::mono;
    if (f.described && f.colours < 8) return tvx_colour_mode::mono;
    if (says_truecolour(env.colorterm) || f.rgb) return tvx_colour_mode::truecolor;
    if (!f.described) return tvx_colour_mode::ansi8;
    return f.colours >= 16 ? tvx_colour_mode::ansi : tvx_colour_mode::ansi8;
}

// The Linux console's shapes are its own ESC [ ? n c (the device sets them so
// whatever its description says), and n 0 is the cursor it is configured
// with; any other terminal has the description's Se, or nothing.
void copy_shape_reset(const tvx_term_facts &f, tvx_term_kind kind, char (&to)[16]) {
    if (kind == tvx_term_kind::linux_console)
        copy_without_padding("\x1b[?0c", to);
    else if (f.shape_reset)
        copy_without_padding(f.shape_reset, to);
}

// The families whose every member takes DEC mode 2004, bracketed paste,
// whether or not its description says so.
bool is_paste_family(const char *term) {
    for (const std::string_view family : {"xterm", "tmux", "screen", "kitty", "foot", "alacritty"})
        if (std::strncmp(term, family.data(), family.size()) == 0) return true;
    return false;
}

// A description's paste marks are the decoder's (ESC [ 200 ~ and ESC [ 201 ~)
// or not given.
bool known_paste_mark(const char *mark, const char *ours) {
    if (!mark) return true;
    char bytes[16];
    copy_without_padding(mark, bytes);
    return std::strcmp(bytes, ours) == 0;
}

/*
** Bracketed paste: the description's own switches where it has them and
** marks the decoder reads; else DEC mode 2004 for the families that take it.
** A description whose marks are others is not asked.
*/
void choose_paste(const tvx_term_facts &f, tvx_term_caps &c) {
    const bool marks_known =
        known_paste_mark(f.paste_start, "\x1b[200~") && known_paste_mark(f.paste_end, "\x1b[201~");
    if (f.paste_on && f.paste_off && marks_known) {
        copy_without_padding(f.paste_on, c.paste_on);
        copy_without_padding(f.paste_off, c.paste_off);
    } else if (f.paste_family && marks_known) {
        copy_without_padding("\x1b[?2004h", c.paste_on);
        copy_without_padding("\x1b[?2004l", c.paste_off);
    }
}

// A string capability, or null when the description lacks it.
const char *string_cap(const char *name) {
    char *v = tigetstr(name);
    return v == reinterpret_cast<char *>(-1) ? nullptr : v;
}

}  // namespace

tvx_term_caps tvx_caps_of(const tvx_term_facts &f, tvx_term_kind kind, const tvx_colour_env &env) {
    tvx_term_caps c;
    c.kind = kind;
    c.mode = colours_of(f, env);
    copy_shape_reset(f, kind, c.shape_reset);
    choose_paste(f, c);
    if (!f.described) {
        // The safe xterm subset: what every terminal that calls itself one
        // does, eight colours and DEC line drawing, no cursor shapes.
        c.cursor_shape = kind == tvx_term_kind::linux_console;
        c.line_map = tvx_dec_line_map();
        return c;
    }
    c.addressable = f.addressable;
    c.alt_screen = f.alt_screen;
    c.back_colour_erase = f.bce;
    c.cursor_shape = f.cursor_shape || kind == tvx_term_kind::linux_console;
    // The Linux console's mouse reports come only in the old form.
    c.mouse = f.mouse && kind != tvx_term_kind::linux_console;
    if (f.acsc && *f.acsc)
        c.line_map = tvx_line_map_of(f.acsc);
    else if (!f.smacs)
        c.line_map = tvx_dec_line_map();
    if (f.smacs && f.rmacs) {
        copy_without_padding(f.smacs, c.line_on);
        copy_without_padding(f.rmacs, c.line_off);
    }
    return c;
}

/*
** setupterm with an error pointer reports an unknown terminal instead of
** printing and exiting. The strings point into the description, which stays
** current until tvx_caps_for has taken what it needs, frees it and puts the
** program's own current terminal back.
*/
tvx_term_facts tvx_read_terminfo(const char *term, int fd) {
    tvx_term_facts f;
    if (!term || !*term) return f;
    f.paste_family = is_paste_family(term);
    int error = 0;
    if (setupterm(term, fd, &error) != OK) return f;
    f.described = true;
    f.colours = tigetnum("colors");
    f.addressable = string_cap("cup") != nullptr;
    const char *smcup = string_cap("smcup");
    f.alt_screen = smcup != nullptr;
    // Few descriptions carry Ss; one whose alternate screen is DEC mode 1049
    // is a modern xterm-family terminal, and those all take DECSCUSR.
    f.cursor_shape = string_cap("Ss") != nullptr || (smcup && std::strstr(smcup, "\x1b[?1049h"));
    f.shape_reset = string_cap("Se");
    f.rgb = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
    f.bold = string_cap("bold") != nullptr;
    f.bce = tigetflag("bce") > 0;
    f.acsc = string_cap("acsc");
    f.smacs = string_cap("smacs");
    f.rmacs = string_cap("rmacs");
    f.mouse = string_cap("kmous") != nullptr || string_cap("XM") != nullptr;
    f.paste_on = string_cap("BE");
    f.paste_off = string_cap("BD");
    f.paste_start = string_cap("PS");
    f.paste_end = string_cap("PE");
    return f;
}

tvx_term_caps tvx_caps_for(const char *term, int fd, const tvx_colour_env &env) {
    TERMINAL *program_terminal = cur_term;
    const tvx_term_facts facts = tvx_read_terminfo(term, fd);
    const tvx_term_caps caps = tvx_caps_of(facts, tvx_term_kind_of(term), env);
    if (facts.described) del_curterm(cur_term);
    set_curterm(program_terminal);
    return caps;
}

tvx_term_caps tvx_caps_from_environment(int fd) {
    return tvx_caps_for(std::getenv("TERM"), fd, {std::getenv("COLORTERM"), std::getenv("NO_COLOR")});
}

/*
** Alternate screen (where there is one), Alt as an Esc prefix (its setting
** saved), no autowrap, cursor hidden, cleared, bracketed paste (where the
** terminal takes it); and the way back. CAN first in
** the way back: a signal may come in the middle of an escape sequence, which
** CAN cancels, so the terminal reads what follows afresh. Without an
** alternate screen the picture is cleared away. The cursor's shape is not
** guessed back (ESC [ 0 SP q is a blinking block to xterm, whatever the user
** had): only the terminal's own reset, where it has one.
*/
tvx_mode_bytes tvx_mode_bytes_for(const tvx_term_caps &caps, bool line_set) {
    tvx_mode_bytes m;
    if (caps.alt_screen) m.enter += "\x1b[?1049h";
    m.enter += "\x1b[?1036s\x1b[?1036h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
    m.enter += caps.paste_on;
    m.restore = "\x18\x1b[?2026l\x1b[r\x1b[0m";  // the scrolling region as well
    m.restore += caps.paste_off;
    if (line_set) m.restore += caps.line_off;
    m.restore += "\x1b[?25h\x1b[?7h\x1b[?1036l\x1b[?1036r";
    m.restore += caps.alt_screen ? "\x1b[?1049l" : "\x1b[2J\x1b[H";
    if (caps.cursor_shape) m.shape_reset = caps.shape_reset;
    if (caps.mouse) {
        // Button presses, releases and the wheel (1000), in SGR coordinates
        // (1006), which have no limit of 223 columns and end unambiguously.
        m.mouse_on = "\x1b[?1000h\x1b[?1006h";
        m.mouse_off = "\x18\x1b[?1006l\x1b[?1000l";
    }
    return m;
}
