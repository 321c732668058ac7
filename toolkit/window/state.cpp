// The toolkit state, start-up, the exit handler, the version, taking hold of
// a window and the position-code arithmetic.
#include <cerrno>
#include <cstdlib>

#include "window.h"

namespace {

constexpr uint16_t most_windows = 255;
constexpr uint16_t most_cells = tvx_screen_cells;  // a text buffer holds at most a screen

// Processor codes by the low four bits of the processor test.
constexpr int16_t cpu_codes[16] = {0x88,  0x86,  0x20, 0x30, 0x188, 0x186, 0, 0x286,
                                   0x386, 0x386, 0,    0,    0,     0,     0, 0};

bool start_args_bad(uint16_t windows, uint16_t max_open, uint16_t cells) {
    return windows == 0 || max_open == 0 || cells == 0 || windows < max_open || cells > most_cells ||
           windows > most_windows;
}

// The four blocks of start-up.
struct start_blocks {
    uint16_t *pages;
    WINDOW_DESC *table;
    uint16_t *pool;
    uint8_t *stack;
};

/*
** Obtains the four blocks of start-up in their order: save pages, window
** table, text pool, open stack. On a refusal everything obtained so far is
** given back, so nothing of a failed start-up lingers, and the reason is kept.
*/
bool obtain_blocks(uint16_t windows, uint16_t max_open, uint16_t cells, start_blocks &b) {
    b.pages = static_cast<uint16_t *>(
        tvx_obtain_block(std::size_t{max_open} * tvx_screen_cells * sizeof(uint16_t)));
    b.table = b.pages
                  ? static_cast<WINDOW_DESC *>(tvx_obtain_block(std::size_t{windows} * sizeof(WINDOW_DESC)))
                  : nullptr;
    b.pool = b.table
                 ? static_cast<uint16_t *>(tvx_obtain_block(std::size_t{windows} * cells * sizeof(uint16_t)))
                 : nullptr;
    b.stack = b.pool ? static_cast<uint8_t *>(tvx_obtain_block(std::size_t{max_open} + 1u)) : nullptr;
    if (b.stack) return true;
    tvx_release_blocks();
    tvx_note_start_failure("cannot obtain memory for the windows", ENOMEM);
    return false;
}

void init_slots(uint16_t windows, uint16_t cells) {
    for (uint16_t i = 0; i < windows; ++i) {
        WINDOW_DESC &w = tvx_wm.slots[i];
        w.buffer = tvx_wm.text_pool + std::size_t{i} * cells;
        w.flags &= static_cast<uint16_t>(~(FL_DEFINED | FL_OPEN | FL_TOP));
    }
}

/*
** Leaves a plain screen behind: blanks of attribute 7, the cursor visible in
** whatever shape it had; then gives the display back. At exit this runs even
** when the program ends from code the toolkit called (the terminal must come
** back whatever was going on).
*/
void end_toolkit() {
    if (tvx_wm.count == 0) return;
    Tvx_cls(7);
    Tvx_cursor_on();
    tvx_present();
    tvx_device_close();
}

void end_at_exit() {
    tvx_screen.program_calls = 0;
    end_toolkit();
}

}  // namespace

// ==== start-up and exit ======================================================================

/*
** Starts the toolkit. Refuses in this order: already started, bad arguments,
** memory, the display. After the blocks are in place it probes the adapter
** and the processor, clears the screen, hides the cursor, registers the exit
** handler (once per process) and asks that Ctrl+C be ignored; a refusal of
** that last request leaves the toolkit started with every option still 0.
*/
int16_t Tvx_init(uint16_t windows, uint16_t max_open, uint16_t cells) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    if (tvx_wm.count != 0) return TVX_ALREADY;
    tvx_clear_start_failure();
    if (start_args_bad(windows, max_open, cells)) return TVX_BAD_ARG;
    start_blocks blocks{};
    if (!obtain_blocks(windows, max_open, cells, blocks)) return TVX_NO_ROOM;
    if (tvx_device_open() != 0) {
        tvx_release_blocks();
        return TVX_NO_ROOM;
    }
    tvx_wm.save_pages = blocks.pages;
    tvx_wm.slots = blocks.table;
    tvx_wm.text_pool = blocks.pool;
    tvx_wm.open_stack = blocks.stack;
    tvx_wm.max_open = static_cast<uint8_t>(max_open);
    tvx_wm.buffer_cells = cells;

    tvx_screen.adapter_code = tvx_adapter();
    tvx_wm.cpu_code = cpu_codes[tvx_cpu_test() & 0x0F];
    tvx_wm.count = static_cast<uint8_t>(windows);
    init_slots(windows, cells);
    tvx_set_glyphs(FRAME_SINGLE);
    tvx_wm.open_stack[0] = TVX_NO_WINDOW;
    tvx_fill_screen(7);
    Tvx_cursor_off();
    if (bool &registered = tvx_the_context.lasting.exit_handler; !registered) {
        std::atexit(end_at_exit);
        registered = true;
    }
    if (!tvx_ignore_interrupt()) {
        tvx_note_start_failure("the request to ignore Ctrl+C was refused", 0);
        return TVX_NO_ROOM;
    }
    tvx_options = tvx_started_options;
    tvx_screen.screen_place = 0;
    tvx_screen.beep_on_error = 0;
    tvx_screen.mouse_on = 0;  // the device opened without reporting
    tvx_screen.text_utf8 = 0;
    tvx_note_mouse(nullptr);
    return TVX_OK;
}

void Tvx_end(void) noexcept {
    TVX_REFUSE_WHILE_BUSY();
    end_toolkit();
}

int16_t Tvx_version(void) noexcept { return TAVOLUX_VERSION; }

// ==== taking hold of a window ===============================================================

int16_t tvx_set_current(int16_t n) {
    if (static_cast<uint16_t>(n) >= tvx_wm.count) return TVX_BAD_ARG;
    tvx_wm.current = &tvx_wm.slots[n];
    if (!(tvx_wm.current->flags & FL_DEFINED)) return TVX_NOT_DEFINED;
    if ((tvx_wm.current->flags & FL_OPEN) && !(tvx_wm.current->flags & FL_TOP)) return TVX_IS_OPEN;
    return TVX_OK;
}

WINDOW_DESC &tvx_take_top() {
    tvx_wm.current = &tvx_wm.slots[tvx_wm.top];
    tvx_set_glyphs(tvx_wm.current->flags & FL_DOUBLE);
    return *tvx_wm.current;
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
    const int f = tvx_frame_of(w);
    const auto place = [&](tvx_position p) {
        const int size = column ? (p.by_view ? w.width : w.vwidth) : (p.by_view ? w.height : w.vheight);
        switch (p.anchor) {
            // A column centres the half size (so an odd width leans right), a row the whole.
            case tvx_anchor::center:
                return column ? tvx_screen_cols / 2 - (size / 2 + f) : (tvx_screen_rows - (size + 2 * f)) / 2;
            case tvx_anchor::begin: return 0;
            case tvx_anchor::end: break;
        }
        return limit - (size + 2 * f);
    };
    return tvx_resolve_position(value, column, true, place, out);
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
