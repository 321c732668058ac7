// Defining and deleting windows, their stored place and the free-slot search.
#include "screen/text.h"
#include "window.h"

namespace {

constexpr std::size_t longest_title = 74;
static_assert(sizeof(WINDOW_DESC{}.title) == longest_title + 1);
constexpr uint16_t largest_virtual = 127;  // geometry fields are signed bytes

// The size tests of a definition, in their order: visible size, frame type,
// virtual size, then the framed window fitting on the screen.
int16_t check_definition(uint16_t width, uint16_t height, uint16_t frame, uint16_t vwidth, uint16_t vheight) {
    const uint32_t cells = tvx_wm.buffer_cells;
    if (width < 1 || width > tvx_screen_cols || height < 1 || height > tvx_screen_rows ||
        uint32_t{width} * height > cells)
        return TVX_BAD_ARG;
    if (frame > FRAME_NONE) return TVX_BAD_ARG;
    if (vwidth < width || vheight < height || vwidth > largest_virtual || vheight > largest_virtual ||
        uint32_t{vwidth} * vheight > cells)
        return TVX_BAD_ARG;
    const uint16_t f = frame == FRAME_NONE ? 0 : 1;
    if (width > tvx_screen_cols - 2 * f || height > tvx_screen_rows - 2 * f) return TVX_BAD_ARG;
    return TVX_OK;
}

uint16_t frame_flags(uint16_t frame) {
    switch (frame) {
        case FRAME_SINGLE: return FL_FRAMED;
        case FRAME_DOUBLE: return FL_FRAMED | FL_DOUBLE;
        default: return 0;
    }
}

}  // namespace

/*
** Refuses, in order: a number out of range, a slot already defined, then the
** size tests. Only after all have passed is the slot written: geometry, place
** and view at 0, attributes, the title cut to 74 cells, and the whole
** buffer (every cell of the slot) blanked in the text attribute.
*/
int16_t Tvx_define(int16_t n, int16_t width, int16_t height, int16_t frame, int16_t frame_attr,
                   int16_t text_attr, int16_t title_attr, int16_t vwidth, int16_t vheight,
                   const char *title) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state == TVX_BAD_ARG) return TVX_BAD_ARG;
    if (state != TVX_NOT_DEFINED) return TVX_ALREADY;
    const int16_t sizes = check_definition(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                           static_cast<uint16_t>(frame), static_cast<uint16_t>(vwidth),
                                           static_cast<uint16_t>(vheight));
    if (sizes != TVX_OK) return sizes;

    WINDOW_DESC &w = *tvx_wm.current;
    w.width = static_cast<int8_t>(width);
    w.height = static_cast<int8_t>(height);
    w.vwidth = static_cast<int8_t>(vwidth);
    w.vheight = static_cast<int8_t>(vheight);
    w.col = w.row = w.view_col = w.view_row = 0;
    w.frame_attr = static_cast<uint8_t>(frame_attr);
    w.title_attr = static_cast<uint8_t>(title_attr);

    const std::size_t len = tvx_text_to_cells(title, {w.title, longest_title + 1});
    w.flags =
        static_cast<uint16_t>(FL_DEFINED | frame_flags(static_cast<uint16_t>(frame)) | (len ? FL_TITLE : 0));
    tvx_wm.bars[static_cast<std::size_t>(n)] = 0;  // a new window starts without scroll bars
    tvx_fill_cells(w.buffer, tvx_cell(' ', static_cast<uint8_t>(text_attr)), tvx_wm.buffer_cells);
    return TVX_OK;
}

int16_t Tvx_delete(int16_t n) noexcept {
    TVX_REFUSE_WHILE_BUSY(TVX_BUSY);
    const int16_t state = tvx_set_current(n);
    if (state == TVX_BAD_ARG || state == TVX_NOT_DEFINED) return state;
    if (tvx_wm.current->flags & FL_OPEN) return TVX_IS_OPEN;
    tvx_wm.current->flags &= static_cast<uint16_t>(~FL_DEFINED);
    return TVX_OK;
}

int16_t Tvx_position(int16_t n) noexcept {
    const int16_t state = tvx_set_current(n);
    if (state == TVX_BAD_ARG || state == TVX_NOT_DEFINED) return state;
    return static_cast<int16_t>(static_cast<uint8_t>(tvx_wm.current->row) * 256 +
                                static_cast<uint8_t>(tvx_wm.current->col));
}

int16_t Tvx_first_free(void) noexcept {
    for (int i = 0; i < tvx_wm.count; ++i)
        if (!(tvx_wm.slots[i].flags & FL_DEFINED)) return static_cast<int16_t>(i);
    return TVX_NONE;
}
