// The terminal device's pure pieces for fitting a terminal: the part of the
// screen a small terminal shows, the notice, the capabilities a description
// gives, and the character set's glyphs and bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/terminal/terminal.h"

namespace {

// The place in a hidden cursor must not pull the view anywhere, so cases that use it depend on the
// window and the text alone.
constexpr tvx_cursor_state hidden{0, 0, false, 11, 12};
// A width and height of 0 stand for no window at all.
constexpr tvx_focus_area no_focus{0, 0, 0, 0};

tvx_cursor_state cursor_at(int col, int row) { return {col, row, true, 11, 12}; }

// A terminal size with what is on the screen, and the view expected: col0 and row0 are the first
// screen column and row shown, left and top the margins on a larger terminal.
struct view_case {
    const char *name;
    int cols, rows;
    tvx_focus_area focus;
    tvx_cursor_state cursor;
    tvx_view::kind shown;
    int col0, row0, left, top;
    // Text written outside or inside the window; the default of no area lets most cases leave it
    // out.
    tvx_screen_area written = {};
};

// In a terminal under 25 rows the last row is kept for the message line, so 20 rows show 19 of the
// screen. The window {40, 6, 32, 7} ends at column 71, and 70 columns need col0 = 72 - 70 = 2. A
// cursor at (70, 15) in 40 by 12 gives col0 = 70 - 39 = 31 and row0 = 15 - 10 = 5. Centring 80 by
// 25 in 132 by 43 leaves margins of 52 / 2 = 26 and 18 / 2 = 9.
TEST(TerminalView, ChoosesThePartThatHoldsTheWindowAndTheCursor) {
    using k = tvx_view::kind;
    // clang-format off
    const view_case cases[] = {
        {"exact size", 80, 25, no_focus, hidden, k::whole, 0, 0, 0, 0},
        {"larger: centred", 132, 43, no_focus, hidden, k::whole, 0, 0, 26, 9},
        {"odd surplus rounds down", 81, 26, no_focus, hidden, k::whole, 0, 0, 0, 0},
        {"one row short, window high up", 80, 24, {10, 2, 30, 10}, hidden, k::part, 0, 0, 0, 0},
        {"one row short, window to row 23", 80, 24, {10, 14, 30, 10}, hidden, k::part, 0, 1, 0, 0},
        {"narrow: window taken in from the right", 70, 20, {40, 6, 32, 7}, hidden, k::part, 2, 0, 0, 0},
        {"a frame too wide: the text inside it", 70, 20, {4, 3, 72, 19, 1}, hidden, k::part, 5, 3, 0, 0},
        {"a frame too tall: the text rows", 70, 20, {4, 1, 62, 21, 1}, hidden, k::part, 0, 2, 0, 0},
        {"text too tall as well: the window's start", 70, 20, {4, 1, 62, 23, 1}, hidden, k::part, 0, 1, 0, 0},
        {"window wider than the part: the cursor", 40, 12, {0, 0, 80, 20}, cursor_at(70, 15), k::part, 31, 5, 0, 0},
        // A prompt written in a window below one that, whole, leaves it no room.
        {"text written beside a window: the text", 70, 20, {10, 4, 70, 16, 1}, hidden, k::part, 1, 5, 0, 0,
         {1, 23, 14, 1}},
        {"text written that fits with the window: both", 50, 15, {40, 6, 30, 7}, hidden, k::part, 20, 0, 0, 0,
         {25, 10, 10, 1}},
        {"the cursor after the text", 70, 20, {10, 4, 70, 16, 1}, cursor_at(75, 10), k::part, 6, 5, 0, 0,
         {1, 23, 14, 1}},
        {"a window too tall: the text written, not its start", 70, 20, {4, 1, 62, 23, 1}, hidden, k::part, 0, 2,
         0, 0, {10, 20, 20, 1}},
        {"text too long: its start", 40, 12, {0, 0, 80, 10}, hidden, k::part, 5, 0, 0, 0, {5, 3, 60, 1}},
        {"text on the message line moves no rows", 70, 20, {0, 2, 69, 9, 1}, hidden, k::part, 0, 0, 0, 0,
         {1, 24, 10, 1}},
        {"the message line's cursor moves no rows", 40, 12, no_focus, cursor_at(5, 24), k::part, 0, 0, 0, 0},
        {"smallest part", 40, 12, no_focus, hidden, k::part, 0, 0, 0, 0},
        {"too narrow", 39, 30, no_focus, hidden, k::notice, 0, 0, 0, 0},
        {"too short", 100, 11, no_focus, hidden, k::notice, 0, 0, 0, 0},
        {"size unknown", 0, 0, no_focus, hidden, k::whole, 0, 0, 0, 0},
    };
    // clang-format on
    for (const view_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a default view, so no earlier position influences the result; the
        // next test covers views that follow one another.
        const tvx_view v = tvx_choose_view(c.cols, c.rows, tvx_view{}, {c.focus, c.cursor, c.written}, false);
        EXPECT_EQ(v.shown, c.shown);
        EXPECT_EQ(v.col0, c.col0);
        EXPECT_EQ(v.row0, c.row0);
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.top, c.top);
        // Only a part has a message row of its own, and only when the terminal has fewer than 25
        // rows. A narrow but tall terminal shows row 24 in its usual place.
        if (c.shown == k::part) {
            EXPECT_EQ(v.message_below, c.rows < 25);
        }
    }
    // The last argument turns centring off: the margin that was 26 for this size becomes 0.
    EXPECT_EQ(tvx_choose_view(132, 43, tvx_view{}, {no_focus, hidden}, true).left, 0) << "CORNER";
}

