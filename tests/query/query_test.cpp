// The system queries and the banner.
#include <cstring>
#include <ctime>
#include <string>

#include "headless_fixture.h"
#include "query/query.h"
#include "window/window.h"

namespace {

// Checks the date, time, processor and adapter queries, the call that does nothing, and the
// three-line banner. The running clock is tested by bracketing each query between two readings
// made here, while fixed moments go straight to the formatting functions. Adapter codes are
// written into the toolkit's globals to reach values the headless device does not report. For the
// banner the screen is first filled with a known character and attribute, so whatever it leaves
// untouched can be read back.
std::string clock_text(const char *format) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // Room for the longest form used here, eight characters and the terminator. If a longer format
    // did not fit, strftime would leave the contents undefined.
    char out[16];
    std::strftime(out, sizeof out, format, &t);
    return out;
}

using Queries = Started;

TEST_F(Queries, DateAndTimeAreTheLocalClockNow) {
    // The second pass runs after the reset at the end of the first, with the toolkit not started.
    for (int i = 0; i < 2; ++i) {
        // Sized for the text and its terminator, and pre-filled so that a call that wrote nothing
        // could not pass.
        char date[9] = "xxxxxxxx", time[6] = "xxxxx";
        const std::string date_before = clock_text("%d/%m/%y"), time_before = clock_text("%H:%M");
        // The return value is the caller's own buffer.
        EXPECT_EQ(Tvx_date(date), date);
        EXPECT_EQ(Tvx_time(time), time);
        const std::string date_after = clock_text("%d/%m/%y"), time_after = clock_text("%H:%M");
        // a minute (or a day) may turn over between the readings
        EXPECT_TRUE(date == date_before || date == date_after) << date;
        EXPECT_TRUE(time == time_before || time == time_after) << time;
        EXPECT_EQ(std::strlen(date), 8u);
        EXPECT_EQ(std::strlen(time), 5u);
        tvx_headless_reset();  // the same before start-up
    }
}

TEST_F(Queries, DateAndTimeForms) {
    struct MomentCase {
        int year, month, day, hour, minute;
        const char *date, *time;
    };
    // Years show their last two digits, and tm_year counts from 1900: 2000 is stored as 100 and
    // must print 00, 2105 is stored as 205 and must print 05. Single-digit days, months, hours and
    // minutes need their leading zero.
    const MomentCase cases[] = {
        {1989, 4, 7, 9, 5, "07/04/89", "09:05"},     {2024, 3, 5, 0, 0, "05/03/24", "00:00"},
        {2000, 12, 31, 23, 59, "31/12/00", "23:59"}, {1999, 1, 1, 12, 30, "01/01/99", "12:30"},
        {2105, 10, 10, 0, 1, "10/10/05", "00:01"},
    };
    for (const MomentCase &c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        char date[9], time[6];
        tvx_format_date(t, date);
        tvx_format_time(t, time);
        EXPECT_STREQ(date, c.date) << c.year;
        EXPECT_STREQ(time, c.time) << c.year;
    }
}

TEST_F(Queries, DateAndTimeWriteNoMoreThanTheirForms) {
    char buffer[12];
    // The '#' filling shows where writing stops: the date ends with its terminator at index 8, the
    // time at index 5, and the byte after each must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    Tvx_date(buffer);
    EXPECT_EQ(buffer[8], '\0');
    EXPECT_EQ(buffer[9], '#');
    std::memset(buffer, '#', sizeof buffer);
    Tvx_time(buffer);
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(Tvx_date(nullptr), nullptr);
    EXPECT_EQ(Tvx_time(nullptr), nullptr);
}

TEST_F(Queries, ProcessorAndAdapter) {
    EXPECT_EQ(Tvx_cpu(), 0x386);
    EXPECT_EQ(Tvx_video(), 6) << "the headless device reports VGA";
    // Changing the stored code changes the answer, so the query reports that code. 0x286 is 2 x
    // 256 + 8 x 16 + 6 = 646.
    tvx_wm.cpu_code = 0x286;
    EXPECT_EQ(Tvx_cpu(), 646);

    struct AdapterCase {
        int16_t found;  // the start-up adapter code
        int16_t video;
    };
    // The two numberings have different orders, so no fixed offset converts them: 0 gives 1 but 3
    // gives 2. Codes outside 0 to 5 give 0.
    for (const AdapterCase &c :
         {AdapterCase{0, 1}, AdapterCase{3, 2}, AdapterCase{1, 3}, AdapterCase{2, 4}, AdapterCase{4, 5},
          AdapterCase{5, 6}, AdapterCase{6, 0}, AdapterCase{-1, 0}, AdapterCase{7, 0}}) {
        tvx_screen.adapter_code = c.found;
        EXPECT_EQ(Tvx_video(), c.video) << c.found;
    }

    tvx_headless_reset();
    // Set between the reset and Tvx_init, because the adapter code is the one found at start-up.
    tvx_headless_set_adapter(1);
    ASSERT_EQ(Tvx_init(4, 3, 2000), TVX_OK);
    EXPECT_EQ(Tvx_video(), 3) << "CGA";
}

