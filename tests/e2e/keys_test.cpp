// Keys end to end: the bytes libvterm's keyboard encoder makes for each key
// and modifier, typed into a program in a pseudo-terminal, come out of
// Tvx_getch as the PC codes of the key table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

struct key_case {
    std::string name;
    std::string bytes;  // as the terminal sends them
    std::vector<int> codes;
};

constexpr VTermModifier none = VTERM_MOD_NONE, shift = VTERM_MOD_SHIFT, ctrl = VTERM_MOD_CTRL,
                        alt = VTERM_MOD_ALT;

// The editing pad: prefix 224 alone or with Shift or Ctrl, 0 with Alt.
struct pad_key {
    const char *name;
    VTermKey key;
    int plain, ctrl, alt;
};
constexpr pad_key pad_keys[] = {
    {"Up", VTERM_KEY_UP, 72, 141, 152},       {"Down", VTERM_KEY_DOWN, 80, 145, 160},
    {"Left", VTERM_KEY_LEFT, 75, 115, 155},   {"Right", VTERM_KEY_RIGHT, 77, 116, 157},
    {"Home", VTERM_KEY_HOME, 71, 119, 151},   {"End", VTERM_KEY_END, 79, 117, 159},
    {"PgUp", VTERM_KEY_PAGEUP, 73, 132, 153}, {"PgDn", VTERM_KEY_PAGEDOWN, 81, 118, 161},
    {"Ins", VTERM_KEY_INS, 82, 146, 162},     {"Del", VTERM_KEY_DEL, 83, 147, 163},
};

// Function keys: 0 and the scan code alone, with Shift, Ctrl, Alt.
struct function_key {
    int number;
    int plain, shift, ctrl, alt;
};
constexpr function_key function_keys[] = {
    {1, 59, 84, 94, 104},  {2, 60, 85, 95, 105},   {3, 61, 86, 96, 106},     {4, 62, 87, 97, 107},
    {5, 63, 88, 98, 108},  {6, 64, 89, 99, 109},   {7, 65, 90, 100, 110},    {8, 66, 91, 101, 111},
    {9, 67, 92, 102, 112}, {10, 68, 93, 103, 113}, {11, 133, 135, 137, 139}, {12, 134, 136, 138, 140},
};

// Keys with codes of their own, with each modifier.
struct special_key {
    const char *name;
    VTermKey key;
    std::vector<int> plain, shift, ctrl, alt;
};

// The letters by their place on the keyboard: Alt+letter is 0 and the scan code.
constexpr struct {
    const char *letters;
    int first_scan;
} letter_rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

