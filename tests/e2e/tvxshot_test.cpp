// tvxshot and the headless exports seen by a real terminal emulator: the
// ANSI text replayed gives the screen back, tvxshot's picture of tvxhello is
// the headless picture of the same screen, its recording replays to its last
// screen, a moment inside an effect comes out the same every run, and bad
// scripts, missing programs and early ends fail with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cell_check.h"
#include "file_text.h"
#include "known_screen.h"
#include "pty_terminal.h"

extern "C" {
#include "tavolux.h"
}

namespace {

namespace fs = std::filesystem;

struct outcome {
    int status;
    std::string err;
};

class Shot : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              (std::string("tvxshot_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(getpid()));  // runs in other builds kept apart
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs tvxshot with arguments (already quoted for the shell).
    outcome tvxshot(const std::string &args) {
        const fs::path err = dir / "stderr";
        const std::string command = std::string(TVXSHOT_PATH) + " " + args + " 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(err)};
    }
    std::string path(const char *name) const { return (dir / name).string(); }
};

// The text a file holds, shown by a terminal as `cat` shows it (a newline
// starts the next line at its left).
void replay(pty_terminal &t, const std::string &text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    t.show(crlf);
}

// A colour as the emulator keeps it, the terminal's defaults as the PC's
// grey on black.
std::string colour_key(const VTermColor &c, bool fg) {
    char key[24];
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
        std::snprintf(key, sizeof key, "i%d", fg ? 7 : 0);
    else if (VTERM_COLOR_IS_INDEXED(&c))
        std::snprintf(key, sizeof key, "i%d", c.indexed.idx);
    else
        std::snprintf(key, sizeof key, "r%d,%d,%d", c.rgb.red, c.rgb.green, c.rgb.blue);
    return key;
}

// Where two emulators' 80 x 25 screens differ first, or "".
std::string first_difference(const pty_terminal &a, const pty_terminal &b) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const pty_cell x = a.cell(col, row), y = b.cell(col, row);
            if (x.ch != y.ch || colour_key(x.fg, true) != colour_key(y.fg, true) ||
                colour_key(x.bg, false) != colour_key(y.bg, false) || x.blink != y.blink ||
                x.bold != y.bold || x.reverse != y.reverse) {
                char where[32];
                std::snprintf(where, sizeof where, "(%d, %d)", col, row);
                return where;
            }
        }
    return "";
}

// Every code and attribute written as ANSI text and shown by `cat` in a
// terminal: every cell back, glyph, colours and blink. (One row more than
// the picture, for the newline after the last.)
TEST_F(Shot, AnsiExportCatInATerminalGivesTheScreenBack) {
    tvx_headless_enable();
    tvx_headless_reset();
    paint_known_screen();
    const std::string file = path("known.ans");
    ASSERT_EQ(tvx_headless_export(file.c_str(), TVX_PICTURE_ANSI), TVX_SNAPSHOT_SAME);
    pty_terminal term(80, 26);
    ASSERT_TRUE(term.start("/bin/cat", {file}));
    ASSERT_TRUE(term.wait_exit().has_value());
    EXPECT_EQ(screen_faults(term, known_cell, colours::ansi), "");
    tvx_headless_reset();
}

// tvxhello's screen, its effect aside, drawn by its calls on the headless
// device (reset before).
bool draw_hello() {
    tvx_headless_enable();
    tvx_headless_reset();
    if (Tvx_init(1, 1, 400) != TVX_OK) return false;
    Tvx_define(0, 30, 3, FRAME_DOUBLE, 0x1F, 0x1E, 0x1C, 30, 3, "Hello");
    Tvx_write(0, POS_CENTER, 1, "Press any key", 0x1E);
    Tvx_open(0, ISTANT, POS_CENTER, POS_CENTER);
    return true;
}

// tvxshot's picture of tvxhello, read through libvterm, is the picture the
// headless device makes of the same screen: hello's calls, its effect aside.
TEST_F(Shot, PictureOfHelloIsTheHeadlessPictureOfItsScreen) {
    const std::string seen = path("hello.svg"), expected = path("expected.svg");
    const outcome r = tvxshot("--out '" + seen + "' " + TVXHELLO_PATH);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(draw_hello());
    ASSERT_EQ(tvx_headless_export(expected.c_str(), TVX_PICTURE_SVG), TVX_SNAPSHOT_SAME);
    tvx_headless_reset();
    EXPECT_EQ(file_text(seen), file_text(expected));
    EXPECT_NE(file_text(seen).find("Hello"), std::string::npos);
}

