// The key decoder: terminal byte sequences to PC codes, the variants of other
// terminals, and malformed input dropped whole without swallowing what
// follows. (What libvterm's encoder sends is checked end to end.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/terminal/terminal.h"

namespace {

using status = tvx_parse_status;
constexpr auto xterm = tvx_term_kind::xterm, linux_console = tvx_term_kind::linux_console;
constexpr auto rxvt = xterm;  // TERM=rxvt: its forms are known by their bytes

// The bytes go in with an explicit size, so a NUL typed as Ctrl+2 counts as input and does not end
// it. Without further arguments the call means an xterm that may still send more.
tvx_parse_result parse(const std::string &bytes, bool timed_out = false, tvx_term_kind kind = xterm) {
    return tvx_parse_key({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()}, timed_out, kind);
}

// Turns a result into one line so that a failed comparison shows status, length and codes
// together, as in "key 2 [0 26]" or "drop 5". Codes are printed for a key only, since the other
// outcomes carry none worth comparing.
std::string describe(const tvx_parse_result &r) {
    // Indexed by the numeric value of the status, so the order here has to follow the order of the
    // enumerators.
    static const char *names[] = {"key", "drop", "drop_rest", "more"};
    std::string s = std::string(names[static_cast<int>(r.status)]) + " " + std::to_string(r.length);
    if (r.status == status::key) {
        s.append(" [").append(std::to_string(r.key.codes[0]));
        if (r.key.count == 2) s.append(" ").append(std::to_string(r.key.codes[1]));
        s.append("]");
    }
    return s;
}

// One complete input and the key it gives. An empty code list marks bytes that are not yet a key
// without a pause; such a case is passed over by the whole-sequence test but still cut up by the
// prefix test.
struct key_case {
    const char *name;
    std::string bytes;
    tvx_term_kind kind;
    std::vector<int> codes;  // of the first key, which takes all the bytes
};

// Builds the result a whole sequence should give, so that describe() can put the expected and the
// actual side in the same words. The length is that of the full input, which also checks that no
// byte is left over.
tvx_parse_result as_key(const std::vector<int> &codes, std::size_t length) {
    tvx_parse_result r{status::key, length, {}};
    // A PC key is one or two codes; a case naming more is a fault of the table.
    EXPECT_LE(codes.size(), std::size(r.key.codes));
    // EXPECT_LE above reports a list that is too long but does not stop the function, so the count
    // is clamped here to keep the loop inside the codes array.
    r.key.count = static_cast<uint8_t>(std::min(codes.size(), std::size(r.key.codes)));
    for (std::size_t i = 0; i < r.key.count; ++i) r.key.codes[i] = static_cast<uint8_t>(codes[i]);
    return r;
}

// The forms other terminals send, beside xterm's.
// clang-format off
const key_case variants[] = {
    {"rxvt Home", "\x1b[7~", rxvt, {224, 71}},
    {"rxvt End", "\x1b[8~", rxvt, {224, 79}},
    {"rxvt Ctrl+Home", "\x1b[7^", rxvt, {224, 119}},
    {"rxvt Shift+Ins", "\x1b[2$", rxvt, {224, 82}},
    {"rxvt Ctrl+F1", "\x1b[11^", rxvt, {0, 94}},
    {"rxvt Shift+F3", "\x1b[25~", rxvt, {0, 86}},
    {"rxvt Shift+Up", "\x1b[a", rxvt, {224, 72}},
    {"rxvt Ctrl+Up", "\x1bOa", rxvt, {224, 141}},
    {"rxvt Ctrl+Left", "\x1bOd", rxvt, {224, 115}},
    {"rxvt Alt+Up", "\x1b\x1b[A", rxvt, {0, 152}},
    {"rxvt Alt+Home", "\x1b\x1b[7~", rxvt, {0, 151}},
    {"rxvt F1", "\x1b[11~", rxvt, {0, 59}},
    {"putty Home", "\x1b[1~", xterm, {224, 71}},
    {"putty End", "\x1b[4~", xterm, {224, 79}},
    {"application cursor Up", "\x1bOA", xterm, {224, 72}},
    {"application Home", "\x1bOH", xterm, {224, 71}},
    {"old xterm Shift+F1", "\x1bO2P", xterm, {0, 84}},
    {"xterm F11", "\x1b[23~", xterm, {0, 133}},
    {"xterm Ctrl+F12", "\x1b[24;5~", xterm, {0, 138}},
    {"Linux F1", "\x1b[[A", linux_console, {0, 59}},
    {"Linux F5", "\x1b[[E", linux_console, {0, 63}},
    {"Linux Shift+F1", "\x1b[23~", linux_console, {0, 84}},
    {"Linux Shift+F2", "\x1b[24~", linux_console, {0, 85}},
    {"Linux Shift+F10", "\x1b[34~", linux_console, {0, 93}},
    {"modifyOtherKeys Ctrl+Tab", "\x1b[27;5;9~", xterm, {0, 148}},
    {"CSI u Alt+x", "\x1b[120;3u", xterm, {0, 45}},
    {"CSI u Ctrl+Enter", "\x1b[13;5u", xterm, {10}},
    {"meta as the 8th modifier bit", "\x1b[1;9A", xterm, {0, 152}},
    {"Ctrl+Alt takes Alt", "\x1b[1;7D", xterm, {0, 155}},
    {"Ctrl+Shift takes Ctrl", "\x1b[1;6C", xterm, {224, 116}},
    {"Ctrl+Shift+Tab", "\x1b[1;6Z", xterm, {0, 148}},
    {"Alt+Shift+1", "\x1b!", xterm, {0, 120}},
    {"Alt+[", "\x1b[", xterm, {}},  // needs a pause: see the timed-out cases
    {"NUL is Ctrl+2", std::string(1, '\0'), xterm, {0, 3}},
    {"BS", "\x08", xterm, {8}},
    {"Ctrl+\\", "\x1c", xterm, {28}},
    {"LF is Ctrl+J", "\n", xterm, {10}},
    {"UTF-8 é", "\xc3\xa9", xterm, {130}},
    {"UTF-8 ■", "\xe2\x96\xa0", xterm, {254}},
};
// clang-format on

TEST(KeyDecoder, VariantsOfOtherTerminals) {
    for (const key_case &c : variants) {
        // "\x1b[" is both Alt+[ and the start of every CSI sequence, so without a time-out it
        // yields no key to compare.
        if (c.codes.empty()) continue;
        EXPECT_EQ(describe(parse(c.bytes, false, c.kind)), describe(as_key(c.codes, c.bytes.size())))
            << c.name;
    }
}

/*
** No proper prefix of a sequence is ever taken for a key or dropped: the
** decoder says it needs more, so a sequence split between two reads (or by a
** slow line) is read whole. A lone ESC is one of those prefixes.
*/
TEST(KeyDecoder, APartialSequenceAsksForMore) {
    // Cuts stop one byte short of the whole. "\x1b[24;5~" has 7 bytes, so its first 1 to 6 bytes
    // are tried, and each has to answer more under the terminal kind of its own case.
    for (const key_case &c : variants)
        for (std::size_t n = 1; n < c.bytes.size(); ++n) {
            // An ASCII byte other than ESC is a key by itself and never waits. Only ESC and the
            // lead byte of a UTF-8 character can begin something longer.
            if (c.bytes[0] != '\x1b' && static_cast<unsigned char>(c.bytes[0]) < 0x80) continue;
            EXPECT_EQ(parse(c.bytes.substr(0, n), false, c.kind).status, status::more)
                << c.name << ", first " << n << " bytes";
        }
}

// An input with its outcome as text, which allows drops as well as keys. It names no terminal
// kind, so these cases are decoded as from an xterm.
struct outcome_case {
    const char *name;
    std::string bytes;
    bool timed_out;
    std::string expected;  // as describe() puts it
};

// A time-out settles what a prefix meant. Bytes that could have been typed as such become a key:
// "\x1b[" is Alt+[, codes 0 and 26. Once a parameter has arrived, as in "\x1b[1;5", nobody typed
// it and all 5 bytes go. A second ESC followed by x needs no time-out, because the x already rules
// out a longer sequence; only the first ESC is consumed.
TEST(KeyDecoder, LoneEscAndOtherTimedOutPrefixes) {
    // clang-format off
    const outcome_case cases[] = {
        {"lone Esc", "\x1b", true, "key 1 [27]"},
        {"Esc Esc: the first is Esc", "\x1b\x1b", true, "key 1 [27]"},
        {"Esc Esc x: the first is Esc", "\x1b\x1bx", false, "key 1 [27]"},
        {"Esc Esc O: the first is Esc", "\x1b\x1bO", true, "key 1 [27]"},
        {"Alt+[", "\x1b[", true, "key 2 [0 26]"},
        {"Alt+O", "\x1bO", true, "key 2 [0 24]"},
        {"Alt+o needs no pause", "\x1bo", false, "key 2 [0 24]"},
        {"a cut-off CSI is dropped whole", "\x1b[1;5", true, "drop 5"},
        {"a cut-off SS3", "\x1bO2", true, "drop 3"},
        {"a cut-off Linux function key", "\x1b[[", true, "drop 3"},
        {"a cut-off UTF-8 character", "\xe2\x96", true, "drop 2"},
    };
    // clang-format on
    for (const outcome_case &c : cases)
        EXPECT_EQ(describe(parse(c.bytes, c.timed_out)), c.expected) << c.name;
}

// The length is the point here: a trailing q or x stands for the next key and must stay outside
// it, so "\x1b[99~x" drops 5 of its 6 bytes. A control byte or ESC inside a CSI also stays, to be
// read anew. For UTF-8, a byte that cannot start a character goes alone, while a well-formed group
// with a forbidden value, such as a surrogate, goes as a whole. The "\x1b[[A" case shows that this
// form is known by its bytes even under xterm.
TEST(KeyDecoder, MalformedAndUnknownAreDroppedWholeAndNothingAfter) {
    // clang-format off
    const outcome_case cases[] = {
        {"unknown number", "\x1b[99~x", false, "drop 5"},
        {"unknown final", "\x1b[1xq", false, "drop 4"},
        {"private marker", "\x1b[?1;2cq", false, "drop 7"},
        {"intermediate byte", "\x1b[1 Aq", false, "drop 5"},
        {"sub-parameters", "\x1b[1:5Aq", false, "drop 6"},
        {"too many parameters", "\x1b[1;2;3;4;5Aq", false, "drop 12"},
        {"modifier on a letter key with a number", "\x1b[2;5Aq", false, "drop 6"},
        {"rxvt suffix with a modifier", "\x1b[7;5^q", false, "drop 6"},
        {"unknown Linux key", "\x1b[[Zq", false, "drop 4"},
        {"Linux form outside the Linux console", "\x1b[[A", false, "key 4 [0 59]"},
        {"CSI cut by a control byte: the byte starts anew", "\x1b[1\r", false, "drop 3"},
        {"CSI cut by ESC", "\x1b[1;\x1b[A", false, "drop 4"},
        {"Alt with a character the PC has no code for", "\x1b\xc3\xa9", false, "drop 3"},
        {"Ctrl+1 has no PC code", "\x1b[49;5u", false, "drop 7"},
        {"code point 0 in the u form", "\x1b[0;5u", false, "drop 6"},
        {"euro sign", "\xe2\x82\xac", false, "drop 3"},
        {"U+00A0 is not typed", "\xc2\xa0", false, "drop 2"},
        {"broken UTF-8: the byte starts anew", "\xc3(", false, "drop 1"},
        {"stray continuation", "\x80", false, "drop 1"},
        {"overlong lead", "\xc0\x80", false, "drop 1"},
        {"overlong three bytes", "\xe0\x80\x80", false, "drop 3"},
        {"surrogate", "\xed\xa0\x80", false, "drop 3"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false, "drop 4"},
        {"invalid byte", "\xff", false, "drop 1"},
    };
    // clang-format on
    for (const outcome_case &c : cases)
        EXPECT_EQ(describe(parse(c.bytes, c.timed_out)), c.expected) << c.name;
}

// A sequence that never ends is dropped in a bounded piece; the rest of it
// is skipped up to its final byte, and what follows is read again.
TEST(KeyDecoder, OverlongSequenceIsSkippedToItsEnd) {
    // 102 bytes of parameters with no final byte, far more than the decoder may hold on to while
    // waiting.
    const std::string endless = "\x1b[" + std::string(100, '1');
    const tvx_parse_result r = parse(endless);
    // Unlike a plain drop, this status tells the caller that the sequence goes on beyond the
    // dropped piece, and that the following bytes belong to tvx_skip_sequence rather than to the
    // key decoder.
    EXPECT_EQ(r.status, status::drop_rest);
    EXPECT_LE(r.length, 32u);

    const struct {
        std::string rest;
        std::size_t length;
        bool ended;
    } skips[] = {{"123;4", 5, false}, {"12~x", 3, true}, {"9\rx", 1, true}, {"", 0, false}};
    // The length says how much to discard and ended whether to go back to decoding. "12~x"
    // discards 3 bytes, the final byte included, and leaves x. In "9\rx" the CR ends the skip but
    // is not consumed, so it still counts as Enter. "123;4" is discarded entirely without an end,
    // so skipping continues with the next read.
    for (const auto &s : skips) {
        const tvx_skip_result k =
            tvx_skip_sequence({reinterpret_cast<const uint8_t *>(s.rest.data()), s.rest.size()});
        EXPECT_EQ(k.length, s.length) << s.rest;
        EXPECT_EQ(k.ended, s.ended) << s.rest;
    }
}

// Alt+Enter as the terminals send it: ESC before CR (xterm with the Esc
// prefix the device asks for, rxvt, most others), the meta byte 0x8D (in
// UTF-8 the character U+008D), modifyOtherKeys and the CSI u form. Beside
// it, the other C1 controls as meta keys in UTF-8.
TEST(KeyDecoder, AltEnterInEveryForm) {
    const struct {
        const char *name;
        std::string bytes;
        tvx_charset charset;
        std::vector<int> codes;
    } cases[] = {
        {"Esc prefix", "\x1b\r", tvx_charset::utf8, {0, TVX_KEY_ALT_ENTER}},
        {"modifyOtherKeys", "\x1b[27;3;13~", tvx_charset::utf8, {0, TVX_KEY_ALT_ENTER}},
        {"CSI u", "\x1b[13;3u", tvx_charset::utf8, {0, TVX_KEY_ALT_ENTER}},
        {"meta byte in ASCII", "\x8d", tvx_charset::ascii, {0, TVX_KEY_ALT_ENTER}},
        {"meta byte in Latin-1", "\x8d", tvx_charset::latin1, {0, TVX_KEY_ALT_ENTER}},
        {"meta byte as UTF-8", "\xc2\x8d", tvx_charset::utf8, {0, TVX_KEY_ALT_ENTER}},
        {"Alt+Tab as UTF-8", "\xc2\x89", tvx_charset::utf8, {0, TVX_KEY_ALT_TAB}},
        {"Alt+Backspace as UTF-8", "\xc2\x88", tvx_charset::utf8, {0, TVX_KEY_ALT_BACKSPACE}},
        {"Alt+Ctrl+A as UTF-8: Alt+A", "\xc2\x81", tvx_charset::utf8, {0, TVX_KEY_ALT_A}},
        {"U+00A3 is a character, not a meta key", "\xc2\xa3", tvx_charset::utf8, {156}},
    };
    for (const auto &c : cases) {
        const tvx_parse_result r = tvx_parse_key_in(
            {reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size()}, false, xterm, c.charset);
        EXPECT_EQ(describe(r), describe(as_key(c.codes, c.bytes.size()))) << c.name;
    }
}

// Names beginning with linux, such as "linux-16color", select the console's forms. Everything
// else, an absent TERM included, is read as xterm; for rxvt that is enough because its own forms
// differ in their bytes.
TEST(KeyDecoder, TerminalKindFromTerm) {
    EXPECT_EQ(tvx_term_kind_of("linux"), linux_console);
    EXPECT_EQ(tvx_term_kind_of("linux-16color"), linux_console);
    EXPECT_EQ(tvx_term_kind_of("rxvt-unicode-256color"), xterm);
    EXPECT_EQ(tvx_term_kind_of("xterm-256color"), xterm);
    EXPECT_EQ(tvx_term_kind_of("tmux-256color"), xterm);
    EXPECT_EQ(tvx_term_kind_of(nullptr), xterm);
}

// The marks around a bracketed paste are keys of their own, the end mark
// too where it comes without a start (a terminal never sends it with a
// modifier: such a form is no key).
TEST(KeyDecoder, PasteMarks) {
    const struct {
        const char *name;
        std::string bytes;
        tvx_parse_result expected;
    } cases[] = {
        {"start", "\x1b[200~", as_key({0, TVX_KEY_PASTE_START}, 6)},
        {"end", "\x1b[201~", as_key({0, TVX_KEY_PASTE_END}, 6)},
        {"start with Shift", "\x1b[200;2~", {status::drop, 8, {}}},
        {"the start cut off", "\x1b[200", {status::more, 0, {}}},
    };
    for (const auto &c : cases) EXPECT_EQ(describe(parse(c.bytes)), describe(c.expected)) << c.name;
}

tvx_parse_result parse_pasted(const std::string &bytes, bool timed_out, tvx_charset charset) {
    return tvx_parse_pasted({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()}, timed_out, charset);
}

// Inside a paste every byte is text, and only the end mark is a key.
TEST(KeyDecoder, APastesTextIsCharactersOnly) {
    const struct {
        const char *name;
        std::string bytes;
        bool timed_out;
        tvx_charset charset;
        tvx_parse_result expected;
    } cases[] = {
        {"a letter", "ab", false, tvx_charset::utf8, as_key({'a'}, 1)},
        {"Enter is a character", "\r\n", false, tvx_charset::utf8, as_key({13}, 1)},
        {"a line feed", "\nx", false, tvx_charset::utf8, as_key({10}, 1)},
        {"Ctrl+Z does not stop", "\x1a", false, tvx_charset::utf8, as_key({26}, 1)},
        {"DEL is no Backspace", "\x7f", false, tvx_charset::utf8, as_key({127}, 1)},
        {"an Up sequence is text", "\x1b[A", false, tvx_charset::utf8, as_key({27}, 1)},
        {"a lone Esc", "\x1b", true, tvx_charset::utf8, as_key({27}, 1)},
        {"the end", "\x1b[201~x", false, tvx_charset::utf8, as_key({0, TVX_KEY_PASTE_END}, 6)},
        {"the end cut off waits", "\x1b[20", false, tvx_charset::utf8, {status::more, 0, {}}},
        {"the end cut off for good", "\x1b[20", true, tvx_charset::utf8, as_key({27}, 1)},
        {"a start inside is text", "\x1b[200~", false, tvx_charset::utf8, as_key({27}, 1)},
        {"UTF-8", "\xc3\xa9!", false, tvx_charset::utf8, as_key({130}, 2)},
        {"UTF-8 cut off waits", "\xc3", false, tvx_charset::utf8, {status::more, 0, {}}},
        {"no CP437 character", "\xe2\x82\xac", false, tvx_charset::utf8, {status::drop, 3, {}}},
        {"no character", "\xff!", false, tvx_charset::utf8, {status::drop, 1, {}}},
        {"alpha reads as a prefix", "\xce\xb1", false, tvx_charset::utf8, {status::drop, 2, {}}},
        {"NUL reads as a prefix", std::string(1, '\0'), false, tvx_charset::utf8, {status::drop, 1, {}}},
        {"Latin-1", "\xe9", false, tvx_charset::latin1, as_key({130}, 1)},
        {"an 8-bit byte in ASCII", "\xe9", false, tvx_charset::ascii, {status::drop, 1, {}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describe(parse_pasted(c.bytes, c.timed_out, c.charset)), describe(c.expected)) << c.name;
}

TEST(KeyNames, FromTheKeyTables) {
    const struct {
        std::vector<int> codes;
        const char *name;  // null: none
    } cases[] = {
        {{224, 72}, "Up"},
        {{224, 141}, "Ctrl+Up"},
        {{0, 152}, "Alt+Up"},
        {{0, 59}, "F1"},
        {{0, 84}, "Shift+F1"},
        {{0, 113}, "Alt+F10"},
        {{0, 134}, "F12"},
        {{0, 15}, "Shift+Tab"},
        {{0, 148}, "Ctrl+Tab"},
        {{0, 30}, "Alt+A"},
        {{0, 50}, "Alt+M"},
        {{0, 120}, "Alt+1"},
        {{0, 129}, "Alt+0"},
        {{0, 3}, "Ctrl+2"},
        {{0, 1}, "Alt+Esc"},
        {{0, 28}, "Alt+Enter"},
        {{1}, "Ctrl+A"},
        {{10}, "Ctrl+J"},
        {{26}, "Ctrl+Z"},
        {{8}, "Backspace"},
        {{9}, "Tab"},
        {{13}, "Enter"},
        {{27}, "Esc"},
        {{127}, "Ctrl+Backspace"},
        {{28}, "Ctrl+\\"},
        {{29}, "Ctrl+]"},
        {{30}, "Ctrl+6"},
        {{31}, "Ctrl+-"},
        {{32}, "Space"},
        {{97}, nullptr},
        {{130}, nullptr},
        {{0, TVX_KEY_MOUSE}, "Mouse"},
        {{0, TVX_KEY_PASTE_START}, "Paste"},
        {{0, TVX_KEY_PASTE_END}, "PasteEnd"},
        {{0, TVX_KEY_WAKE}, "Wake"},
        {{0, TVX_KEY_MOUSE + 1}, nullptr},
        {{224, 1}, nullptr},
    };
    for (const auto &c : cases) {
        tvx_pc_key key;
        key.count = static_cast<uint8_t>(c.codes.size());
        for (std::size_t i = 0; i < c.codes.size(); ++i) key.codes[i] = static_cast<uint8_t>(c.codes[i]);
        char name[24];
        const bool has = tvx_key_name(key, name);
        EXPECT_EQ(has, c.name != nullptr) << c.codes[0];
        if (has && c.name) {
            EXPECT_STREQ(name, c.name);
        }
    }
}

}  // namespace
