// Effect pacing and sound: the speed in force, the pause after every effect
// step, tones and the error beep.
#include "device.h"
#include "screen.h"

namespace {

struct speed_rule {
    int16_t code;
    unsigned ms_per_unit;
    bool per_unit;  // VERYFAST pauses its 13 ms whatever the number of units
};
constexpr speed_rule speed_rules[] = {
    {VERYFAST, 13, false},
    {FAST, 55, true},
    {SLOW, 110, true},
    {NOSYNC, 0, false},
};

const speed_rule *find_speed(int16_t code) {
    for (const auto &rule : speed_rules)
        if (rule.code == code) return &rule;
    return nullptr;
}

constexpr unsigned lowest_tone = 37, highest_tone = 32767;

}  // namespace

void tvx_present() { tvx_dev().present(); }

/*
** Pauses one effect step: the step's picture is presented and the pause it
** stands for passes. At NOSYNC the pause is 0 ms, but the step is still shown.
*/
void tvx_delay(unsigned units) {
    const speed_rule *rule = find_speed(tvx_screen.speed_code);
    unsigned ms = 0;
    if (rule) {
        const uint32_t n = rule->per_unit ? units : 1u;
        ms = static_cast<unsigned>(rule->ms_per_unit * n);
    }
    tvx_dev().pause(ms);
}

int16_t Tvx_speed(int16_t code) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (!find_speed(code)) return TVX_BAD_ARG;
    tvx_screen.speed_code = code;
    return TVX_OK;
}

int16_t Tvx_tone(uint16_t freq, uint16_t dur) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (freq < lowest_tone || freq > highest_tone) return TVX_SYS_BAD_FREQUENCY;
    tvx_present();
    tvx_dev().tone(freq, dur);
    return 0;
}

void Tvx_beep(void) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    if (tvx_screen.beep_on_error == 1) Tvx_tone(1200, 120);
}
