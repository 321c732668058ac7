// Pauses by speed, the speed codes, tones and the error beep.
#include "headless_fixture.h"
#include "screen/screen.h"

namespace {

using Pacing = Headless;

// One call of tvx_delay under a given speed code, with the total milliseconds the headless device
// must report for it.
struct PauseCase {
    int16_t speed;
    unsigned units;
    unsigned ms;
};

TEST_F(Pacing, PausePerSpeed) {
    // A FAST unit lasts 55 ms and a SLOW one 110, so 3 FAST units give 165. VERYFAST gives 13 ms
    // for 1 unit and for 5 alike. 100000 * 55 = 5500000 would not fit in 16 bits.
    const PauseCase cases[] = {
        {FAST, 1, 55},  {FAST, 3, 165}, {VERYFAST, 5, 13}, {VERYFAST, 1, 13},       {SLOW, 2, 220},
        {SLOW, 1, 110}, {NOSYNC, 4, 0}, {FAST, 0, 0},      {FAST, 100000, 5500000},  // reckoned in 32 bits
    };
    for (const auto &c : cases) {
        tvx_headless_reset();
        ASSERT_EQ(Tvx_speed(c.speed), TVX_OK);
        tvx_delay(c.units);
        // The pause is counted even when it lasts 0 ms, as with NOSYNC or 0 units.
        EXPECT_EQ(tvx_headless_pause_count(), 1u) << "speed " << c.speed;
        EXPECT_EQ(tvx_headless_paused_ms(), c.ms) << "speed " << c.speed << " units " << c.units;
    }
}

TEST_F(Pacing, FastUntilChangedAndOnlyKnownCodes) {
    ASSERT_EQ(Tvx_init(1, 1, 1), TVX_OK);
    tvx_delay(1);
    EXPECT_EQ(tvx_headless_paused_ms(), 55u);
    for (int16_t bad : {3, -1, 8, 10, 255}) {
        EXPECT_EQ(Tvx_speed(bad), TVX_BAD_ARG) << bad;
        // A refused code must leave the speed in force as it was.
        EXPECT_EQ(tvx_screen.speed_code, FAST);
    }
    EXPECT_EQ(Tvx_speed(SLOW), TVX_OK);
    EXPECT_EQ(Tvx_speed(3), TVX_BAD_ARG);
    EXPECT_EQ(tvx_screen.speed_code, SLOW);
}

struct PauseSeen {
    unsigned ms = 0;
    unsigned short cell = 0;
};

TEST_F(Pacing, PauseHookSeesTheStepDrawn) {
    PauseSeen seen;
    tvx_headless_on_pause(
        [](unsigned ms, void *ctx) {
            auto *s = static_cast<PauseSeen *>(ctx);
            s->ms = ms;
            // The cell is read while the pause runs, so the run must already be on the screen by
            // then. 0x126B is attribute 0x12 in the high byte and 'k' (0x6B) in the low one.
            s->cell = tvx_headless_cell(3, 3);
        },
        &seen);
    Tvx_speed(SLOW);
    tvx_put_run(3, 3, 'k', 0x12, 1);
    tvx_delay(1);
    EXPECT_EQ(seen.ms, 110u);
    EXPECT_EQ(seen.cell, 0x126B);
}

TEST_F(Pacing, TonesAndTheBeep) {
    ASSERT_EQ(Tvx_init(1, 1, 1), TVX_OK);
    Tvx_beep();
    EXPECT_EQ(tvx_headless_tone_count(), 0u) << "the beep is off by default";

    EXPECT_EQ(Tvx_tone(440, 500), 0);
    unsigned freq, dur;
    tvx_headless_last_tone(&freq, &dur);
    EXPECT_EQ(freq, 440u);
    EXPECT_EQ(dur, 500u);

    for (uint16_t bad : {0, 36, 32768, 65535}) {
        EXPECT_EQ(Tvx_tone(bad, 100), TVX_SYS_BAD_FREQUENCY) << bad;
    }
    EXPECT_EQ(tvx_headless_tone_count(), 1u);
    EXPECT_EQ(Tvx_tone(37, 1), 0);
    EXPECT_EQ(Tvx_tone(32767, 1), 0);

    tvx_screen.beep_on_error = 1;
    Tvx_beep();
    // The four tones are 440, 37 and 32767 Hz and the beep; refused frequencies are not counted.
    EXPECT_EQ(tvx_headless_tone_count(), 4u);
    tvx_headless_last_tone(&freq, &dur);
    EXPECT_EQ(freq, 1200u);
    EXPECT_EQ(dur, 120u);
}

}  // namespace
