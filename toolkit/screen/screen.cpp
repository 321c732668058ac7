// The shadow screen and the cell operations, the cursor, the message line,
// Tvx_cls, the start-up blocks and the reset registry.
#include "screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device.h"

uint8_t tvx_msg_attr = 0;
int16_t tvx_adapter_code = 0;

namespace {

constexpr uint16_t blank7 = tvx_cell(' ', 7);
constexpr tvx_cursor_state cursor_at_rest{0, 0, true, 11, 12};

std::array<uint16_t, tvx_screen_cells> make_blank_screen() {
    std::array<uint16_t, tvx_screen_cells> s{};
    s.fill(blank7);
    return s;
}

std::array<uint16_t, tvx_screen_cells> shadow = make_blank_screen();
tvx_cursor_state cursor = cursor_at_rest;

// The cells a run of count from (col, row) may touch: cut at the end of row 24.
// A run must start on the screen: a column past 79 is no place to begin, as
// the video interface refuses it, rather than a way into the next row.
struct span_on_screen {
    std::size_t start, count;
};
span_on_screen clip_run(uint16_t col, uint16_t row, std::size_t count) {
    if (col >= tvx_screen_cols || row >= tvx_screen_rows) return {0, 0};
    const std::size_t start = static_cast<std::size_t>(row) * tvx_screen_cols + col;
    const std::size_t room = tvx_screen_cells - start;
    return {start, count < room ? count : room};
}

// ---- reset registry ----------------------------------------------------------
constexpr int max_reset_fns = 32;
constinit std::array<tvx_reset_fn, max_reset_fns> reset_fns{};
constinit int reset_fn_count = 0;

std::vector<void *> &blocks() {
    static std::vector<void *> list;
    return list;
}

void reset_screen() {
    shadow = make_blank_screen();
    cursor = cursor_at_rest;
    tvx_msg_attr = 0;
    tvx_adapter_code = 0;
}
[[maybe_unused]] const bool registered = tvx_on_reset(reset_screen);

}  // namespace

// ==== cell operations ==========================================================

void tvx_put_run(uint16_t col, uint16_t row, uint8_t ch, uint8_t attr, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::fill_n(shadow.begin() + start, n, tvx_cell(ch, attr));
}

void tvx_put_text(uint16_t col, uint16_t row, const char *text, uint8_t attr) {
    const auto [start, n] = clip_run(col, row, std::strlen(text));
    for (std::size_t i = 0; i < n; ++i)
        shadow[start + i] = tvx_cell(static_cast<uint8_t>(text[i]), attr);
}

void tvx_read_cells(uint16_t col, uint16_t row, uint16_t *buffer, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::copy_n(shadow.begin() + start, n, buffer);
}

void tvx_put_cells(uint16_t col, uint16_t row, const uint16_t *buffer, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::copy_n(buffer, n, shadow.begin() + start);
}

void tvx_fill_screen(uint8_t attr) { tvx_put_run(0, 0, ' ', attr, tvx_screen_cells); }

std::span<uint16_t, tvx_screen_cells> tvx_shadow() { return shadow; }

int16_t tvx_adapter() {
    const int type = tvx_dev().adapter_type();
    return static_cast<int16_t>(type == 3 ? 5 : type);
}

// ==== cursor ===================================================================

const tvx_cursor_state &tvx_cursor() { return cursor; }

void tvx_set_cursor_place(int col, int row) {
    cursor.col = col;
    cursor.row = row;
}

int16_t Tvx_cursor_on(void) {
    cursor.visible = true;
    return 0;
}

int16_t Tvx_cursor_off(void) {
    cursor.visible = false;
    return 0;
}

/*
** The scan lines of the two cursor shapes: Hercules (code 3) has a cell of 8
** lines, every other adapter one of 14.
*/
int16_t Tvx_cursor_shape(int16_t full) {
    const bool hercules = tvx_adapter_code == 3;
    cursor.first_line = full ? 0 : (hercules ? 6 : 11);
    cursor.last_line = full ? (hercules ? 7 : 13) : (hercules ? 7 : 12);
    cursor.visible = true;
    return 0;
}

int16_t Tvx_cursor_pos(int16_t col, int16_t row) {
    if (row < 0 || row >= tvx_screen_rows) return TVX_SYS_BAD_ROW;
    if (col < 0 || col >= tvx_screen_cols) return TVX_SYS_BAD_COL;
    tvx_set_cursor_place(col, row);
    return 0;
}

// ==== message line and clearing =================================================

void Tvx_cls(int16_t attr) {
    tvx_fill_screen(static_cast<uint8_t>(attr));
    tvx_msg_attr = static_cast<uint8_t>(attr);
}

int16_t Tvx_message(const char *text, int16_t attr) {
    if (!text) return TVX_BAD_ARG;
    const std::size_t len = std::strlen(text);
    if (len > tvx_screen_cols) return TVX_BAD_ARG;
    if (tvx_msg_attr == 0) {
        uint16_t first = 0;
        tvx_read_cells(0, tvx_message_row, &first, 1);
        tvx_msg_attr = tvx_cell_attr(first);
    }
    const auto a = static_cast<uint8_t>(attr);
    tvx_put_text(0, tvx_message_row, text, a);
    tvx_put_run(static_cast<uint16_t>(len), tvx_message_row, ' ', a,
                static_cast<uint16_t>(tvx_screen_cols - len));
    return TVX_OK;
}

void Tvx_clear_message(void) {
    if (tvx_msg_attr != 0) tvx_put_run(0, tvx_message_row, ' ', tvx_msg_attr, tvx_screen_cols);
}

// ==== blocks =====================================================================

void *tvx_obtain_block(std::size_t bytes) {
    if (tvx_headless_alloc_fails()) return nullptr;
    void *p = std::calloc(bytes ? bytes : 1, 1);
    if (p) blocks().push_back(p);
    return p;
}

void tvx_release_blocks() {
    for (void *p : blocks()) std::free(p);
    blocks().clear();
}

// ==== reset registry =================================================================

bool tvx_on_reset(tvx_reset_fn fn) {
    if (reset_fn_count < max_reset_fns) reset_fns[reset_fn_count++] = fn;
    return true;
}

void tvx_reset_all() {
    for (int i = 0; i < reset_fn_count; ++i) reset_fns[i]();
    tvx_release_blocks();
}