// The part moves no further than needed: a window that stays inside keeps it.
TEST(TerminalView, MovesOnlyAsFarAsNeeded) {
    // Each result is handed to the next call as the previous view, because the choice depends on
    // where the part already stands. The window spans columns 30 to 49 and just fits in the 50
    // shown from 0.
    tvx_view v = tvx_choose_view(50, 15, tvx_view{}, {{30, 0, 20, 5}, hidden}, false);
    EXPECT_EQ(v.col0, 0);
    v = tvx_choose_view(50, 15, v, {{45, 0, 20, 5}, hidden}, false);
    // Columns 45 to 64 need 65 - 50 = 15.
    EXPECT_EQ(v.col0, 15);
    v = tvx_choose_view(50, 15, v, {{20, 0, 20, 5}, hidden}, false);
    EXPECT_EQ(v.col0, 15) << "the window lies inside: nothing moves";
    v = tvx_choose_view(50, 15, v, {{5, 0, 20, 5}, hidden}, false);
    // The window now starts left of the part, which moves back just far enough to begin at column
    // 5.
    EXPECT_EQ(v.col0, 5);
    v = tvx_choose_view(50, 15, v, {no_focus, hidden}, false);
    EXPECT_EQ(v.col0, 0) << "no window left open: back to the top-left";
    // With 15 rows, 14 are left for the screen. The text rows 2 to 22 do not fit in them, so the
    // cursor decides: 20 - 13 = 7.
    const tvx_focus_area tall{0, 1, 40, 23, 1};
    v = tvx_choose_view(50, 15, tvx_view{}, {tall, cursor_at(10, 20)}, false);
    ASSERT_EQ(v.row0, 7);
    v = tvx_choose_view(50, 15, v, {tall, hidden}, false);
    EXPECT_EQ(v.row0, 7) << "the cursor gone, a part inside the tall window stays";
    v = tvx_choose_view(50, 15, tvx_view{}, {{30, 14, 20, 9}, hidden}, false);
    ASSERT_EQ(v.row0, 9);
    v = tvx_choose_view(50, 15, v, {no_focus, cursor_at(2, 16)}, false);
    // Row 16 was already visible in the old part, which began at row 9. Without a window the old
    // place does not count, and the row is worked out from the top: 16 - 13 = 3.
    EXPECT_EQ(v.row0, 3) << "no window: from the top, only as far down as the cursor";
}

