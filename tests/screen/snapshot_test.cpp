// Snapshots of the headless screen: the text form, the comparison with a
// stored file and its report, the missing file, the update switch, and the
// arguments refused.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "headless_fixture.h"
#include "known_screen.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
// closed before the next line reads it. Binary mode writes the bytes as given.
void put(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

// Gives each test a folder of its own and a screen with one window on it, so that the tests can
// name exact cells. It builds on Started, whose SetUp runs first and whose TearDown runs last.
class Snapshot : public Started {
protected:
    // A check compares the screen with file and, on a difference, writes the present screen to
    // fresh, the same name with ".new" added.
    fs::path dir, file, fresh;
    void SetUp() override {
        Started::SetUp();
        // If the variable were set in the environment of the run, every check would rewrite its
        // file and pass, and the tests that expect a difference would fail.
        unsetenv(TVX_SNAPSHOT_UPDATE_VARIABLE);
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs of the same test in other builds apart.
        dir = fs::path(::testing::TempDir()) /
              (std::string("tvx_snapshot_") + info->name() + "_" + std::to_string(getpid()));
        // Process ids are used again, so a folder of the same name may be left from an earlier
        // run.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "screen.txt";
        fresh = dir / "screen.txt.new";
        // The frame's corner stands at (5, 3), so the inside begins at (6, 4) and text written at
        // (2, 1) starts at column 5 + 1 + 2 = 8, row 3 + 1 + 1 = 5. The cells used in the tests
        // below follow from this.
        Tvx_define(0, 30, 6, FRAME_DOUBLE, 0x1F, 0x1E, 0x1C, 30, 6, "Snap");
        Tvx_write(0, 2, 1, "Press any key", 0x1E);
        Tvx_open(0, ISTANT, 5, 3);
    }
    void TearDown() override {
        unsetenv(TVX_SNAPSHOT_UPDATE_VARIABLE);
        fs::remove_all(dir);
        Started::TearDown();
    }
    // Returns one of the TVX_SNAPSHOT codes; the wording that goes with it is fetched through
    // report().
    int check() { return tvx_headless_snapshot_check(file.c_str()); }
    std::string report() const { return tvx_headless_snapshot_report(); }
};

// The text form: a heading, 25 rows of glyphs between bars, the attribute
// runs with their colours named, the cursor.
TEST_F(Snapshot, TextFormShowsGlyphsAttributeRunsAndTheCursor) {
    tvx_headless_set_cell(0, 24, 0x8F00);  // code 0, blinking white on black
    tvx_headless_set_cell(1, 24, 0x07FF);  // code 255
    std::istringstream text(tvx_headless_snapshot());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(text, line)) lines.push_back(line);
    // One heading, 25 rows, the "attributes" heading and the cursor line make 28. The check is
    // fatal because the fixed indexes below would otherwise run past the end.
    ASSERT_GE(lines.size(), 28u);
    EXPECT_EQ(lines[0], "tavolux screen 80x25");
    EXPECT_EQ(lines[1], "00|" + std::string(80, ' ') + "|");
    // Row n stands in lines[n + 1], because the heading comes first.
    EXPECT_EQ(lines[4], "03|     ╔═══════════◄ Snap ►═══════════╗" + std::string(43, ' ') + "|");
    EXPECT_EQ(lines[5], "04|     ║" + std::string(30, ' ') + "║" + std::string(43, ' ') + "|");
    EXPECT_EQ(lines[6], "05|     ║  Press any key" + std::string(15, ' ') + "║" + std::string(43, ' ') + "|");
    EXPECT_EQ(lines[25], "24|\u2400\u00A0" + std::string(78, ' ') + "|")
        << "0 and 255 have glyphs of their own";
    EXPECT_EQ(lines[26], "attributes");
    // The runs are looked up in the whole text with a newline on each side, so that a longer line
    // that merely contains one does not match.
    const std::string runs = tvx_headless_snapshot();
    for (const char *run :
         {"\n00 00-79 07 grey on black\n", "\n05 05-05 1f white on blue\n", "\n05 06-35 1e yellow on blue\n",
          "\n24 00-00 8f white on black blink\n", "\n24 01-79 07 grey on black\n"})
        EXPECT_NE(runs.find(run), std::string::npos) << run;
    int col, row, visible, first, last;
    tvx_headless_cursor(&col, &row, &visible, &first, &last);
    char cursor[80];
    // The expected line is built from the device's own cursor state, which ties the format down
    // without fixing where opening the window leaves the cursor.
    std::snprintf(cursor, sizeof cursor, "cursor %d,%d %s lines %d-%d", col, row,
                  visible ? "visible" : "hidden", first, last);
    EXPECT_EQ(lines.back(), cursor);
}