std::vector<key_case> key_table(pty_terminal &t) {
    std::vector<key_case> cases;
    const auto add_key = [&](std::string name, VTermKey key, VTermModifier mod, std::vector<int> codes) {
        cases.push_back({std::move(name), t.key_bytes(key, mod), std::move(codes)});
    };
    const auto add_char = [&](std::string name, uint32_t ch, VTermModifier mod, std::vector<int> codes) {
        cases.push_back({std::move(name), t.char_bytes(ch, mod), std::move(codes)});
    };
    for (const pad_key &k : pad_keys) {
        add_key(k.name, k.key, none, {224, k.plain});
        add_key(std::string("Shift+") + k.name, k.key, shift, {224, k.plain});
        add_key(std::string("Ctrl+") + k.name, k.key, ctrl, {224, k.ctrl});
        add_key(std::string("Alt+") + k.name, k.key, alt, {0, k.alt});
    }
    for (const function_key &f : function_keys) {
        const std::string name = "F" + std::to_string(f.number);
        const auto key = static_cast<VTermKey>(VTERM_KEY_FUNCTION(f.number));
        add_key(name, key, none, {0, f.plain});
        add_key("Shift+" + name, key, shift, {0, f.shift});
        add_key("Ctrl+" + name, key, ctrl, {0, f.ctrl});
        add_key("Alt+" + name, key, alt, {0, f.alt});
    }
    const special_key specials[] = {
        {"Enter", VTERM_KEY_ENTER, {13}, {13}, {10}, {0, 28}},
        {"Tab", VTERM_KEY_TAB, {9}, {0, 15}, {0, 148}, {0, 165}},
        {"Backspace", VTERM_KEY_BACKSPACE, {8}, {8}, {127}, {0, 14}},
        // Alt+Esc comes as ESC ESC: two Escs, so that Esc pressed twice quickly
        // is never taken for another key.
        {"Esc", VTERM_KEY_ESCAPE, {27}, {27}, {27}, {27, 27}},
    };
    for (const special_key &k : specials) {
        add_key(k.name, k.key, none, k.plain);
        add_key(std::string("Shift+") + k.name, k.key, shift, k.shift);
        add_key(std::string("Ctrl+") + k.name, k.key, ctrl, k.ctrl);
        add_key(std::string("Alt+") + k.name, k.key, alt, k.alt);
    }
    for (const auto &row : letter_rows)
        for (int i = 0; row.letters[i]; ++i) {
            const char c = row.letters[i], upper = static_cast<char>(c - 'a' + 'A');
            const std::string name(1, upper);
            add_char(std::string(1, c), c, none, {c});
            add_char(name, upper, none, {upper});
            if (c != 'z') {  // Ctrl+Z suspends the program (restore_test)
                add_char("Ctrl+" + name, c, ctrl, {c - 'a' + 1});
                add_char("Ctrl+Shift+" + name, upper, ctrl, {c - 'a' + 1});
            }
            add_char("Alt+" + std::string(1, c), c, alt, {0, row.first_scan + i});
            add_char("Alt+" + name, upper, alt, {0, row.first_scan + i});
        }
    for (int d = 0; d <= 9; ++d) {
        const char c = static_cast<char>('0' + d);
        add_char(std::string(1, c), c, none, {c});
        add_char("Alt+" + std::string(1, c), c, alt, {0, d == 0 ? 129 : 119 + d});
    }
    add_char("Space", ' ', none, {32});
    add_char("Ctrl+Space", ' ', ctrl, {0, 3});
    add_char("Alt+-", '-', alt, {0, 130});
    add_char("Alt+=", '=', alt, {0, 131});
    for (const char *p = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"; *p; ++p)
        add_char(std::string(1, *p), *p, none, {*p});
    // Characters of code page 437 typed as UTF-8.
    const std::pair<char32_t, int> cp437[] = {{U'é', 130}, {U'Ä', 142}, {U'ñ', 164}, {U'£', 156},
                                              {U'½', 171}, {U'ß', 225}, {U'°', 248}, {U'█', 219}};
    for (const auto &[ch, code] : cp437) add_char(pty_utf8(ch), ch, none, {code});
    return cases;
}

// Sequences that stand for no key: dropped whole, with what follows intact.
// Each ends with a plain key that must come through alone.
const key_case dropped_cases[] = {
    {"unknown CSI", "\x1b[99~x", {'x'}},
    {"CSI with a private marker", "\x1b[?5;7uy", {'y'}},
    {"euro sign", "\xe2\x82\xacz", {'z'}},
    {"smiley, a CP437 glyph but not a code above 127", "\xe2\x98\xbaw", {'w'}},
    {"Ctrl+digit", "\x1b[49;5uu", {'u'}},
    {"a sequence cut by another", "\x1b[1;\x1b[A", {224, 72}},
};

std::vector<int> read_log(const std::string &path) {
    std::ifstream in(path);
    std::vector<int> codes;
    for (int c; in >> c;) codes.push_back(c);
    return codes;
}

std::string join(const std::vector<int> &codes) {
    std::string s;
    for (int c : codes) {
        if (!s.empty()) s.push_back(' ');
        s.append(std::to_string(c));
    }
    return s;
}

std::size_t count_codes(const std::vector<key_case> &cases) {
    std::size_t n = 0;
    for (const auto &c : cases) n += c.codes.size();
    return n;
}

// A program reading codes into a log file, and the codes it has read.
class Echo : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tvx_e2e_keysXXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        log_path = name;
    }
    void TearDown() override { unlink(log_path.c_str()); }

    void start(std::size_t codes) {
        ASSERT_TRUE(term.start(TVX_E2E_APP, {"echo", log_path, std::to_string(codes)}));
        ASSERT_TRUE(term.wait_text(24, "echo ready"));
    }
    // The codes go to the log, not to the terminal: it is looked at every
    // millisecond.
    bool wait_codes(std::size_t n, int timeout_ms = pty_patience_ms) {
        return term.wait_until([&] { return read_log(log_path).size() >= n; }, timeout_ms, 1);
    }
    void expect_clean_exit() {
        const auto status = term.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    }

    pty_terminal term;
    std::string log_path;
};

