// The shadow screen and the cell operations, the cursor, the message line
// and Tvx_cls. Reaches no device: the devices read what this file keeps.
#include "screen.h"

#include <algorithm>
#include <cstring>

#include "text.h"

namespace {

// The cells a run of count from (col, row) may touch: cut at the end of row 24.
// A run must start on the screen: a column past 79 is no place to begin, as
// the video interface refuses it, rather than a way into the next row.
struct span_on_screen {
    std::size_t start, count;
};
span_on_screen clip_run(uint16_t col, uint16_t row, std::size_t count) {
    if (col >= tvx_screen_cols || row >= tvx_screen_rows) return {0, 0};
    const std::size_t start = tvx_cell_index(col, row);
    const std::size_t room = tvx_screen_cells - start;
    return {start, count < room ? count : room};
}

}  // namespace

// ==== cell operations ==========================================================

void tvx_put_run(uint16_t col, uint16_t row, uint8_t ch, uint8_t attr, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::fill_n(tvx_screen.shadow.begin() + start, n, tvx_cell(ch, attr));
}

void tvx_put_text(uint16_t col, uint16_t row, const char *text, uint8_t attr) {
    const auto [start, n] = clip_run(col, row, std::strlen(text));
    for (std::size_t i = 0; i < n; ++i)
        tvx_screen.shadow[start + i] = tvx_cell(static_cast<uint8_t>(text[i]), attr);
}

void tvx_read_cells(uint16_t col, uint16_t row, uint16_t *buffer, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::copy_n(tvx_screen.shadow.begin() + start, n, buffer);
}

void tvx_put_cells(uint16_t col, uint16_t row, const uint16_t *buffer, uint16_t count) {
    const auto [start, n] = clip_run(col, row, count);
    std::copy_n(buffer, n, tvx_screen.shadow.begin() + start);
}

void tvx_fill_screen(uint8_t attr) { tvx_put_run(0, 0, ' ', attr, tvx_screen_cells); }

std::span<uint16_t, tvx_screen_cells> tvx_shadow() { return tvx_screen.shadow; }

// ==== cursor ===================================================================

const tvx_cursor_state &tvx_cursor() { return tvx_screen.cursor; }

void tvx_set_cursor_place(int col, int row) {
    tvx_screen.cursor.col = col;
    tvx_screen.cursor.row = row;
}

int16_t Tvx_cursor_on(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    tvx_screen.cursor.visible = true;
    return 0;
}

int16_t Tvx_cursor_off(void) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    tvx_screen.cursor.visible = false;
    return 0;
}

/*
** The scan lines of the two cursor shapes: Hercules (code 3) has a cell of 8
** lines, every other adapter one of 14.
*/
int16_t Tvx_cursor_shape(int16_t full) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const bool hercules = tvx_screen.adapter_code == 3;
    tvx_screen.cursor.first_line = full ? 0 : (hercules ? 6 : 11);
    tvx_screen.cursor.last_line = full ? (hercules ? 7 : 13) : (hercules ? 7 : 12);
    tvx_screen.cursor.visible = true;
    return 0;
}

int16_t Tvx_cursor_pos(int16_t col, int16_t row) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (row < 0 || row >= tvx_screen_rows) return TVX_SYS_BAD_ROW;
    if (col < 0 || col >= tvx_screen_cols) return TVX_SYS_BAD_COL;
    tvx_set_cursor_place(col, row);
    return 0;
}

// ==== message line and clearing =================================================

void Tvx_cls(int16_t attr) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    tvx_fill_screen(static_cast<uint8_t>(attr));
    tvx_screen.msg_attr = static_cast<uint8_t>(attr);
    tvx_screen.message_written = false;
}

int16_t Tvx_message(const char *text, int16_t attr) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (!text || tvx_text_cells(text, tvx_screen_cols + 1) > tvx_screen_cols) return TVX_BAD_ARG;
    char cells[tvx_screen_cols + 1];
    const std::size_t len = tvx_text_to_cells(text, cells);
    if (tvx_screen.msg_attr == 0) {
        uint16_t first = 0;
        tvx_read_cells(0, tvx_message_row, &first, 1);
        tvx_screen.msg_attr = tvx_cell_attr(first);
    }
    const auto a = static_cast<uint8_t>(attr);
    tvx_put_text(0, tvx_message_row, cells, a);
    tvx_put_run(static_cast<uint16_t>(len), tvx_message_row, ' ', a,
                static_cast<uint16_t>(tvx_screen_cols - len));
    tvx_read_cells(0, tvx_message_row, tvx_screen.message.data(), tvx_screen_cols);
    tvx_screen.message_written = true;
    return TVX_OK;
}

void Tvx_clear_message(void) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    if (tvx_screen.msg_attr == 0) return;
    tvx_put_run(0, tvx_message_row, ' ', tvx_screen.msg_attr, tvx_screen_cols);
    tvx_screen.message_written = false;
}