// --cover writes its text into every picture, in the colours of the cells
// under it: tvxhello's pictures with "any" covered by "one" (a shot and the
// last screen) are the headless picture of hello's screen with those three
// cells rewritten, and the rest of the screen is hello's.
TEST_F(Shot, CoverWritesItsTextIntoThePicturesInTheColoursThere) {
    const std::string shot = path("shot.svg"), seen = path("hello.svg"), expected = path("expected.svg");
    ASSERT_TRUE(draw_hello());
    int col = -1, row = 0;
    for (char text[81]; row < 25 && col < 0; ++row) {
        tvx_headless_row_text(row, text);
        if (const char *any = std::strstr(text, "Press any key")) col = static_cast<int>(any - text) + 6;
    }
    ASSERT_GE(col, 0) << "hello's text is not on the screen";
    --row;
    for (int i = 0; i < 3; ++i) {
        const unsigned short cell = tvx_headless_cell(col + i, row);
        tvx_headless_set_cell(col + i, row, static_cast<unsigned short>((cell & 0xFF00) | "one"[i]));
    }
    ASSERT_EQ(tvx_headless_export(expected.c_str(), TVX_PICTURE_SVG), TVX_SNAPSHOT_SAME);
    tvx_headless_reset();
    const std::string cover = std::to_string(col) + "," + std::to_string(row) + ",one";
    const outcome r = tvxshot("--cover " + cover + " --keys 'shot:" + shot + "' --out '" + seen + "' " +
                              TVXHELLO_PATH);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_text(shot), file_text(expected));
    EXPECT_EQ(file_text(seen), file_text(expected));
}

// The recording parses as asciicast v2, and played into a terminal its
// last frame is the screen tvxshot wrote at the end.
TEST_F(Shot, RecordingPlaysBackToTheFinalScreen) {
    const std::string cast = path("run.cast"), final_screen = path("final.ans"), data = path("data");
    const outcome r = tvxshot("--cast '" + cast + "' --out '" + final_screen + "' " + TVXTOUR_PATH);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string check =
        std::string(TVX_PYTHON) + " " + TVX_CAST_DATA + " '" + cast + "' '" + data + "' 80 25";
    ASSERT_EQ(std::system(check.c_str()), 0) << "the recording does not parse";
    pty_terminal played(80, 25), final_(80, 26);
    played.show(file_text(data));
    replay(final_, file_text(final_screen));
    EXPECT_EQ(first_difference(played, final_), "");
    EXPECT_NE(played.row_text(0).find("Generali"), std::string::npos) << "the tour's bar is there";
}

// frames: holds the screen inside the opening effect; the moment is the
// same on every run, and not the window opened in full.
TEST_F(Shot, MomentInsideAnEffectIsTheSameEveryRun) {
    std::string pictures[2];
    for (std::string &picture : pictures) {
        const std::string file = path("mid.svg");
        const outcome r = tvxshot("--keys 'frames:3 shot:" + file + "' " + TVXHELLO_PATH);
        ASSERT_EQ(r.status, 0) << r.err;
        picture = file_text(file);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    const std::string whole = path("whole.svg");
    ASSERT_EQ(tvxshot("--out '" + whole + "' " + TVXHELLO_PATH).status, 0);
    EXPECT_NE(pictures[0], file_text(whole));
}

struct Failure {
    const char *args;
    int status;
    const char *says;
};

TEST_F(Shot, BadScriptsMissingProgramsAndEarlyEndsFailWithAMessage) {
    const std::string hello = TVXHELLO_PATH;
    const Failure failures[] = {
        {"--keys 'Enter Fnord' true", 2, "word 2 \"Fnord\": not a key"},
        {"--keys 'wait:5' true", 2, "a wait is wait:<number>ms"},
        {"--keys '\"open' true", 2, "not closed"},
        {"--keys 'frames:0' true", 2, "frames:<number>"},
        {"--out picture.png true", 2, "no picture format for picture.png"},
        {"--size 80 true", 2, "--size wants COLSxROWS"},
        {"--cover 1,2 true", 2, "--cover wants COL,ROW,TEXT"},
        {"--cover 1,-2,x true", 2, "--cover wants COL,ROW,TEXT"},
        {"--cover 78,24,abc true", 2, "--cover runs off the 80x25 screen"},
        {"--size 40x10 --cover 0,10,x true", 2, "--cover runs off the 40x10 screen"},
        {"--cover \"0,0,$(printf 'a\\377')\" true", 2, "--cover's text is not UTF-8"},
        {"", 2, "no program to run"},
        {"/no/such/program", 1, "cannot run /no/such/program"},
        {"--keys 'x x' " TVXHELLO_PATH, 1, "the program ended (status 0) before a key of the script"},
        {"--keys 'wait:100ms x' /bin/false", 1, "the program ended (status 1) before"},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.args);
        const outcome r = tvxshot(f.args);
        EXPECT_EQ(r.status, f.status);
        EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    }
}

