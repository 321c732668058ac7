// Glyph sets, edges, the title block and the redraw of a window.
#include <string>

#include "headless_fixture.h"
#include "window/window.h"

namespace {

// Draws window n at (col, row) in its own glyph set, as opening does.
void draw_at(int n, int col, int row) {
    // The window must be made current first, because the place, the flags and the redraw all go
    // through tvx_wm.current. The glyph set is loaded before the redraw, which would otherwise use
    // the set left by an earlier window.
    tvx_set_current(static_cast<int16_t>(n));
    tvx_wm.current->col = static_cast<int8_t>(col);
    tvx_wm.current->row = static_cast<int8_t>(row);
    tvx_set_glyphs(tvx_wm.current->flags & FL_DOUBLE);
    tvx_redraw();
}

// The characters of a row between two columns, inclusive, as codes.
std::vector<int> codes(int row, int from, int to) {
    std::vector<int> out;
    for (int c = from; c <= to; ++c) out.push_back(ch_at(c, row));
    return out;
}

using Frames = Started;

// The frame type and the six box-drawing codes it must show, in the order top left, horizontal,
// top right, vertical, bottom left, bottom right.
struct GlyphCase {
    int16_t frame;
    int tl, h, tr, v, bl, br;
};

// At (5, 4) the 10 x 3 window with its frame covers columns 5 to 16 and rows 4 to 8.
TEST_F(Frames, FramedTenByThree) {
    for (const GlyphCase &g : {GlyphCase{FRAME_SINGLE, 218, 196, 191, 179, 192, 217},
                               GlyphCase{FRAME_DOUBLE, 201, 205, 187, 186, 200, 188}}) {
        // Window 0 is still defined from the first round and a second define would be refused, so
        // each round starts the toolkit anew.
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        ASSERT_EQ(Tvx_define(0, 10, 3, g.frame, 0x1F, 0x1E, 0x4F, 10, 3, ""), TVX_OK);
        // The text is written to screen row 0 and read back as cells with their attribute, which
        // fills one row of the buffer. Row 0 lies clear of the window and of the cells checked
        // around it.
        tvx_put_text(0, 0, "abcdefghij", 0x1E);
        tvx_read_cells(0, 0, tvx_wm.slots[0].buffer + 10, 10);  // text row 1
        draw_at(0, 5, 4);

        std::vector<int> top{g.tl}, bottom{g.bl};
        for (int i = 0; i < 10; ++i) {
            top.push_back(g.h);
            bottom.push_back(g.h);
        }
        top.push_back(g.tr);
        bottom.push_back(g.br);
        EXPECT_EQ(codes(4, 5, 16), top);
        EXPECT_EQ(codes(8, 5, 16), bottom);
        for (int r = 5; r <= 7; ++r) {
            EXPECT_EQ(ch_at(5, r), g.v);
            EXPECT_EQ(ch_at(16, r), g.v);
            EXPECT_EQ(attr_at(16, r), 0x1F);
        }
        // Text row 1 lands on screen row 4 + 1 + 1 = 6, below the top edge and the blank text row
        // 0.
        EXPECT_EQ(text_at(6, 6, 10), "abcdefghij");
        EXPECT_EQ(text_at(6, 5, 10), std::string(10, ' '));
        EXPECT_EQ(attr_at(6, 5), 0x1E);
        EXPECT_EQ(attr_at(4, 4), 0x07) << "nothing outside the window";
        EXPECT_EQ(attr_at(17, 8), 0x07);
        EXPECT_EQ(attr_at(5, 9), 0x07);
    }
}

TEST_F(Frames, FramelessDrawsOnlyText) {
    ASSERT_EQ(Tvx_define(0, 4, 2, FRAME_NONE, 0x1F, 0x2E, 0x4F, 6, 3, "hidden"), TVX_OK);
    // Fills the 6 x 3 virtual area with the letters a to r. With the view at (1, 1) the first
    // visible cell is index 1 * 6 + 1 = 7, an h, and the next row starts at 13, an n.
    for (int i = 0; i < 18; ++i) tvx_wm.slots[0].buffer[i] = static_cast<uint16_t>(0x2E00 | ('a' + i));
    tvx_wm.slots[0].view_col = 1;
    tvx_wm.slots[0].view_row = 1;
    draw_at(0, 3, 2);
    EXPECT_EQ(text_at(3, 2, 4), "hijk");  // virtual row 1 from column 1
    EXPECT_EQ(text_at(3, 3, 4), "nopq");
    EXPECT_EQ(text_at(2, 1, 6), "      ");
    EXPECT_EQ(attr_at(7, 2), 0x07);
    EXPECT_EQ(attr_at(2, 2), 0x07);
    EXPECT_EQ(row_text(1), std::string(80, ' ')) << "no title for a frameless window";
}

struct TitleCase {
    const char *title;
    int width;
    const char *edge;  // interior columns c+1..c+width: '-' horizontal, '<' '>' delimiters
};

// The block is the title with a blank and a delimiter on both sides, so its length plus 4. On 10
// columns "ab" leaves 4 to share as 2 and 2, while "abc" leaves 3 and the odd one goes to the
// right. On 13 columns only 9 characters of a ten-letter title fit.
TEST_F(Frames, TitleArithmetic) {
    const TitleCase cases[] = {
        {"ab", 10, "--< ab >--"},
        {"abc", 10, "-< abc >--"},
        {"abcdefghij", 14, "< abcdefghij >"},
        {"abcdefghij", 13, "< abcdefghi >"},
        {"a", 4, "<  >"},  // four columns: delimiters and blanks only
    };
    for (const auto &c : cases) {
        const std::string want = c.edge;
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        ASSERT_EQ(Tvx_define(0, static_cast<int16_t>(c.width), 1, FRAME_SINGLE, 0x1F, 7, 0x4E,
                             static_cast<int16_t>(c.width), 1, c.title),
                  TVX_OK);
        draw_at(0, 2, 3);
        std::string seen;
        for (int x = 3; x <= 2 + c.width; ++x) {
            const int ch = ch_at(x, 3);
            // Turns the glyph codes into plain signs so that the edge can be compared with the
            // table. Codes 17 and 16 are the left and right delimiters in use by default.
            seen += ch == 196 ? '-' : ch == 17 ? '<' : ch == 16 ? '>' : static_cast<char>(ch);
        }
        EXPECT_EQ(seen, want) << c.title << " on " << c.width;
        EXPECT_EQ(ch_at(2, 3), 218);
        EXPECT_EQ(ch_at(3 + c.width, 3), 191);
        for (int x = 3; x <= 2 + c.width; ++x) {
            const char s = seen[x - 3];
            // The delimiters belong to the frame and take its attribute. The blanks beside the
            // title take the title's attribute, like its letters.
            const int want_attr = (s == '-' || s == '<' || s == '>') ? 0x1F : 0x4E;
            EXPECT_EQ(attr_at(x, 3), want_attr) << c.title << " column " << x;
        }
    }
}

TEST_F(Frames, DelimiterZeroIsTheHorizontalGlyph) {
    // Only the left delimiter is changed. The block of "ab" starts at column 3, where the double
    // horizontal glyph must now stand, and the right delimiter at column 8 stays as it was.
    tvx_options.left_title = 0;
    ASSERT_EQ(Tvx_define(0, 10, 1, FRAME_DOUBLE, 0x1F, 7, 0x4E, 10, 1, "ab"), TVX_OK);
    draw_at(0, 0, 0);
    EXPECT_EQ(ch_at(3, 0), 205);
    EXPECT_EQ(attr_at(3, 0), 0x1F);
    EXPECT_EQ(ch_at(8, 0), 16);
}

// The delimiters and blanks alone need 4 columns, so widths 1 to 3 have no room for a title block
// and show a plain edge, with nothing written beyond the corners.
TEST_F(Frames, NarrowTitledWindowKeepsItsEdge) {
    for (int width = 1; width <= 3; ++width) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
        ASSERT_EQ(Tvx_define(0, static_cast<int16_t>(width), 1, FRAME_SINGLE, 0x1F, 7, 0x4E,
                             static_cast<int16_t>(width), 1, "title"),
                  TVX_OK);
        draw_at(0, 10, 10);
        EXPECT_EQ(ch_at(10, 10), 218);
        for (int x = 11; x <= 10 + width; ++x) EXPECT_EQ(ch_at(x, 10), 196) << width;
        EXPECT_EQ(ch_at(11 + width, 10), 191);
        EXPECT_EQ(ch_at(12 + width, 10), ' ');
        EXPECT_EQ(ch_at(9, 10), ' ');
    }
}

