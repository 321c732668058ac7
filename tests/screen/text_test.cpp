// Texts read into cells and written back: UTF-8 to code page 437 cells,
// character by character, with its stand-ins, base letters, combining marks
// and malformed bytes; the way back to UTF-8; code page 437 text untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "cp437_reference.h"
#include "headless_fixture.h"
#include "screen/cp437.h"
#include "screen/text.h"

namespace {

std::string utf8_of(char32_t ch) {
    char out[4];
    return std::string(out, tvx_utf8_encode(ch, out));
}

// The cells of the program's text as the toolkit reads it now.
std::string cells_of(const std::string &text) {
    char out[256];
    const std::size_t n = tvx_text_to_cells(text.c_str(), out);
    EXPECT_EQ(tvx_text_cells(text.c_str()), n) << "counting and converting agree";
    return {out, n};
}

class Utf8Text : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        ASSERT_EQ(Tvx_option("TEXT=UTF8"), TVX_OK);
    }
};

// Every code 1..255 is reached from the UTF-8 of its glyph (a source apart
// from the toolkit's table), and its cell gives that UTF-8 back; 255, which
// shows as a blank, is the no-break space both ways.
TEST_F(Utf8Text, EveryGlyphFromUtf8AndBack) {
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = code == 255 ? U'\u00A0' : reference_glyph(static_cast<unsigned char>(code));
        const std::string utf8 = utf8_of(glyph);
        EXPECT_EQ(cells_of(utf8), std::string(1, static_cast<char>(code))) << "code " << code;
        char back[4];
        EXPECT_EQ(std::string(back, tvx_cell_utf8(static_cast<uint8_t>(code), back)), utf8)
            << "code " << code;
    }
}

// One row per class of character, with the cells it must give.
TEST_F(Utf8Text, EachClassOfCharacterGivesItsCells) {
    const struct {
        const char *what;
        std::string utf8;
        std::string cells;
    } cases[] = {
        {"ASCII, controls included", "Caffe\t\n", "Caffe\t\n"},
        {"letters code page 437 has", "àèòäÉñßÇÿ", "\x85\x8A\x95\x84\x90\xA4\xE1\x80\x98"},
        {"signs code page 437 has", "£°½¿«»±", "\x9C\xF8\xAB\xA8\xAE\xAF\xF1"},
        {"box drawing and blocks", "┌─┐║╬█░▀", "\xDA\xC4\xBF\xBA\xCE\xDB\xB0\xDF"},
        {"the PC's graphic characters", "☺♥♪⌂", "\x01\x03\x0D\x7F"},
        {"letters it lacks: their base letter", "ÀÃÕłŁőŐžŽșțÝýđ", "AAOlLoOzZstYyd"},
        {"signs it lacks: the stand-in", "€©×þ™", "?????"},
        {"wide characters: one stand-in each", "日本語", "???"},
        {"past the basic plane", "😀x", "?x"},
        {"a mark composing a letter it has", "e\u0301n\u0303A\u0308c\u0327a\u030A", "\x82\xA4\x8E\x87\x86"},
        {"a mark composing a letter it lacks: dropped", "E\u0300O\u0303y\u0301", "EOy"},
        {"a mark on no letter: dropped", "\u0301a-\u0308", "a-"},
        {"a second mark: dropped", "e\u0301\u0301\u0300", "\x82"},
        {"a mark after a precomposed letter: dropped", "é\u0301", "\x82"},
        {"a mark on a base letter: dropped", "ő\u0301", "o"},
        {"zero-width characters: dropped", "\uFEFFa\u200Db\uFE0F", "ab"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"a sequence cut by the end", "ok\xE2\x82", "ok??"},
        {"a sequence cut by ASCII",
         "\xC3"
         "A",
         "?A"},
        {"a two-byte overlong form", "\xC0\xAF", "??"},
        {"a three-byte overlong form", "\xE0\x80\xAF", "???"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"bytes that begin nothing", "\xF5\xFE\xFF", "???"},
        {"a mark after a malformed byte: dropped", "\x80\xCC\x81", "?"},
    };
    for (const auto &c : cases) EXPECT_EQ(cells_of(c.utf8), c.cells) << c.what;
}

// A text held without a closing zero is read to its end and no further:
// every byte of a sequence cut at the end is one stand-in.
TEST_F(Utf8Text, NoByteIsReadPastTheEnd) {
    for (const std::string text : {"\xE2\x82", "\xF0\x9F\x98", "\xC3", "e\xCC"}) {
        const auto held = std::make_unique<char[]>(text.size());
        std::memcpy(held.get(), text.data(), text.size());
        std::string_view rest(held.get(), text.size());
        std::string cells;
        while (!rest.empty()) {
            const tvx_utf8_cell c = tvx_take_utf8_cell(rest);
            ASSERT_GT(c.bytes, 0u);
            ASSERT_LE(c.bytes, rest.size());
            if (c.has_cell) cells += static_cast<char>(c.code);
            rest.remove_prefix(c.bytes);
        }
        EXPECT_EQ(cells, text == "e\xCC" ? "e?" : std::string(text.size(), '?')) << text;
    }
}

// Back to UTF-8: whole characters only, as many as fit before the zero.
TEST_F(Utf8Text, CellsBackToUtf8StopBeforeACharacterThatDoesNotFit) {
    const std::string cells = "a\x82\xC4z";  // a é ─ z: 1 + 2 + 3 + 1 bytes
    const struct {
        std::size_t size;
        std::string text;
    } cases[] = {{8, "aé─z"}, {7, "aé─"}, {6, "aé"}, {4, "aé"}, {3, "a"}, {1, ""}};
    for (const auto &c : cases) {
        char out[16];
        std::memset(out, '#', sizeof out);
        const std::size_t n = tvx_cells_to_text(cells, out, c.size);
        EXPECT_EQ(std::string(out, n), c.text) << c.size;
        EXPECT_EQ(out[n], '\0');
        EXPECT_EQ(out[c.size], '#') << "nothing written past the buffer";
    }
    EXPECT_EQ(tvx_cells_text_bytes(cells), 7u);
}

// Without the option every byte is a cell, as ever, and back.
TEST_F(Started, CodePage437TextIsByteForByte) {
    std::string all;
    for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
    char out[256];
    EXPECT_EQ(std::string(out, tvx_text_to_cells(all.c_str(), out)), all);
    char back[256];
    EXPECT_EQ(std::string(back, tvx_cells_to_text(all, back, sizeof back)), all);
    EXPECT_EQ(tvx_cells_text_bytes(all), all.size());
}

TEST_F(Started, TheTextOptionTakesTwoWords) {
    const struct {
        const char *option;
        int16_t result;
        uint8_t utf8;
    } cases[] = {{"TEXT=UTF8", TVX_OK, 1},        {"text=cp437", TVX_OK, 0}, {"TEXT=utf8", TVX_OK, 1},
                 {"TEXT=LATIN1", TVX_BAD_ARG, 1}, {"TEXT=", TVX_BAD_ARG, 1}, {"TEXT", TVX_BAD_ARG, 1},
                 {"TEXT=CP437", TVX_OK, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(Tvx_option(c.option), c.result) << c.option;
        EXPECT_EQ(tvx_screen.text_utf8, c.utf8) << c.option << ": a refused value changes nothing";
    }
}

}  // namespace