// A dialogue drawn over the windows holds the focus: the part shows it, not
// the window under it, the cursor in that window or the text written there;
// released, the part goes back to what it showed.
TEST(TerminalView, AHeldFocusIsFollowedAloneUntilReleased) {
    const tvx_focus_area window{0, 1, 80, 23, 1};  // rows 1 to 23
    const tvx_screen_area prompt{2, 22, 30, 1};
    const tvx_view_follows under{window, cursor_at(31, 22), prompt, true};
    tvx_view v = tvx_choose_view(80, 24, tvx_view{}, under, false);
    ASSERT_EQ(v.row0, 1) << "the window alone takes the part a row down";
    const tvx_screen_area bar{0, 0, 80, 2}, bar_and_submenu{0, 0, 80, 10}, item{11, 4, 11, 1};
    tvx_view_follows held = under;
    held.held = {bar, {}};
    v = tvx_choose_view(80, 24, v, held, false);
    EXPECT_EQ(v.row0, 0) << "the bar";
    held.held = {bar_and_submenu, item};
    v = tvx_choose_view(80, 24, v, held, false);
    EXPECT_EQ(v.row0, 0) << "the bar and the submenu";
    EXPECT_TRUE(v.message_apart) << "the message line still shows the message";
    v = tvx_choose_view(80, 24, v, under, false);
    EXPECT_EQ(v.row0, 1) << "released: the window again";
    EXPECT_EQ(tvx_choose_view(80, 25, tvx_view{}, held, false).shown, tvx_view::kind::whole)
        << "a terminal that holds the screen shows all of it";
}

// A held area larger than the part: its start, then its mark, the mark
// winning; an area that fits stays where the part was.
TEST(TerminalView, AHeldAreaTooLargeShowsItsStartAndItsMark) {
    struct held_case {
        const char *name;
        int cols, rows;
        tvx_view before;
        tvx_held_focus held;
        int col0, row0;
    };
    tvx_view moved;
    moved.shown = tvx_view::kind::part;
    moved.cols = 70;
    moved.rows = 20;
    moved.message_below = true;
    moved.col0 = 8;
    moved.row0 = 3;
    // clang-format off
    const held_case cases[] = {
        {"the mark within the start", 40, 12, {}, {{0, 0, 80, 16}, {60, 3, 14, 1}}, 34, 0},
        {"the mark below the start", 40, 12, {}, {{0, 0, 80, 16}, {60, 14, 14, 1}}, 34, 4},
        {"no mark: the start", 40, 12, {}, {{0, 0, 80, 16}, {}}, 0, 0},
        {"the mark on the message line moves no rows", 40, 12, {}, {{0, 0, 80, 25}, {5, 24, 10, 1}}, 0, 0},
        {"an area that fits, inside the part before", 70, 20, moved, {{10, 4, 60, 12}, {12, 6, 10, 1}}, 8, 3},
        {"an area that fits, beside the part before", 70, 20, moved, {{0, 0, 60, 12}, {2, 6, 10, 1}}, 0, 0},
    };
    // clang-format on
    for (const held_case &c : cases) {
        SCOPED_TRACE(c.name);
        const tvx_view v =
            tvx_choose_view(c.cols, c.rows, c.before,
                            {{0, 0, 80, 24, 1}, cursor_at(79, 23), {40, 23, 30, 1}, true, c.held}, false);
        EXPECT_EQ(v.col0, c.col0);
        EXPECT_EQ(v.row0, c.row0);
    }
}