TEST_F(Queries, NopDoesNothingStartedOrNot) {
    const auto before = screen_cells();
    EXPECT_EQ(Tvx_nop(), TVX_OK);
    EXPECT_EQ(screen_cells(), before);
    tvx_headless_reset();
    EXPECT_EQ(Tvx_nop(), TVX_OK);
    // The call must not start the toolkit as a side effect.
    EXPECT_EQ(tvx_wm.count, 0);
}

// The screen full of 'x' in attribute 0x4F, so what the banner leaves shows.
void fill_screen_with_x() { tvx_put_run(0, 0, 'x', 0x4F, 2000); }

// The banner takes three rows from the given one: name, notice, release. An 'x' right after each
// text shows that the rest of the row is not blanked. The name and release strings are literals
// and have to be changed together with the banner's.
void expect_banner_at(int row) {
    const std::string name = "Tavolux text-screen window toolkit version 1.31";
    const std::string release = "last update: 22 December 2026";
    EXPECT_EQ(text_at(0, row, name.size()), name);
    EXPECT_EQ(ch_at(static_cast<int>(name.size()), row), 'x') << "the rest of the row stays";
    EXPECT_EQ(text_at(0, row + 2, release.size()), release);
    EXPECT_EQ(ch_at(static_cast<int>(release.size()), row + 2), 'x');
    const std::string notice = row_text(row + 1);
    // The notice's wording is left open; its length is taken as the position of the first 'x', so
    // an x within the notice would shorten the measure.
    const std::size_t end = notice.find('x');
    ASSERT_NE(end, std::string::npos);
    EXPECT_GT(end, 10u) << "a notice line";
    for (int r = row; r < row + 3; ++r) {
        EXPECT_EQ(attr_at(0, r), 7);
        EXPECT_EQ(attr_at(79, r), 0x4F);
    }
}

// Row 22 is the last that leaves room for three rows on a 25-row screen. The rows next to the
// banner, 21 above and 3 below, must keep their filling.
TEST_F(Queries, BannerLines) {
    fill_screen_with_x();
    EXPECT_EQ(Tvx_banner(22), TVX_OK);
    expect_banner_at(22);
    EXPECT_EQ(row_text(21), std::string(80, 'x'));

    // Filled again so that nothing from the first banner remains.
    fill_screen_with_x();
    EXPECT_EQ(Tvx_banner(0), TVX_OK);
    expect_banner_at(0);
    EXPECT_EQ(row_text(3), std::string(80, 'x'));
}

// The number is the major version times 100 plus the minor one, so 105 must print 1.05 and not
// 1.5.
TEST_F(Queries, BannerVersionHasTwoDigitsAfterThePoint) {
    struct VersionCase {
        int version;
        const char *ending;
    };
    for (const VersionCase &c : {VersionCase{131, " version 1.31"}, VersionCase{105, " version 1.05"},
                                 VersionCase{200, " version 2.00"}, VersionCase{1010, " version 10.10"}}) {
        char line[81];
        tvx_banner_title(c.version, line);
        const std::string s = line;
        // Stops before the subtraction below, which would wrap round for a line shorter than the
        // ending and make substr throw.
        ASSERT_GE(s.size(), std::strlen(c.ending)) << c.version;
        EXPECT_EQ(s.substr(s.size() - std::strlen(c.ending)), c.ending) << c.version;
    }
}

TEST_F(Queries, BannerRowsAboveTwentyTwoAreRefused) {
    fill_screen_with_x();
    const auto before = screen_cells();
    // Starting at 23, the third line would fall on row 25, past the last row, 24. The refusal has
    // to come before any drawing, so the whole screen is compared after each call.
    for (int16_t row : {23, 24, 25, -1, -32768}) {
        EXPECT_EQ(Tvx_banner(row), TVX_BAD_ARG) << row;
        EXPECT_EQ(screen_cells(), before) << row;
    }
}

}  // namespace
