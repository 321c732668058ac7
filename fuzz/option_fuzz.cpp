// The option string on arbitrary text.
//
// Input: the option string itself (cut at its first zero byte).
//
// What must hold: the answer is TVX_OK or TVX_BAD_ARG; only the first 80
// characters count; the string acts as its items applied one by one up to the
// first refused one; letters count in either case; a character setting that
// may not be 0 never becomes 0; an accepted string applied again changes
// nothing more.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" {
#include "tavolux.h"
#include "tavolux_headless.h"
}
#include "window/window.h"

namespace {

[[noreturn]] void fail(const char *what, const std::string &text) {
    std::fprintf(stderr, "option invariant broken: %s (\"%s\")\n", what, text.c_str());
    std::abort();
}

struct settings {
    uint8_t beep, pad, enable, left, right;
    char sep;
    friend bool operator==(const settings &, const settings &) = default;
};

settings now() {
    return {tvx_screen.beep_on_error, tvx_options.pad_field,   tvx_options.enable_char,
            tvx_options.left_title,   tvx_options.right_title, tvx_options.decimal_sep};
}

void start() {
    tvx_headless_enable();
    tvx_headless_reset();
    if (Tvx_init(1, 1, 1) != TVX_OK) std::abort();
}

// The same string applied item by item, as far as an item is refused.
int16_t item_by_item(std::string_view s) {
    s = s.substr(0, 80);
    bool any = false;
    while (true) {
        const std::size_t end = std::min(s.find(';'), s.size());
        const std::string item(s.substr(0, end));
        if (!item.empty()) {
            any = true;
            if (Tvx_option(item.c_str()) != TVX_OK) return TVX_BAD_ARG;
        }
        if (end == s.size()) break;
        s.remove_prefix(end + 1);
        any = true;  // a separator makes the string non-empty
    }
    return any ? TVX_OK : TVX_BAD_ARG;
}

std::string ascii_upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data),
                           strnlen(reinterpret_cast<const char *>(data), size));

    start();
    const int16_t whole = Tvx_option(text.c_str());
    const settings after_whole = now();
    if (whole != TVX_OK && whole != TVX_BAD_ARG) fail("an answer other than OK and BAD_ARG", text);
    if (after_whole.sep == 0 || after_whole.enable == 0) fail("a character setting became 0", text);

    if (whole == TVX_OK) {
        if (Tvx_option(text.c_str()) != TVX_OK || !(now() == after_whole))
            fail("an accepted string applied again changed something", text);
    }

    start();
    const int16_t items = item_by_item(text);
    if (items != whole || !(now() == after_whole)) fail("the string differs from its items one by one", text);

    start();
    const std::string longer = text.size() >= 80 ? text.substr(0, 80) + "X=;;" : text;
    if (Tvx_option(longer.c_str()) != whole || !(now() == after_whole))
        fail("characters past the 80th counted", text);

    start();
    if (Tvx_option(ascii_upper(text).c_str()) != whole || !(now() == after_whole))
        fail("the case of the letters counted", text);

    tvx_headless_reset();
    return 0;
}
