// The toolkit state, start-up, the exit handler, the version, taking hold of
// a window and the position-code arithmetic.
#include <csignal>
#include <cstdlib>

#include "window.h"

uint8_t tvx_window_count = 0;
uint8_t tvx_max_open = 0;
uint16_t tvx_buffer_cells = 0;
WINDOW_DESC *tvx_windows = nullptr;
uint16_t *tvx_text_pool = nullptr;
uint16_t *tvx_save_pages = nullptr;
uint8_t *tvx_open_stack = nullptr;
uint8_t tvx_open_count = 0;
uint8_t tvx_top = TVX_NO_WINDOW;
WINDOW_DESC *tvx_current = nullptr;
int16_t tvx_cpu_code = 0;

uint8_t tvx_left_title = 0;
uint8_t tvx_right_title = 0;
char tvx_decimal_sep = 0;
char tvx_group_sep = 0;
uint8_t tvx_enable_char = 0;
uint8_t tvx_pad_field = 0;

namespace {

constexpr uint16_t most_windows = 255;
constexpr uint16_t most_cells = 2000;

// Processor codes by the low four bits of the processor test.
constexpr int16_t cpu_codes[16] = {0x88, 0x86, 0x20, 0x30, 0x188, 0x186, 0, 0x286,
                                   0x386, 0x386, 0, 0, 0, 0, 0, 0};

void set_option_defaults() {
    tvx_left_title = 17;
    tvx_right_title = 16;
    tvx_decimal_sep = '.';
    tvx_group_sep = ',';
    tvx_enable_char = 7;
    tvx_beep_on_error = 0;
    tvx_pad_field = 0;
    tvx_screen_place = 0;
}

void reset_state() {
    tvx_window_count = 0;
    tvx_max_open = 0;
    tvx_buffer_cells = 0;
    tvx_windows = nullptr;
    tvx_text_pool = nullptr;
    tvx_save_pages = nullptr;
    tvx_open_stack = nullptr;
    tvx_open_count = 0;
    tvx_top = TVX_NO_WINDOW;
    tvx_current = nullptr;
    tvx_set_focus(0, 0, 0, 0);
    tvx_cpu_code = 0;
    tvx_left_title = tvx_right_title = 0;
    tvx_decimal_sep = tvx_group_sep = 0;
    tvx_enable_char = 0;
    tvx_pad_field = 0;
    tvx_screen_place = 0;
}
[[maybe_unused]] const bool registered = tvx_on_reset(reset_state);

bool start_args_bad(uint16_t windows, uint16_t max_open, uint16_t cells) {
    return windows == 0 || max_open == 0 || cells == 0 || windows < max_open ||
           cells > most_cells || windows > most_windows;
}

/*
** Obtains the four blocks of start-up in their order: save pages, window
** table, text pool, open stack. On a refusal everything obtained so far is
** given back, so nothing of a failed start-up lingers.
*/
bool obtain_blocks(uint16_t windows, uint16_t max_open, uint16_t cells) {
    auto *pages = static_cast<uint16_t *>(
        tvx_obtain_block(std::size_t{max_open} * tvx_screen_cells * sizeof(uint16_t)));
    auto *table = pages ? static_cast<WINDOW_DESC *>(
                              tvx_obtain_block(std::size_t{windows} * sizeof(WINDOW_DESC)))
                        : nullptr;
    auto *pool = table ? static_cast<uint16_t *>(tvx_obtain_block(
                             std::size_t{windows} * cells * sizeof(uint16_t)))
                       : nullptr;
    auto *stack = pool ? static_cast<uint8_t *>(tvx_obtain_block(std::size_t{max_open} + 1u))
                       : nullptr;
    if (!stack) {
        tvx_release_blocks();
        return false;
    }
    tvx_save_pages = pages;
    tvx_windows = table;
    tvx_text_pool = pool;
    tvx_open_stack = stack;
    return true;
}

void init_slots(uint16_t windows, uint16_t cells) {
    for (uint16_t i = 0; i < windows; ++i) {
        WINDOW_DESC &w = tvx_windows[i];
        w.buffer = tvx_text_pool + std::size_t{i} * cells;
        w.flags &= static_cast<uint16_t>(~(FL_DEFINED | FL_OPEN | FL_TOP));
    }
}

void end_at_exit() { Tvx_end(); }

}  // namespace

// ==== start-up and exit ======================================================================

