// Code page 437 glyphs and the way back from typed Unicode.
#include <gtest/gtest.h>

#include "cp437_reference.h"
#include "screen/terminal/terminal.h"

namespace {

TEST(Cp437, EveryCodeShowsItsGlyph) {
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(static_cast<uint32_t>(tvx_cp437_glyph(static_cast<uint8_t>(code))),
                  static_cast<uint32_t>(reference_glyph(static_cast<unsigned char>(code))))
            << "code " << code;
}

TEST(Cp437, TypedCharactersAbove127FindTheirCode) {
    // Stops at 254 because 255 is the no-break space U+00A0 in code page 437, and the list below
    // requires -1 for it.
    for (int code = 128; code <= 254; ++code)
        EXPECT_EQ(tvx_cp437_from_unicode(reference_glyph(static_cast<unsigned char>(code))), code);
    for (char32_t other : {U'A', U'☺', U'€', U'\u00A0', U'β', char32_t{0x10FFFF}})
        EXPECT_EQ(tvx_cp437_from_unicode(other), -1) << static_cast<uint32_t>(other);
}

TEST(Cp437, Utf8Encoding) {
    const struct {
        char32_t ch;
        const char *utf8;
    } cases[] = {
        {U'A', "A"}, {U'é', "\xc3\xa9"}, {U'═', "\xe2\x95\x90"}, {U'\U0001F600', "\xf0\x9f\x98\x80"}};
    for (const auto &c : cases) {
        // Four bytes hold the longest UTF-8 form. The text is bounded by the returned length, not
        // by a terminator.
        char out[4];
        const std::size_t n = tvx_utf8_encode(c.ch, out);
        EXPECT_EQ(std::string(out, n), c.utf8);
    }
}

}  // namespace
