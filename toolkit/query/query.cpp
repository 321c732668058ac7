// The system queries: processor, display adapter, date and time, the
// do-nothing entry and the toolkit's banner.
#include "query.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "window/window.h"

namespace {

// Tvx_video's numbering, indexed by the start-up adapter code
// (0 MDA, 1 CGA, 2 EGA, 3 Hercules, 4 MCGA, 5 VGA).
constexpr int16_t video_codes[] = {1, 3, 4, 2, 5, 6};

constexpr char banner_name[] = "Tavolux text-screen window toolkit";
constexpr char banner_notice[] = "Free to use, copy and change; it comes with no warranty.";
constexpr char banner_release[] = "22 December 2026";
constexpr uint16_t last_banner_row = tvx_screen_rows - 3;  // room for its three lines
constexpr uint8_t banner_attr = 7;

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// Two decimal digits of v (0..99) with a leading zero, as "%02d" writes them.
void put_two_digits(char *out, int v) {
    const unsigned u = static_cast<unsigned>(v) % 100u;
    out[0] = static_cast<char>('0' + u / 10u);
    out[1] = static_cast<char>('0' + u % 10u);
}

}  // namespace

void tvx_format_date(const std::tm &t, char out[9]) {
    put_two_digits(out, t.tm_mday);
    out[2] = '/';
    put_two_digits(out + 3, t.tm_mon + 1);
    out[5] = '/';
    put_two_digits(out + 6, (t.tm_year + 1900) % 100);
    out[8] = '\0';
}

void tvx_format_time(const std::tm &t, char out[6]) {
    put_two_digits(out, t.tm_hour);
    out[2] = ':';
    put_two_digits(out + 3, t.tm_min);
    out[5] = '\0';
}

void tvx_banner_title(int version, char out[tvx_screen_cols + 1]) {
    std::snprintf(out, tvx_screen_cols + 1, "%s version %d.", banner_name, version / 100);
    const std::size_t n = std::strlen(out);
    if (n + 2 <= tvx_screen_cols) {
        put_two_digits(out + n, version % 100);
        out[n + 2] = '\0';
    }
}

int16_t Tvx_cpu(void) noexcept { return tvx_wm.cpu_code; }

int16_t Tvx_video(void) noexcept {
    const auto code = static_cast<uint16_t>(tvx_screen.adapter_code);
    return code < std::size(video_codes) ? video_codes[code] : 0;
}

char *Tvx_date(char *buffer) noexcept {
    if (buffer) tvx_format_date(local_now(), buffer);
    return buffer;
}

char *Tvx_time(char *buffer) noexcept {
    if (buffer) tvx_format_time(local_now(), buffer);
    return buffer;
}

int16_t Tvx_nop(void) noexcept { return TVX_OK; }

/*
** Three lines from column 0 of row, row + 1 and row + 2, in attribute 7 and
** only as long as their texts; no window is involved. A row above 22
** (negative ones included) is refused before anything is written.
*/
int16_t Tvx_banner(int16_t row) noexcept {
    TVX_REFUSE_WHILE_BUSY_BUT_IDLE(TVX_BUSY);
    if (static_cast<uint16_t>(row) > last_banner_row) return TVX_BAD_ARG;
    const auto r = static_cast<uint16_t>(row);
    char line[tvx_screen_cols + 1];
    tvx_banner_title(Tvx_version(), line);
    tvx_put_text(0, r, line, banner_attr);
    tvx_put_text(0, static_cast<uint16_t>(r + 1), banner_notice, banner_attr);
    std::snprintf(line, sizeof line, "last update: %s", banner_release);
    tvx_put_text(0, static_cast<uint16_t>(r + 2), line, banner_attr);
    return TVX_OK;
}
