// The system queries: processor, display adapter, date and time, the
// do-nothing entry and the toolkit's banner.
#include <cstdio>
#include <ctime>

#include "../window/window.h"

namespace {

// Tvx_video's numbering, indexed by the start-up adapter code
// (0 MDA, 1 CGA, 2 EGA, 3 Hercules, 4 MCGA, 5 VGA).
constexpr int16_t video_codes[] = {1, 3, 4, 2, 5, 6};

constexpr const char *banner_name = "Tavolux text-screen window toolkit";
constexpr const char *banner_notice = "Free to use, copy and change; it comes with no warranty.";
constexpr const char *banner_release = "22 December 2026";
constexpr uint16_t last_banner_row = tvx_screen_rows - 3;  // room for its three lines

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

}  // namespace

int16_t Tvx_cpu(void) { return tvx_cpu_code; }

int16_t Tvx_video(void) {
    const auto code = static_cast<uint16_t>(tvx_adapter_code);
    return code < std::size(video_codes) ? video_codes[code] : 0;
}

char *Tvx_date(char *buffer) {
    if (!buffer) return buffer;
    const std::tm t = local_now();
    std::snprintf(buffer, 9, "%02d/%02d/%02d", t.tm_mday, t.tm_mon + 1, (t.tm_year + 1900) % 100);
    return buffer;
}

char *Tvx_time(char *buffer) {
    if (!buffer) return buffer;
    const std::tm t = local_now();
    std::snprintf(buffer, 6, "%02d:%02d", t.tm_hour, t.tm_min);
    return buffer;
}

int16_t Tvx_nop(void) { return TVX_OK; }

/*
** Three lines from column 0 of row, row + 1 and row + 2, in attribute 7 and
** only as long as their texts; no window is involved. A row above 22
** (negative ones included) is refused before anything is written.
*/
int16_t Tvx_banner(int16_t row) {
    if (static_cast<uint16_t>(row) > last_banner_row) return TVX_BAD_ARG;
    const int version = Tvx_version();
    char line[tvx_screen_cols + 1];
    const auto r = static_cast<uint16_t>(row);
    std::snprintf(line, sizeof line, "%s version %d.%02d", banner_name, version / 100, version % 100);
    tvx_put_text(0, r, line, 7);
    tvx_put_text(0, static_cast<uint16_t>(r + 1), banner_notice, 7);
    std::snprintf(line, sizeof line, "last update: %s", banner_release);
    tvx_put_text(0, static_cast<uint16_t>(r + 2), line, 7);
    return TVX_OK;
}
