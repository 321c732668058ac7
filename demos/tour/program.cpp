// The tour's start-up, its menu loop and the dispatch of menu results.
#include <cstdio>

#include "tour.h"

namespace {

constexpr int16_t needed_version = TAVOLUX_VERSION;  // the header it was built with

// Attributes of the tour's screen.
constexpr int16_t screen_attr = 0x07;
constexpr int16_t prompt_attr = 0x17;
constexpr int16_t bar_attr = 0x30, bar_open_attr = 0x5E;
constexpr int16_t item_attr = 0x70, item_high_attr = 0x0F;
constexpr int16_t line_attr = 0x13, frame_attr = 0x13;
constexpr int16_t description_attr = 0x17;
constexpr int16_t help_frame_attr = 0x41, help_text_attr = 0x5E, title_attr = 0x1C;

// The menu: one bar 80 cells wide with 5 titles and 8 item slots each, at
// most 7 rows per submenu window (a longer submenu scrolls), a single line
// under the bar, double frames.
constexpr int16_t menu_slot = 0;
constexpr int16_t bar_width = 80, window_rows = 7;
constexpr int16_t bar_with_line = 1, line_single = 0, frames_double = 1, no_corner_mark = 0;
constexpr int16_t function_keys_end = 1;  // F1..F10 end the menu dialogue

constexpr const char *prompt = "Premere ALT + la lettera maiuscola nel nome, oppure F1 per l'Help";

// Menu results with an action of their own; the others show a fixed text.
constexpr int result_f1 = -1;
constexpr int result_exit = 259;

struct action {
    int code;
    void (*run)();
};
constexpr action actions[] = {
    {result_f1, tour_help},    {256, tour_help},        {257, tour_about},  {513, tour_open_effects},
    {514, tour_close_effects}, {515, tour_move},        {516, tour_scroll}, {517, tour_view},
    {518, tour_size},          {769, tour_input_types}, {770, tour_select}, {1287, tour_dialogs},
};

// Prints a start-up failure where the user sees it and gives the status;
// the toolkit's reason for a refused call goes to standard error.
int start_failure(const char *message, int16_t code = TVX_OK) {
    std::fputs(message, stdout);
    std::fflush(stdout);
    if (code != TVX_OK) std::fprintf(stderr, "tvxtour: %s\n", Tvx_error_text(code));
    return 1;
}

}  // namespace

int tour_start() {
    if (const int16_t code = Tvx_init(4, 3, 2000); code != TVX_OK)
        return start_failure("\n\n\nErrore nell'inizializzazione toolkit !!\n\n", code);
    if (Tvx_version() < needed_version) {
        char message[64];
        std::snprintf(message, sizeof message,
                      "\n\n\nErrore:  E' richiesta almeno la versione %d.%02d !!\n\n", needed_version / 100,
                      needed_version % 100);
        return start_failure(message);
    }
    if (const int16_t code = Tvx_menu_init(1); code != TVX_OK)
        return start_failure("\n\n\nErrore inizializzazione menu !!\n\n", code);
    Tvx_cls(screen_attr);
    tour_setup();
    tour_settings();
    Tvx_menu_show(menu_slot);
    return 0;
}

/*
** The menu in slot 0 with its descriptions, then the help window in slot 0
** of the window table, its text written row by row.
*/
void tour_setup() {
    Tvx_menu_define(menu_slot, bar_width, tour_menu_titles, tour_menu_item_slots, window_rows, bar_attr,
                    bar_open_attr, item_attr, item_high_attr, line_attr, frame_attr, tour_menu_items,
                    bar_with_line, line_single, frames_double, no_corner_mark);
    Tvx_menu_descriptions(menu_slot, description_attr, tour_menu_descriptions);

    Tvx_define(tour_help_slot, tour_help_width, tour_help_height, FRAME_SINGLE, help_frame_attr,
               help_text_attr, title_attr, tour_help_width, tour_help_height, "Spiegazioni per l'uso");
    const auto help = tour_help_text();
    for (std::size_t i = 0; i < help.size(); ++i)
        Tvx_write(tour_help_slot, 0, static_cast<int16_t>(i), help[i], help_text_attr);
}

void tour_settings() {
    Tvx_nop();
    Tvx_option("BEEP_ON_ERROR=YES;MOUSE=YES");
    Tvx_speed(VERYFAST);
}

bool tour_dispatch(int result) {
    if (result == result_exit) return false;
    for (const action &a : actions)
        if (a.code == result) {
            a.run();
            return true;
        }
    if (const tour_text *text = tour_find_text(result))
        tour_text_window(text->width, static_cast<int16_t>(text->lines.size()), text->title,
                         text->lines.data());
    return true;  // ESC (0), the other function keys: nothing
}

void tour_menu_loop() {
    for (bool going = true; going;) {
        Tvx_message(prompt, prompt_attr);
        const int result = Tvx_menu_run(0, function_keys_end);
        Tvx_clear_message();
        going = tour_dispatch(result);
    }
}

int tour_main() {
    if (const int status = tour_start(); status != 0) return status;
    tour_menu_loop();
    Tvx_menu_hide();
    return 0;
}
