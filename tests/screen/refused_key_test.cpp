// A typed character code page 437 lacks is refused (the reader beeps), which
// is not the same as a sequence or combination that is no key.
#include <gtest/gtest.h>

#include <string>

#include "screen/terminal/terminal.h"

namespace {

TEST(KeyDecoder, CharactersTheScreenLacksAreRefused) {
    const struct {
        const char *what;
        std::string bytes;
        tvx_parse_status status;
        bool refused;
    } cases[] = {
        {"l with stroke", "\xC5\x82", tvx_parse_status::drop, true},
        {"the euro sign", "\xE2\x82\xAC", tvx_parse_status::drop, true},
        {"a CJK ideograph", "\xE6\x97\xA5", tvx_parse_status::drop, true},
        {"e grave is a key", "\xC3\xA8", tvx_parse_status::key, false},
        {"Alt with the euro sign is no key, not a refusal", "\x1B\xE2\x82\xAC", tvx_parse_status::drop,
         false},
        {"an unknown sequence is no key", "\x1B[99~", tvx_parse_status::drop, false},
        {"malformed UTF-8 is no key", "\xED\xA0\x80", tvx_parse_status::drop, false},
    };
    for (const auto &c : cases) {
        const tvx_parse_result r =
            tvx_parse_key_in({reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size()}, true,
                             tvx_term_kind::xterm, tvx_charset::utf8);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
    }
}

}  // namespace