TEST_F(Snapshot, MatchesTheStoredScreenAndClearsAnOldNewFile) {
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    // Left from an earlier mismatch, this file would look like a current difference, so a check
    // that matches removes it.
    put(fresh, "left over");
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME);
    EXPECT_EQ(report(), "");
    EXPECT_FALSE(fs::exists(fresh));
}

// Every code and every attribute reads back as itself: 0, 32 and 255 are
// three glyphs.
TEST_F(Snapshot, EveryCodeAndAttributeReadsBackExactly) {
    paint_known_screen();
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME) << report();
    for (const unsigned short other : {0x0020, 0x00FF}) {
        // The mask keeps the attribute byte and replaces the code alone, so the difference can
        // only come from the glyph: a blank and code 255 look alike but must not compare equal.
        tvx_headless_set_cell(0, 0, static_cast<unsigned short>((known_cell(0, 0) & 0xFF00) | other));
        EXPECT_EQ(check(), TVX_SNAPSHOT_DIFFERENT) << other;
    }
}

// One cell to overwrite and the report expected for it. The report's last line is left out here
// because it holds the path of the test's own folder.
struct Change {
    const char *what;
    int col, row;
    unsigned short cell;
    const char *reported;
};

// One glyph or one attribute changed: the report names the cell and both
// values, and the screen as it is now lands beside the stored one.
TEST_F(Snapshot, OneCellDifferentIsReportedWithBothValues) {
    // In 0x1E58 the attribute stays 0x1E and 'r' becomes 'X' (0x58, 88). In 0x9E50 the 'P' (0x50)
    // stays and bit 0x80 adds the blink to 0x1E. 0x4FB0 changes both bytes of a blank cell, and
    // the report joins the two parts with a semicolon.
    const Change changes[] = {
        {"glyph", 9, 5, 0x1E58,
         "1 cell differs (column, row from 0):\n  cell (9, 5): glyph expected 'r' (114), seen 'X' (88)\n"},
        {"attribute", 8, 5, 0x9E50,
         "1 cell differs (column, row from 0):\n  cell (8, 5): attribute expected 1e yellow on blue, "
         "seen 9e yellow on blue blink\n"},
        {"both", 0, 0, 0x4FB0,
         "1 cell differs (column, row from 0):\n  cell (0, 0): glyph expected ' ' (32), seen '░' (176); "
         "attribute expected 07 grey on black, seen 4f white on red\n"},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
        const std::string stored = file_text(file);
        const unsigned short was = tvx_headless_cell(c.col, c.row);
        tvx_headless_set_cell(c.col, c.row, c.cell);
        EXPECT_EQ(check(), TVX_SNAPSHOT_DIFFERENT);
        EXPECT_EQ(report(), c.reported + ("the screen now is in " + fresh.string() + "\n"));
        EXPECT_EQ(file_text(file), stored) << "the stored snapshot is left alone";
        EXPECT_EQ(file_text(fresh), tvx_headless_snapshot());
        // Putting the old cell back gives the next round the same starting screen, so each report
        // names one cell.
        tvx_headless_set_cell(c.col, c.row, was);
        EXPECT_EQ(check(), TVX_SNAPSHOT_SAME);
    }
}

