// What each code page 437 code must show, from a source other than the
// toolkit's own table: the C library's converter for the printable codes,
// and the PC's well-known graphic characters for the codes below 32 and 127.
#pragma once

#include <iconv.h>

inline char32_t reference_glyph(unsigned char code) {
    static constexpr char32_t control_glyphs[32] = {
        U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
        U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
    if (code < 32) return control_glyphs[code];  // 0 shows as a blank
    if (code == 127) return U'⌂';
    if (code == 255) return U' ';  // no-break space, shown as a blank
    static iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    char in[1] = {static_cast<char>(code)};
    char32_t out = 0;
    char *ip = in, *op = reinterpret_cast<char *>(&out);
    std::size_t il = 1, ol = sizeof out;
    iconv(cd, &ip, &il, &op, &ol);
    return out;
}