// A program that never waits for a key (sleep reads none): the script goes
// on past the time limit with a warning, the pictures are written all the
// same, and the exit status is 1, as --help says.
TEST_F(Shot, AProgramThatNeverWaitsForAKeyEndsTheRunWithStatusOne) {
    const std::string picture = path("never.ans"), shot = path("shot.ans");
    struct Late {
        std::string args;
        const char *says;
        std::string written;
    };
    const Late runs[] = {
        {"--keys x", "did not wait for a key within 300 ms before a key of the script", ""},
        {"--keys 'shot:" + shot + "'", "did not wait for a key within 300 ms before the shot ", shot},
        {"--out '" + picture + "'",
         "did not wait for a key within 300 ms at the end of the script, nor ended", picture},
    };
    for (const Late &l : runs) {
        SCOPED_TRACE(l.args);
        const outcome r = tvxshot("--timeout 300 " + l.args + " sleep 30");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(l.says), std::string::npos) << r.err;
        if (!l.written.empty()) {
            EXPECT_TRUE(fs::exists(l.written));
        }
    }
    const std::string usage_file = path("usage");
    ASSERT_EQ(tvxshot("--help >'" + usage_file + "'").status, 0);
    const std::string usage = file_text(usage_file);
    const std::size_t status = usage.find("Exit status:");
    ASSERT_NE(status, std::string::npos) << usage;
    const std::string one = usage.substr(status, usage.find("; 2 ", status) - status);
    EXPECT_NE(one.find("; 1 "), std::string::npos) << one;
    EXPECT_NE(one.find("did not wait for a key"), std::string::npos) << "--help says 1 as well: " << one;
}

// A program that waits for its keys with a time limit, as one with a clock
// on the screen does: a limit of 200 ms or more is a wait for a key, and the
// script goes on at once; a shorter one is not, and tvxshot waits out its
// time limit. (The program reads a key, then ends.)
TEST_F(Shot, AWaitWithALimitOf200MsOrMoreIsAWaitForAKey) {
    // A wait that counts ends tvxshot's watch at once, so its time limit may
    // be long (the interpreter starts slowly on a loaded machine); one that
    // does not count is watched for the whole limit, kept short.
    struct Poll {
        int limit_ms;
        int status;
        int watch_ms;
    };
    for (const Poll p : {Poll{1000, 0, 10000}, Poll{200, 0, 10000}, Poll{50, 1, 1000}}) {
        SCOPED_TRACE(p.limit_ms);
        const std::string program = std::string(TVX_PYTHON) +
                                    " -c 'import select, os\np = select.poll()\np.register(0, select.POLLIN)\n"
                                    "while not p.poll(" +
                                    std::to_string(p.limit_ms) + "): pass\nos.read(0, 1)'";
        const outcome r = tvxshot("--timeout " + std::to_string(p.watch_ms) + " --keys x " + program);
        EXPECT_EQ(r.status, p.status) << r.err;
        EXPECT_EQ(r.err.find("did not wait for a key") != std::string::npos, p.status == 1) << r.err;
    }
}

}  // namespace