TEST_F(Snapshot, ManyDifferencesAreCountedAndTheCursorNamed) {
    Tvx_cursor_on();
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    // All 80 cells of row 20 change. The report names the first 40, columns 0 to 39, and sums up
    // the rest as "and 40 more".
    for (int col = 0; col < 80; ++col) tvx_headless_set_cell(col, 20, 0x7041);
    Tvx_cursor_off();
    EXPECT_EQ(check(), TVX_SNAPSHOT_DIFFERENT);
    const std::string r = report();
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // report begins. The count stays 80 although the cursor differs as well, since that has a line
    // of its own.
    EXPECT_EQ(r.rfind("80 cells differ", 0), 0u) << r;
    EXPECT_NE(r.find("cell (39, 20)"), std::string::npos);
    EXPECT_EQ(r.find("cell (40, 20)"), std::string::npos) << "40 cells are named, no more";
    EXPECT_NE(r.find("  ... and 40 more\n"), std::string::npos);
    EXPECT_NE(r.find("  cursor: expected "), std::string::npos);
    EXPECT_NE(r.find(" hidden lines "), std::string::npos);
}

TEST_F(Snapshot, MissingFileIsWrittenAndReportedAsNew) {
    // The first check of a missing file stores the screen but returns a code other than SAME, so a
    // caller that accepts only SAME notices it.
    EXPECT_EQ(check(), TVX_SNAPSHOT_NEW);
    EXPECT_NE(report().find("new snapshot written: " + file.string()), std::string::npos) << report();
    EXPECT_EQ(file_text(file), tvx_headless_snapshot());
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME) << "the next run compares with it";
}

// A damaged file is not a snapshot: the check fails and names the line.
TEST_F(Snapshot, DamagedFileIsReportedByLine) {
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    const std::string good = file_text(file);
    // The text of a damaged file and the beginning of the line reference the report must give;
    // "line " alone leaves the number open.
    struct Damage {
        std::string text;
        const char *line;
    };
    const Damage damages[] = {
        {"", "line 1 "},
        {good.substr(0, good.find("\n03|") + 1) + good.substr(good.find("\n04|") + 1), "line 5 "},
        {good.substr(0, good.find("\ncursor")) + "\n", "line "},  // no cursor line
        {good.substr(0, good.find("00 00-79 07")) + good.substr(good.find("01 00-79")), "line "},
        {good + "more\n", "line "},
    };
    for (const Damage &d : damages) {
        put(file, d.text);
        EXPECT_EQ(check(), TVX_SNAPSHOT_DIFFERENT);
        EXPECT_NE(report().find(std::string("not a snapshot (") + d.line), std::string::npos) << report();
        // The screen has not changed since good was written, so the new file holds the same text,
        // whatever the damaged one contains.
        EXPECT_EQ(file_text(fresh), good);
    }
}

// With the switch on, every check rewrites its file and passes; "0" and ""
// leave it off.
TEST_F(Snapshot, UpdateSwitchRewritesInsteadOfComparing) {
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    tvx_headless_set_cell(3, 3, 0x1E41);
    for (const char *off : {"0", ""}) {
        setenv(TVX_SNAPSHOT_UPDATE_VARIABLE, off, 1);
        EXPECT_EQ(check(), TVX_SNAPSHOT_DIFFERENT) << "'" << off << "'";
    }
    // Makes sure the checks above left a new file behind; without it the later check that the file
    // is gone would prove nothing.
    ASSERT_TRUE(fs::exists(fresh));
    setenv(TVX_SNAPSHOT_UPDATE_VARIABLE, "1", 1);
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME);
    EXPECT_EQ(file_text(file), tvx_headless_snapshot());
    EXPECT_FALSE(fs::exists(fresh));
    fs::remove(file);
    // With the switch on, a missing file gives SAME and not NEW.
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME) << "a missing file is written as well";
    EXPECT_TRUE(fs::exists(file));
    unsetenv(TVX_SNAPSHOT_UPDATE_VARIABLE);
    // With the switch off again the comparison is real, and it passes because the file was
    // rewritten from this screen.
    EXPECT_EQ(check(), TVX_SNAPSHOT_SAME);
}