TEST_F(Frames, TitleRedrawnOverAnyEdge) {
    ASSERT_EQ(Tvx_define(0, 10, 1, FRAME_SINGLE, 0x1F, 7, 0x4E, 10, 1, "ab"), TVX_OK);
    tvx_set_current(0);
    tvx_set_glyphs(0);
    // Spoils all ten interior columns. The title call must then write the whole edge between the
    // corners, since an x left beside the title block would show in the result.
    tvx_put_run(1, 0, 'x', 7, 10);
    tvx_draw_title(0, 0, 10);
    std::string seen;
    for (int x = 1; x <= 10; ++x) seen += ch_at(x, 0) == 196 ? '-' : static_cast<char>(ch_at(x, 0));
    EXPECT_EQ(seen, std::string("--") + char(17) + " ab " + char(16) + "--");
}

TEST_F(Frames, GlyphSetRequests) {
    EXPECT_EQ(tvx_wm.glyph_style, 0);
    // A request of 2 keeps the set that is loaded. It is tried over the single set here and over
    // the double set further down, because either test alone could pass by loading a fixed set.
    tvx_set_glyphs(2);
    EXPECT_EQ(tvx_wm.glyph_style, 0);
    EXPECT_EQ(tvx_wm.glyphs[TVX_HORIZONTAL], 196);
    tvx_set_glyphs(1);
    EXPECT_EQ(tvx_wm.glyph_style, 1);
    EXPECT_EQ(tvx_wm.glyphs[TVX_VERTICAL], 186);
    tvx_set_glyphs(2);
    EXPECT_EQ(tvx_wm.glyphs[TVX_VERTICAL], 186);
    tvx_set_glyphs(7);  // any other value loads the single set
    EXPECT_EQ(tvx_wm.glyph_style, 0);
    EXPECT_EQ(tvx_wm.glyphs[TVX_BOTTOM_RIGHT], 217);
}

TEST_F(Frames, SidesDrawCornersAndVerticals) {
    ASSERT_EQ(Tvx_define(0, 3, 2, FRAME_SINGLE, 0x1F, 7, 0x4E, 3, 2, ""), TVX_OK);
    // The side and edge calls below name no window, so the current one has to be set for them.
    tvx_set_current(0);
    // The last argument counts text rows: the corners fall on rows 4 and 7 with two verticals
    // between them, and row 8 stays blank.
    tvx_left_side(4, 4, 2);
    tvx_right_side(8, 4, 2);
    EXPECT_EQ(codes(4, 4, 4)[0], 218);
    EXPECT_EQ(ch_at(4, 5), 179);
    EXPECT_EQ(ch_at(4, 6), 179);
    EXPECT_EQ(ch_at(4, 7), 192);
    EXPECT_EQ(ch_at(8, 4), 191);
    EXPECT_EQ(ch_at(8, 7), 217);
    EXPECT_EQ(ch_at(4, 8), ' ');
    // Three text columns give an edge of five cells, both corners included.
    tvx_bottom_edge(4, 9, 3);
    EXPECT_EQ(codes(9, 4, 8), (std::vector<int>{192, 196, 196, 196, 217}));
}

}  // namespace