/*
** Starts the toolkit. Refuses in this order: already started, bad arguments,
** memory, the display. After the blocks are in place it probes the adapter
** and the processor, clears the screen, hides the cursor, registers the exit
** handler (once per process) and asks that Ctrl+C be ignored; a refusal of
** that last request leaves the toolkit started with every option still 0.
*/
int16_t Tvx_init(uint16_t windows, uint16_t max_open, uint16_t cells) {
    static bool exit_handler_registered = false;

    if (tvx_window_count != 0) return TVX_ALREADY;
    if (start_args_bad(windows, max_open, cells)) return TVX_BAD_ARG;
    if (!obtain_blocks(windows, max_open, cells)) return TVX_NO_ROOM;
    if (tvx_device_open() != 0) {
        tvx_release_blocks();
        tvx_save_pages = nullptr;
        tvx_windows = nullptr;
        tvx_text_pool = nullptr;
        tvx_open_stack = nullptr;
        return TVX_NO_ROOM;
    }
    tvx_max_open = static_cast<uint8_t>(max_open);
    tvx_buffer_cells = cells;

    tvx_adapter_code = tvx_adapter();
    tvx_cpu_code = cpu_codes[tvx_cpu_test() & 0x0F];
    tvx_window_count = static_cast<uint8_t>(windows);
    init_slots(windows, cells);
    tvx_set_glyphs(FRAME_SINGLE);
    tvx_open_stack[0] = TVX_NO_WINDOW;
    tvx_fill_screen(7);
    Tvx_cursor_off();
    if (!exit_handler_registered) {
        std::atexit(end_at_exit);
        exit_handler_registered = true;
    }
    if (!tvx_ignore_interrupt()) return TVX_NO_ROOM;
    set_option_defaults();
    return TVX_OK;
}

/*
** Leaves a plain screen behind: blanks of attribute 7, the cursor visible in
** whatever shape it had; then gives the display back.
*/
void Tvx_end(void) {
    if (tvx_window_count == 0) return;
    Tvx_cls(7);
    Tvx_cursor_on();
    tvx_present();
    tvx_device_close();
}

int16_t Tvx_version(void) { return TAVOLUX_VERSION; }

// ==== taking hold of a window ===============================================================

int16_t tvx_set_current(int16_t n) {
    if (static_cast<uint16_t>(n) >= tvx_window_count) return TVX_BAD_ARG;
    tvx_current = &tvx_windows[n];
    if (!(tvx_current->flags & FL_DEFINED)) return TVX_NOT_DEFINED;
    if ((tvx_current->flags & FL_OPEN) && !(tvx_current->flags & FL_TOP)) return TVX_IS_OPEN;
    return TVX_OK;
}

WINDOW_DESC &tvx_take_top() {
    tvx_current = &tvx_windows[tvx_top];
    tvx_set_glyphs(tvx_current->flags & FL_DOUBLE);
    return *tvx_current;
}

void tvx_fill_cells(uint16_t *buffer, uint16_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) buffer[i] = value;
}

/*
** The flags register test of the 8086 family cannot be carried out from user
** mode on a protected-mode processor (IOPL does not load), and every processor
** this toolkit runs on is at least 32 bits wide: it answers 80386 or later.
*/
int tvx_cpu_test() { return 9; }

// ==== position codes ==========================================================================

/*
** Computed places, with f the frame thickness: centre and end are reckoned
** from the virtual size for the even codes and from the visible size for the
** odd ones; begin is always 0. Halving truncates toward zero.
*/
int16_t tvx_resolve_place(const WINDOW_DESC &w, int16_t value, bool column, int *out) {
    const int limit = column ? tvx_screen_cols : tvx_screen_rows;
    if (value >= 0 && value <= limit) {
        *out = value;
        return TVX_OK;
    }
    if (value < POS_CENTER || value > POS_END_VIEW) return TVX_BAD_ARG;
    const bool by_view = (value - POS_CENTER) % 2 == 1;
    const int f = tvx_frame_of(w);
    const int size = column ? (by_view ? w.width : w.vwidth) : (by_view ? w.height : w.vheight);
    switch (value - (by_view ? 1 : 0)) {
        case POS_CENTER:
            *out = column ? 40 - (size / 2 + f) : (tvx_screen_rows - (size + 2 * f)) / 2;
            break;
        case POS_BEGIN: *out = 0; break;
        default: *out = limit - (size + 2 * f); break;  // POS_END
    }
    return TVX_OK;
}

int16_t tvx_place_window(const WINDOW_DESC &w, int16_t col, int16_t row, int *c, int *r) {
    if (tvx_resolve_place(w, col, true, c) != TVX_OK) return TVX_BAD_ARG;
    if (tvx_resolve_place(w, row, false, r) != TVX_OK) return TVX_BAD_ARG;
    return tvx_fits_screen(w, *c, *r) ? TVX_OK : TVX_BAD_ARG;
}

bool tvx_fits_screen(const WINDOW_DESC &w, int col, int row) {
    return col >= 0 && col + tvx_outer_width(w) <= tvx_screen_cols && row >= 0 &&
           row + tvx_outer_height(w) <= tvx_screen_rows;
}