TEST_F(Snapshot, NullOrEmptyPathsAndUnknownFormatsAreRefused) {
    for (const char *path : {static_cast<const char *>(nullptr), ""}) {
        EXPECT_EQ(tvx_headless_snapshot_check(path), TVX_SNAPSHOT_BAD_ARG);
        EXPECT_EQ(tvx_headless_snapshot_write(path), TVX_SNAPSHOT_BAD_ARG);
        EXPECT_EQ(tvx_headless_export(path, TVX_PICTURE_SVG), TVX_SNAPSHOT_BAD_ARG);
    }
    const fs::path picture = dir / "picture";
    // Codes on both sides of the accepted range are tried, with 3 just past its upper end.
    for (const int format : {-1, 3, 1000})
        EXPECT_EQ(tvx_headless_export(picture.c_str(), format), TVX_SNAPSHOT_BAD_ARG);
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing is written";
}

TEST_F(Snapshot, UnwritablePlacesAreInputOutputErrors) {
    const fs::path nowhere = dir / "no such folder" / "screen.txt";
    EXPECT_EQ(tvx_headless_snapshot_write(nowhere.c_str()), TVX_SNAPSHOT_IO_ERROR);
    // The file is missing, so the check tries to store a new one. That fails for want of the
    // folder, and the result is the error, not NEW.
    EXPECT_EQ(tvx_headless_snapshot_check(nowhere.c_str()), TVX_SNAPSHOT_IO_ERROR);
    EXPECT_NE(report().find("cannot write"), std::string::npos);
    EXPECT_EQ(tvx_headless_export(nowhere.c_str(), TVX_PICTURE_ANSI), TVX_SNAPSHOT_IO_ERROR);
    // A folder where the file should be cannot be read as one.
    fs::create_directories(file);
    // Which failure code comes back is left open; the test only rules out a pass.
    EXPECT_NE(check(), TVX_SNAPSHOT_SAME);
}

// What a call answered in a child process whose files may grow no larger
// than limit bytes (a disk that fills up half-way through a write), and its
// report.
struct Limited {
    int result;
    std::string report;
};

Limited with_file_size_limit(rlim_t limit, const std::function<int()> &call) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {-100, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // the write past the limit fails instead of ending the child
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(100);
        const int result = call();
        const std::string report = tvx_headless_snapshot_report();
        if (write(pipe_ends[1], report.data(), report.size()) != static_cast<ssize_t>(report.size()))
            _exit(101);
        _exit(result + 10);
    }
    close(pipe_ends[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_ends[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) - 10 : -100, report};
}

std::vector<std::string> names_in(const fs::path &dir) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A write cut short leaves the stored file as it was, and nothing beside it:
// the calls that write it, the one that writes PATH.new next to it.
TEST_F(Snapshot, AWriteCutShortLeavesTheStoredFileAsItWas) {
    struct Cut {
        const char *what;
        std::function<int()> call;
        const fs::path *written;
    };
    const std::string path = file.string();
    const Cut cuts[] = {
        {"snapshot write", [&] { return tvx_headless_snapshot_write(path.c_str()); }, &file},
        {"check with the update switch",
         [&] {
             setenv(TVX_SNAPSHOT_UPDATE_VARIABLE, "1", 1);
             return check();
         },
         &file},
        {"export", [&] { return tvx_headless_export(path.c_str(), TVX_PICTURE_SVG); }, &file},
        {"check that writes PATH.new", [&] { return check(); }, &fresh},
    };
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    const std::string stored = file_text(file);
    ASSERT_GT(stored.size(), 2048u);
    Tvx_write(0, 2, 3, "changed", 0x1E);
    for (const Cut &c : cuts) {
        SCOPED_TRACE(c.what);
        const Limited r = with_file_size_limit(2048, c.call);
        EXPECT_EQ(r.result, TVX_SNAPSHOT_IO_ERROR);
        EXPECT_NE(r.report.find("cannot write " + c.written->string() + ": File too large\n"),
                  std::string::npos)
            << r.report;
        EXPECT_EQ(file_text(file), stored);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"screen.txt"}) << "nothing left beside it";
    }
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME) << "without the limit";
    EXPECT_EQ(file_text(file), tvx_headless_snapshot());
}

