// Snapshots of the headless screen: the text form, the comparison with a
// stored file and its report, the missing file, the update switch, and the
// arguments refused.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