TEST(TerminalView, ComposesThePartWithMarksAndTheMessageBelow) {
    uint16_t shadow[tvx_screen_cells];
    // The letters repeat every 26 cells, so a copy from a wrong column shows up: in row 24, column
    // 5 holds 'B' and column 35 holds 'F'. The attribute is 0x17 everywhere, so that any other
    // value must be a mark.
    for (int i = 0; i < tvx_screen_cells; ++i) shadow[i] = tvx_cell(static_cast<uint8_t>('A' + i % 26), 0x17);
    // The last value in the braces says that a message stands on the message line. The window
    // covers columns 50 to 69, so 40 columns start at 70 - 40 = 30.
    const tvx_view v = tvx_choose_view(40, 12, tvx_view{}, {{50, 5, 20, 5}, hidden, {}, true}, false);
    ASSERT_EQ(v.col0, 30);
    uint16_t cells[40 * 12];
    tvx_compose_view(v, shadow, cells);
    const auto at = [&](int c, int r) { return cells[r * 40 + c]; };
    // The shadow has 80 cells to a row and the composed view 40, hence the two different strides.
    const auto screen = [&](int c, int r) { return shadow[r * 80 + c]; };
    EXPECT_EQ(at(5, 3), screen(35, v.row0 + 3)) << "inside: the screen's cell";
    EXPECT_EQ(tvx_cell_char(at(5, 11)), tvx_cell_char(screen(5, 24)))
        << "the last row is the message line, from its column 0 (messages start there)";
    EXPECT_EQ(tvx_cell_attr(at(0, 11)), 0x17) << "nothing to the message line's left";
    EXPECT_EQ(tvx_cell_attr(at(39, 11)), 0x71) << "the message line goes on to the right";
    // A mark swaps the two halves of the attribute, so 0x17 becomes 0x71, and the character stays
    // readable.
    EXPECT_EQ(tvx_cell_attr(at(0, 3)), 0x71) << "left mark: colours swapped";
    EXPECT_EQ(tvx_cell_attr(at(39, 3)), 0x71) << "right mark";
    EXPECT_EQ(tvx_cell_attr(at(5, 10)), 0x71) << "rows hidden below: the row above the message line";
    // The corner belongs to both the left edge and the bottom row. Swapping it twice would give
    // 0x17 again and the mark would vanish.
    EXPECT_EQ(tvx_cell_attr(at(0, 10)), 0x71) << "a corner is marked once";
    // On the message line the cursor keeps its column, as the line is shown from column 0, and row
    // 24 becomes the last terminal row, 11. It must follow the same rule as the cells, or it would
    // stand beside the text it belongs to.
    const tvx_cursor_state on_message = tvx_view_cursor(v, cursor_at(35, 24));
    EXPECT_TRUE(on_message.visible);
    EXPECT_EQ(on_message.row, 11);
    EXPECT_EQ(on_message.col, 35);
    EXPECT_FALSE(tvx_view_cursor(v, cursor_at(45, 24)).visible) << "past the message line's part";
    EXPECT_FALSE(tvx_view_cursor(v, cursor_at(2, 3)).visible) << "outside the part";

    // No message there (a window lies on the message line): the row in line
    // with the rows above it, its marks with theirs.
    const tvx_view lined_up = tvx_choose_view(40, 12, tvx_view{}, {{50, 5, 20, 5}, hidden}, false);
    ASSERT_EQ(lined_up.col0, 30);
    tvx_compose_view(lined_up, shadow, cells);
    EXPECT_EQ(tvx_cell_char(at(5, 11)), tvx_cell_char(screen(35, 24)));
    EXPECT_EQ(tvx_cell_attr(at(5, 11)), 0x17);
    EXPECT_EQ(tvx_cell_attr(at(0, 11)), 0x71) << "the left mark goes down to it";
    const tvx_cursor_state lined_cursor = tvx_view_cursor(lined_up, cursor_at(35, 24));
    EXPECT_TRUE(lined_cursor.visible);
    EXPECT_EQ(lined_cursor.col, 5);
    // Column 5 was in view while the line was shown from 0, but it lies left of column 30.
    EXPECT_FALSE(tvx_view_cursor(lined_up, cursor_at(5, 24)).visible) << "left of the part";
}