// A rewritten snapshot keeps the permissions of the file it replaces.
TEST_F(Snapshot, ARewrittenFileKeepsItsPermissions) {
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Tvx_write(0, 2, 3, "changed", 0x1E);
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(file_text(file), tvx_headless_snapshot());
}

// A snapshot named through a symbolic link is written to the file the link
// names; the link stays.
TEST_F(Snapshot, ALinkNamedIsFollowedToItsFile) {
    const fs::path real = dir / "real.txt", link = dir / "link.txt";
    put(real, "old");
    fs::create_symlink(real, link);
    ASSERT_EQ(tvx_headless_snapshot_write(link.c_str()), TVX_SNAPSHOT_SAME);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(file_text(real), tvx_headless_snapshot());
}

// PATH.new, a name the toolkit makes up, is replaced or removed only when it
// is a regular file: a link planted there (aimed at another file, or at none)
// is not followed, a folder of that name is not removed.
TEST_F(Snapshot, OnlyARegularFileAtPathNewIsReplacedOrRemoved) {
    const fs::path victim = dir / "victim.txt", planted = dir / "planted.txt";
    struct Squatter {
        const char *what;
        std::function<void()> make;
        std::function<bool()> still_there;
    };
    const Squatter squatters[] = {
        {"a link to another file", [&] { fs::create_symlink(victim, fresh); },
         [&] { return fs::is_symlink(fresh) && fs::read_symlink(fresh) == victim; }},
        {"a link to nothing", [&] { fs::create_symlink(planted, fresh); },
         [&] { return fs::is_symlink(fresh) && !fs::exists(planted); }},
        {"an empty folder", [&] { fs::create_directory(fresh); },
         [&] { return fs::is_directory(fresh) && fs::is_empty(fresh); }},
    };
    ASSERT_EQ(tvx_headless_snapshot_write(file.c_str()), TVX_SNAPSHOT_SAME);
    const unsigned short was = tvx_headless_cell(0, 0);
    for (const Squatter &q : squatters) {
        SCOPED_TRACE(q.what);
        put(victim, "precious");
        q.make();
        tvx_headless_set_cell(0, 0, 0x4F41);
        EXPECT_EQ(check(), TVX_SNAPSHOT_IO_ERROR);
        EXPECT_NE(report().find("1 cell differs"), std::string::npos) << report();
        EXPECT_NE(report().find("cannot write " + fresh.string() + ": "), std::string::npos) << report();
        EXPECT_TRUE(q.still_there());
        tvx_headless_set_cell(0, 0, was);
        EXPECT_EQ(check(), TVX_SNAPSHOT_SAME);
        EXPECT_TRUE(q.still_there()) << "a match removes only a regular file";
        EXPECT_EQ(file_text(victim), "precious");
        fs::remove(fresh);
    }
}

// A stored file larger than any snapshot is not read: a device that never
// ends, a file just over 1 MiB. Up to 1 MiB it is read and found to be no
// snapshot.
TEST_F(Snapshot, AStoredFileOverOneMebibyteIsNotRead) {
    EXPECT_EQ(tvx_headless_snapshot_check("/dev/zero"), TVX_SNAPSHOT_IO_ERROR);
    EXPECT_EQ(report(), "cannot read /dev/zero: larger than 1 MiB: not a snapshot, not read\n");
    struct Size {
        std::uintmax_t bytes;
        int result;
        const char *reported;
    };
    const Size sizes[] = {
        {(1u << 20) + 1, TVX_SNAPSHOT_IO_ERROR, "larger than 1 MiB"},
        {100u << 20, TVX_SNAPSHOT_IO_ERROR, "larger than 1 MiB"},
        {1u << 20, TVX_SNAPSHOT_DIFFERENT, "not a snapshot (line 1 is wrong)"},
    };
    for (const Size &z : sizes) {
        SCOPED_TRACE(z.bytes);
        fs::remove(fresh);
        put(file, "");
        fs::resize_file(file, z.bytes);  // a sparse file of zeros
        EXPECT_EQ(check(), z.result);
        EXPECT_NE(report().find(z.reported), std::string::npos) << report();
        EXPECT_EQ(fs::file_size(file), z.bytes) << "the stored file is left alone";
    }
}

}  // namespace