/*
** Each key alone, waiting for its codes before the next, so a failure names
** its key. A lone Esc comes through once the lone-Esc time has passed.
*/
TEST_F(Echo, EveryRowOfTheKeyTable) {
    std::vector<key_case> cases = key_table(term);
    cases.insert(cases.end(), std::begin(dropped_cases), std::end(dropped_cases));
    start(count_codes(cases));
    std::size_t seen = 0;
    for (const key_case &c : cases) {
        term.send(c.bytes);
        const bool arrived = wait_codes(seen + c.codes.size());
        const std::vector<int> log = read_log(log_path);
        const std::vector<int> got(log.begin() + static_cast<long>(std::min(seen, log.size())), log.end());
        EXPECT_TRUE(arrived && got == c.codes)
            << c.name << ": expected " << join(c.codes) << ", got " << join(got);
        if (!arrived || got != c.codes) return;
        seen += c.codes.size();
    }
    expect_clean_exit();
}

// Sequences that only a pause can finish (a lone ESC, ESC ESC, ESC [, ESC O)
// cannot be typed back to back with another key; everything else can.
bool needs_pause(const key_case &c) {
    return c.bytes == "\x1b" || c.bytes == "\x1b\x1b" || c.bytes == "\x1b[" || c.bytes == "\x1bO";
}

TEST_F(Echo, ThousandKeysInOneWriteNoneLostNoneReordered) {
    std::vector<key_case> table = key_table(term);
    std::erase_if(table, needs_pause);
    std::string burst;
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i) {
        const key_case &c = table[(static_cast<std::size_t>(i) * 7) % table.size()];
        burst += c.bytes;
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
    }
    start(expected.size());
    term.send(burst);
    expect_clean_exit();
    EXPECT_EQ(join(read_log(log_path)), join(expected));
}

TEST_F(Echo, LoneEscAndEscWithALetter) {
    start(4);
    term.send("\x1b");
    ASSERT_TRUE(wait_codes(1)) << "a lone Esc comes through without another byte";
    term.send("a");
    ASSERT_TRUE(wait_codes(2));
    term.send(
        "\x1b"
        "a");
    expect_clean_exit();
    EXPECT_EQ(join(read_log(log_path)), "27 97 0 30");
}

/*
** Bytes 128..255 read in the locale's character set: a character where the
** set has one that CP437 has too, else an 8-bit meta key (Alt with the low
** seven bits). In UTF-8 a lead byte with no continuation is a meta key,
** alone once the lone-Esc time has passed or before a byte that cannot
** continue it.
*/
TEST_F(Echo, HighBytesInEachCharacterSet) {
    struct charset_case {
        const char *locale;
        std::string bytes;
        std::vector<int> codes;
    };
    const charset_case cases[] = {
        {"LC_ALL=C.UTF-8", "\xe7", {0, 34}},                             // Alt+G, after the wait
        {"LC_ALL=C.UTF-8", "\xc3(", {0, 46, '('}},                       // Alt+C, then (
        {"LC_ALL=C.UTF-8", "\xc3\xa9\xc1", {130, 0, 30}},                // e acute as UTF-8, Alt+A
        {"LC_ALL=C.UTF-8", "\xa9v", {0, 129, 'v'}},                      // a lone continuation: Alt+)
        {"LC_ALL=C.UTF-8", "\xc2\x8d\xc2\x89", {0, 28, 0, 165}},         // U+008D, U+0089: Alt+Enter, Alt+Tab
        {"LC_ALL=C", "\xe7\xe9", {0, 34, 0, 23}},                        // ASCII: Alt+G, Alt+I
        {"LC_ALL=C", "\x8d", {0, 28}},                                   // the meta byte: Alt+Enter
        {"LC_ALL=en_US.ISO-8859-1", "\xe7\xe9\xc1", {135, 130, 0, 30}},  // c cedilla, e acute; Alt+A
    };
    for (const charset_case &c : cases) {
        SCOPED_TRACE(c.locale);
        pty_terminal t;
        std::remove(log_path.c_str());
        ASSERT_TRUE(t.start(TVX_E2E_APP, {"echo", log_path, std::to_string(c.codes.size())}, {c.locale}));
        ASSERT_TRUE(t.wait_text(24, "echo ready"));
        t.send(c.bytes);
        const auto status = t.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(join(read_log(log_path)), join(c.codes));
    }
}

}  // namespace