TEST(TerminalView, TheNoticeIsNeverCut) {
    // The first pair is spelled out to fix the list's element type; the braces after it convert to
    // that type.
    for (const auto &[cols, rows] : {std::pair{39, 30}, {30, 10}, {12, 20}, {8, 6}, {79, 11}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        tvx_notice_line lines[tvx_notice_max_lines];
        const int n = tvx_notice_lines(cols, rows, lines);
        // No lines at all is allowed for a terminal too small for any wording, since 0 passes both
        // limits.
        EXPECT_LE(n, rows);
        for (int i = 0; i < n; ++i) EXPECT_LE(lines[i].length, cols);
        // From 12 columns and 4 rows on there must be some text, so an empty notice is accepted
        // here only for 8 by 6 and 1 by 1.
        if (cols >= 12 && rows >= 4) {
            EXPECT_GT(n, 0);
        }
    }
}

// ---- capabilities ----------------------------------------------------------------------------

TEST(TerminalCaps, ColoursFromTheDescriptionAndTheEnvironment) {
    // What a description says and what the environment asks for, with the colour mode that must
    // come out. The environment holds the COLORTERM value first and the NO_COLOR value second.
    struct caps_case {
        const char *name;
        tvx_term_facts facts;
        tvx_colour_env env;
        tvx_colour_mode mode;
    };
    tvx_term_facts colours256, colours8, none, rgb;
    // A description without colours differs from having no description: none leads to mono, while
    // unknown, for which this flag is not set, leads to the eight-colour mode.
    colours256.described = colours8.described = none.described = rgb.described = true;
    colours256.colours = 256;
    colours8.colours = 8;
    rgb.colours = 256;
    rgb.rgb = true;
    const tvx_term_facts unknown;
    // clang-format off
    const caps_case cases[] = {
        {"256 colours", colours256, {}, tvx_colour_mode::ansi},
        {"8 colours", colours8, {}, tvx_colour_mode::ansi8},
        {"none", none, {}, tvx_colour_mode::mono},
        {"none, whatever COLORTERM says", none, {"truecolor", nullptr}, tvx_colour_mode::mono},
        {"COLORTERM=24bit", colours256, {"24bit", nullptr}, tvx_colour_mode::truecolor},
        {"RGB flag", rgb, {}, tvx_colour_mode::truecolor},
        {"NO_COLOR wins", rgb, {"truecolor", "1"}, tvx_colour_mode::mono},
        {"empty NO_COLOR is not set", colours256, {nullptr, ""}, tvx_colour_mode::ansi},
        {"unknown terminal: the xterm subset", unknown, {}, tvx_colour_mode::ansi8},
    };
    // clang-format on
    for (const caps_case &c : cases) {
        SCOPED_TRACE(c.name);
        // COLORTERM can raise a colour terminal to truecolor but gives no colour to one described
        // without it, and a NO_COLOR that is not empty overrides both.
        EXPECT_EQ(tvx_caps_of(c.facts, tvx_term_kind::xterm, c.env).mode, c.mode);
    }
}

TEST(TerminalCaps, TheSystemDescriptions) {
    // A terminal name and the abilities expected from the description installed on the system, so
    // the results rest on that database as well as on the code.
    struct described {
        const char *term;
        bool addressable, alt_screen, cursor_shape;
        tvx_colour_mode mode;
    };
    // clang-format off
    const described cases[] = {
        {"xterm-256color", true, true, true, tvx_colour_mode::ansi},
        {"xterm", true, true, true, tvx_colour_mode::ansi8},
        {"xterm-mono", true, true, false, tvx_colour_mode::mono},
        {"vt100", true, false, false, tvx_colour_mode::mono},
        {"dumb", false, false, false, tvx_colour_mode::mono},
    };
    // clang-format on
    for (const described &d : cases) {
        SCOPED_TRACE(d.term);
        // The environment argument is left empty, so no COLORTERM or NO_COLOR value takes part and
        // the mode comes from the description.
        const tvx_term_caps c = tvx_caps_for(d.term, -1, {});
        EXPECT_EQ(c.addressable, d.addressable);
        EXPECT_EQ(c.alt_screen, d.alt_screen);
        EXPECT_EQ(c.cursor_shape, d.cursor_shape);
        EXPECT_EQ(c.mode, d.mode);
    }
    const tvx_term_caps vt100 = tvx_caps_for("vt100", -1, {});
    // The description's string carries a delay in terminfo's $<..> notation. Sent as it stands, it
    // would appear as text on the terminal; only the shift-out byte 0x0E may remain.
    EXPECT_STREQ(vt100.line_on, "\x0e") << "smacs without its padding";
    // The vt100 names its line-drawing characters by the very bytes it expects, so 'q', the
    // horizontal line, maps to itself.
    EXPECT_EQ(vt100.line_map['q'], 'q');
    const tvx_mode_bytes m = tvx_mode_bytes_for(vt100, true);
    // 1049 is the xterm private mode for the alternate screen. The vt100 description offers none,
    // so its start-up bytes must not contain the number.
    EXPECT_EQ(m.enter.find("1049"), std::string::npos) << "no alternate screen to enter";
    // 0x0F is shift-in, the counterpart of 0x0E. Left out, the shell's text after the program
    // could come out as line drawing.
    EXPECT_NE(m.restore.find("\x0f"), std::string::npos) << "the line-drawing set is switched off";
}

// The cursor's shape goes back only by the terminal's own reset, sent apart
// from the rest of the way back (and only once a shape was set): the
// description's Se without its padding, or the Linux console's configured
// cursor; nothing for a terminal without one, and nothing for a terminal that
// is sent no shapes.
TEST(TerminalCaps, TheCursorShapeResetIsTheTerminalsOwn) {
    tvx_term_facts with_se, without_se, no_shapes;
    with_se.described = without_se.described = no_shapes.described = true;
    with_se.cursor_shape = without_se.cursor_shape = true;
    with_se.shape_reset = no_shapes.shape_reset = "\x1b[2 q$<5>";
    const tvx_term_facts unknown;
    const struct {
        const char *name;
        tvx_term_facts facts;
        tvx_term_kind kind;
        const char *reset;
    } cases[] = {
        {"Se", with_se, tvx_term_kind::xterm, "\x1b[2 q"},
        {"no Se", without_se, tvx_term_kind::xterm, ""},
        {"no shapes", no_shapes, tvx_term_kind::xterm, ""},
        {"unknown terminal", unknown, tvx_term_kind::xterm, ""},
        {"Linux console", without_se, tvx_term_kind::linux_console, "\x1b[?0c"},
        {"Linux console, not described", unknown, tvx_term_kind::linux_console, "\x1b[?0c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tvx_mode_bytes m = tvx_mode_bytes_for(tvx_caps_of(c.facts, c.kind, {}), false);
        EXPECT_EQ(m.shape_reset, c.reset);
        EXPECT_EQ(m.restore.find(" q"), std::string::npos) << "no cursor style in the rest of the way back";
        EXPECT_EQ(m.restore.find("?0c"), std::string::npos);
    }
}

// Whether the terminal erases in the pen's background decides whether the
// renderer may erase and scroll lines in for coloured blanks: GNU screen and
// tmux erase in the default colours, and a terminal without a description
// is taken to as well.
TEST(TerminalCaps, BackgroundColourEraseFromTheDescription) {
    const struct {
        const char *term;
        bool bce;
    } cases[] = {{"xterm-256color", true}, {"linux", true},  {"screen", false},
                 {"tmux-256color", false}, {"vt100", false}, {"no-such-terminal", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        // A false here covers two cases, a description that lacks the ability and a name with no
        // description. Taking either for true could leave erased cells in the wrong background.
        EXPECT_EQ(tvx_caps_for(c.term, -1, {}).back_colour_erase, c.bce);
    }
}

// Bracketed paste: asked for where the description switches it and its
// marks are the decoder's, or the family takes DEC mode 2004 anyway; sent
// with the modes at start and taken back with them.
TEST(TerminalCaps, BracketedPasteWhereTheTerminalTakesIt) {
    tvx_term_facts described, other_marks, family_only, unknown_family;
    described.described = other_marks.described = family_only.described = true;
    described.paste_on = other_marks.paste_on = "\x1b[?2004h$<2>";
    described.paste_off = other_marks.paste_off = "\x1b[?2004l";
    described.paste_start = "\x1b[200~";
    other_marks.paste_start = "\x1b[300~";
    family_only.paste_family = unknown_family.paste_family = true;
    const struct {
        const char *name;
        tvx_term_facts facts;
        bool asked;
    } cases[] = {
        {"BE and BD", described, true},
        {"marks the decoder does not read", other_marks, false},
        {"a family that takes it", family_only, true},
        {"a family's name, not described", unknown_family, true},
        {"neither", tvx_term_facts{}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tvx_mode_bytes m = tvx_mode_bytes_for(tvx_caps_of(c.facts, tvx_term_kind::xterm, {}), false);
        EXPECT_EQ(m.enter.find("\x1b[?2004h") != std::string::npos, c.asked);
        EXPECT_EQ(m.restore.find("\x1b[?2004l") != std::string::npos, c.asked);
        EXPECT_EQ(m.enter.find("$<"), std::string::npos) << "without its padding";
    }
    const struct {
        const char *term;
        bool asked;
    } terms[] = {{"xterm-256color", true}, {"tmux-256color", true}, {"screen", true},
                 {"xterm-kitty", true},    {"foot-direct", true},   {"linux", false},
                 {"vt100", false},         {"dumb", false},         {nullptr, false}};
    for (const auto &t : terms) {
        SCOPED_TRACE(t.term ? t.term : "no TERM");
        EXPECT_EQ(tvx_caps_for(t.term, -1, {}).paste_on[0] != '\0', t.asked);
    }
}

// ---- the character set --------------------------------------------------------------------------

TEST(TerminalCharset, CodesetNames) {
    EXPECT_EQ(tvx_charset_of_codeset("UTF-8"), tvx_charset::utf8);
    // The name is accepted in small letters and without the hyphen, as systems spell it in
    // different ways.
    EXPECT_EQ(tvx_charset_of_codeset("utf8"), tvx_charset::utf8);
    EXPECT_EQ(tvx_charset_of_codeset("ISO-8859-1"), tvx_charset::latin1);
    // This is the name the GNU C library reports for plain ASCII in the C locale.
    EXPECT_EQ(tvx_charset_of_codeset("ANSI_X3.4-1968"), tvx_charset::ascii);
    // A codeset with no table of its own falls back to ASCII, as does a null name, so the result
    // is one of the three sets whatever the system answers.
    EXPECT_EQ(tvx_charset_of_codeset("KOI8-R"), tvx_charset::ascii);
    EXPECT_EQ(tvx_charset_of_codeset(nullptr), tvx_charset::ascii);
}

// The bytes sent for a screen code, with "(lines)" added when they are meant for the line-drawing
// set. Without that suffix an 'l' for a corner could not be told from the letter.
std::string sent(const tvx_glyph_table &t, uint8_t code) {
    return std::string(t[code].bytes, t[code].length) + (t[code].line_set ? "(lines)" : "");
}

TEST(TerminalCharset, GlyphsInEachCharset) {
    tvx_glyph_table ascii, latin1, utf8;
    // All three tables get the same line map, so the differences between them come from the
    // character set alone.
    tvx_build_glyphs(tvx_charset::ascii, tvx_dec_line_map(), ascii);
    tvx_build_glyphs(tvx_charset::latin1, tvx_dec_line_map(), latin1);
    tvx_build_glyphs(tvx_charset::utf8, tvx_dec_line_map(), utf8);
    EXPECT_EQ(sent(utf8, 0xC9), "╔");
    // DEC graphics has single lines only: 'l' is its upper left corner and 'q' its horizontal
    // line, and the double forms 0xC9 and 0xCD are sent through them.
    EXPECT_EQ(sent(ascii, 0xC9), "l(lines)") << "double corner through the single one";
    EXPECT_EQ(sent(ascii, 0xCD), "q(lines)");
    EXPECT_EQ(sent(ascii, 0xB1), "a(lines)");
    // A full block has no counterpart there, so an ordinary character is sent without switching
    // the set.
    EXPECT_EQ(sent(ascii, 0xDB), "#") << "DEC graphics has no block";
    EXPECT_EQ(sent(ascii, 0x81), "u");
    EXPECT_EQ(sent(latin1, 0x81), "\xfc") << "Latin-1 has u umlaut";
    EXPECT_EQ(sent(latin1, 0xF8), "\xb0") << "and the degree sign";
    // The degree sign is missing from ASCII but present in DEC graphics as 'f'; Latin-1 has a byte
    // of its own for it and needs no switch.
    EXPECT_EQ(sent(ascii, 0xF8), "f(lines)");
    EXPECT_EQ(sent(ascii, 'A'), "A");
    // Codes 0 and 255 both go out as a space, since neither has an ASCII character and a cell must
    // still take up one column.
    EXPECT_EQ(sent(ascii, 0), " ");
    EXPECT_EQ(sent(ascii, 255), " ");
    for (int code = 0; code < 256; ++code) {
        const char c = ascii[static_cast<uint8_t>(code)].bytes[0];
        // A control byte would move the cursor or change the terminal's state instead of filling a
        // cell, so each code must start with a printable character from 32 to 126.
        EXPECT_TRUE(c >= 32 && c <= 126) << code;
    }
    tvx_line_map none{};
    tvx_glyph_table bare;
    tvx_build_glyphs(tvx_charset::ascii, none, bare);
    EXPECT_EQ(sent(bare, 0xC9), "+") << "no line-drawing set: the stand-in";
    EXPECT_EQ(sent(bare, 0xBA), "|");
}

TEST(TerminalCharset, AcscPairs) {
    // The string is read in pairs, the first character being the vt100 name and the second the
    // byte this terminal wants for it. The last pair, "0#", shows that the two can differ.
    const tvx_line_map m = tvx_line_map_of("``aaffqqxx0#");
    EXPECT_EQ(m['q'], 'q');
    EXPECT_EQ(m['0'], '#');
    // A name the string does not mention stays 0, which marks it as not available.
    EXPECT_EQ(m['l'], 0);
}

}  // namespace
