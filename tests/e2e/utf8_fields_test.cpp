// Accented words typed into a text field of a program with TEXT=UTF8, in a
// pseudo-terminal speaking UTF-8 and one speaking Latin-1: each reaches the
// field and comes back in the result buffer as UTF-8. A character code page
// 437 lacks rings the bell and is dropped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t lines_in(const std::string &text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class Utf8Fields : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tvx_e2e_fieldsXXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        log_path = name;
    }
    void TearDown() override { unlink(log_path.c_str()); }
    std::string log_path;
};

struct locale_case {
    const char *locale;
    std::vector<std::string> typed;  // each word as that terminal sends it
    bool utf8;
};

TEST_F(Utf8Fields, AccentedWordsFromEachCharacterSet) {
    const std::vector<std::string> words = {"Caffè", "Müller", "Peña"};
    // The system may lack a Latin-1 locale: the codeset in the name is what
    // the toolkit goes by then.
    const locale_case cases[] = {
        {"LC_ALL=C.UTF-8", {"Caffè", "Müller", "Peña"}, true},
        {"LC_ALL=en_US.ISO-8859-1",
         {"Caff\xE8", "M\xFCller",
          "Pe\xF1"
          "a"},
         false},
    };
    for (const locale_case &c : cases) {
        SCOPED_TRACE(c.locale);
        pty_terminal term;
        ASSERT_TRUE(term.start(TVX_E2E_APP, {"fields", log_path, std::to_string(words.size())}, {c.locale}));
        ASSERT_TRUE(term.wait_text(24, "fields ready"));
        if (c.utf8) {
            EXPECT_TRUE(term.wait_text(5, "Città")) << "the title, shown as UTF-8";
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            term.send(c.typed[i]);
            if (c.utf8) {
                EXPECT_TRUE(term.wait_text(6, words[i])) << "the field shows " << words[i];
            }
            term.send("\r");
            ASSERT_TRUE(
                term.wait_until([&] { return lines_in(read_file(log_path)) > i; }, pty_patience_ms, 1));
        }
        const auto status = term.wait_exit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        EXPECT_EQ(read_file(log_path), "Caffè\nMüller\nPeña\n");
        EXPECT_EQ(term.bells(), 0);
    }
}

// In UTF-8 a character code page 437 has no code for (ł, the euro sign, a
// CJK ideograph) is no key: it rings the bell (BEEP_ON_ERROR is on) and the
// field goes on as if it had not been typed.
TEST_F(Utf8Fields, ACharacterTheScreenLacksBeepsAndIsDropped) {
    pty_terminal term;
    ASSERT_TRUE(term.start(TVX_E2E_APP, {"fields", log_path, "1"}, {"LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(term.wait_text(24, "fields ready"));
    const int bells = term.bells();
    term.send("Ca\u0142\u20ACff\u65E5\u00E8\r");
    ASSERT_TRUE(term.wait_until([&] { return lines_in(read_file(log_path)) > 0; }, pty_patience_ms, 1));
    const auto status = term.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(read_file(log_path), "Caffè\n");
    EXPECT_EQ(term.bells() - bells, 3);
}

}  // namespace
