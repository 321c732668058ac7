// tvxtour walked from its first menu item to its last in terminals smaller
// than the screen (and in one of its size): at every wait of every item what
// the tour asks the person to read must be on the terminal, since a smaller
// one shows only part of the screen.
#include <sys/wait.h>

#include <string>
#include <vector>

#include "demo_driver.h"
#include "preload.h"

namespace {

const std::string bar_prompt = "Premere ALT + la lettera maiuscola nel nome, oppure F1 per l'Help";
const std::string any_key = "Premere un tasto qualsiasi per continuare";
const std::string press_a_key = "Premi un tasto";
const std::string to_go_on = "Premi un tasto per continuare";
// Rows 0 and 4 of the help text, which the viewing section shows in part.
const std::string help_0 = "Questo dimostrativo consente di valutare e verificare le prestazioni";
const std::string help_4 = "maiuscola di un nome: ALT con la lettera di un titolo apre il suo";

// A framed window of outer size cols x rows whose text rows must all be on
// the terminal: the frame's sides on either end of each of them (the corners
// and the frame's top and bottom may lie beyond a small terminal).
struct frame {
    char32_t side;
    int cols, rows;
};
constexpr frame help_frame{U'│', 70, 16};
constexpr frame small_help_frame{U'│', 40, 11};
constexpr frame no_frame{0, 0, 0};

// One wait: what the terminal must show and must not, then the keys typed.
struct wait_step {
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    frame whole = no_frame;  // a window that must be wholly on the terminal
    std::vector<std::string> keys = {"\r"};
    // Where the cursor must be: anywhere, on the terminal in the row of the
    // last text shown (a field being edited), or hidden.
    enum class cursor_at { any, last_text, hidden } cursor = cursor_at::any;
    // The window must be whole only on a terminal as wide as the screen: what
    // the step asks to read lies beside it, further than a narrower terminal
    // reaches, and that terminal shows it with the window's nearer part.
    bool whole_when_wide = false;
    // The section's window ends on the message line: the terminal's last row
    // closes its frame under its right side.
    bool closes_on_last_row = false;
};

// One menu item: its title's and its own selection letters, and its waits.
struct item {
    char title, letter;
    std::vector<wait_step> waits;
};

constexpr frame text_frame(int width, int lines) { return {U'║', width + 2, lines + 2}; }

wait_step text_window(std::string first_line, int width, int lines) {
    return {{std::move(first_line), any_key}, {}, text_frame(width, lines)};
}

const char *const effect_names[] = {"ISTANT",    "FADEUP",    "FADEDOWN", "FADELEFT",
                                    "FADERIGHT", "FADEHORIZ", "FADEVERT"};

// The effect sections: each effect named with the explanation above it, the
// help window open (or still open) with the prompt, and a last wait.
std::vector<wait_step> effect_waits(const std::string &explanation) {
    const std::string first = "Adesso potremo osservare tutti gli effetti con i quali e' possibile";
    std::vector<wait_step> waits;
    for (const char *name : effect_names) {
        waits.push_back({{first, explanation, "Ci serviamo della finestra di Help come campione.",
                          std::string("Effetto : ") + name, press_a_key},
                         {help_0},
                         text_frame(67, 6)});
        // The help window (columns 10 to 79) and the prompt and the effect's
        // name below it (from column 1) need 79 columns.
        waits.push_back({{help_0.substr(0, 38), std::string("Effetto : ") + name, press_a_key},
                         {},
                         help_frame,
                         {"\r"},
                         wait_step::cursor_at::any,
                         true});
    }
    waits.push_back({{first, explanation}, {"Effetto :", press_a_key, help_0}, text_frame(67, 6)});
    for (wait_step &w : waits) w.closes_on_last_row = true;
    return waits;
}

// A section that waits on its prompt before and after it works on the small
// help window: its explanation's first and last rows with the prompt.
std::vector<wait_step> prompt_section(const std::string &first, const std::string &last, frame window,
                                      std::vector<wait_step> middle = {}) {
    std::vector<wait_step> waits{{{first, last, to_go_on}, {help_0}, window}};
    // The small help window, centred, covers the end of the prompt (as it
    // does on a whole screen): its first words stay in sight.
    if (middle.empty()) middle.push_back({{press_a_key, help_0.substr(0, 38)}, {}, small_help_frame});
    waits.insert(waits.end(), middle.begin(), middle.end());
    return waits;
}

std::vector<wait_step> input_type_waits() {
    const char *const labels[] = {"IT_ALFANUM ", "IT_ALFANUPP", "IT_ALFAB ", "IT_ALFABUPP", "IT_INTEGER",
                                  "IT_CODE",     "IT_FIXED1",   "IT_FIXED2", "IT_FIXED3",   "IT_REAL",
                                  "IT_DATE",     "IT_HOUR",     "IT_HEX",    "IT_LOGICAL"};
    std::vector<wait_step> waits;
    for (const char *label : labels) {
        wait_step w{{label}, {}, no_frame, {"\x1b[B"}, wait_step::cursor_at::last_text};
        if (waits.empty())
            w.shown = {"Qui di seguito un esempio con i possibili tipi di input ammessi",
                       "--Nome--      --Descrizione input--", label};
        waits.push_back(w);
    }
    waits.back().keys = {"s", "\x1b[B"};  // a logical field is left with a value only
    waits.push_back({{"IT_LOGICAL"}, {}, no_frame, {"\r"}, wait_step::cursor_at::hidden});
    return waits;
}

// The dialogues: each box over its explanation, then the answer and the
// prompt in the explanation's window (68 x 5): a button chosen, a name typed,
// a customer found by its first letters in the browser of a thousand.
std::vector<wait_step> dialogue_waits() {
    const frame explanation = text_frame(68, 5);
    return {
        {{"Tvx_alert mostra un messaggio in una finestra centrata", "Ti piace?", "Si    No    Forse"},
         {},
         text_frame(60, 5)},
        {{"Hai scelto : Si", to_go_on}, {"Ti piace?"}, explanation},
        {{"Tvx_ask chiede un valore sotto una domanda", "Come ti chiami?", "OK    Annulla"},
         {},
         text_frame(22, 5),
         {"Anna", "\r"}},
        {{"Piacere, Anna!", to_go_on}, {"Come ti chiami?"}, explanation},
        // The browser's right side is its scroll bar: its frame is not asked.
        // A terminal of 20 rows follows the browser and shows the end of the
        // explanation above it: the keys.
        {{"le lettere cercano un nome. Invio sceglie, Esc esce.", "Cliente", "Amato Alberto",
          "Amato Giorgio"},
         {},
         no_frame,
         {"ros", "\r"}},
        {{"Hai scelto : Rossi Alberto, ", to_go_on}, {"Amato Alberto"}, explanation},
    };
}

// The script of the walk, the same for every terminal size: made once.
const std::vector<item> &every_item() {
    static const std::vector<item> items{
        {'g', 'h', {{{help_0, "la rotella sposta la scelta.", any_key}, {}, help_frame}}},
        {'g',
         'i',
         {{{"Tavolux Management Tool", "Versione :", "Scheda video :", "Domande e proposte:"},
           {},
           text_frame(48, 18)}}},
        {'g',
         'r',
         {text_window("Tavolux e' distribuito liberamente; chi lo usa nei propri programmi", 70, 17)}},
        {'w',
         'n',
         {text_window("La parte principale del programma Tavolux e' costituita dalla fun-", 70, 9)}},
        {'w', 'a', effect_waits("aprire una Window.")},
        {'w', 'c', effect_waits("chiudere una Window.")},
        {'w', 'm',
         prompt_section("Tavolux consente di muovere una finestra lungo lo schermo.",
                        "di Tvx_move va prima in orizzontale oppure prima in verticale.", text_frame(66, 8),
                        // The prompt (columns 7 to 35) and the help window
                        // moved to columns 40 to 79 need 73 columns.
                        {{{help_0.substr(0, 30), to_go_on},
                          {},
                          small_help_frame,
                          {"\r"},
                          wait_step::cursor_at::any,
                          true}})},
        {'w', 's',
         prompt_section("Tavolux consente lo scrolling del testo all'interno delle finestre.",
                        "tutte e quattro le direzioni: su, giu', a sinistra e a destra.", text_frame(68, 6))},
        {'w', 'v',
         prompt_section("E' possibile cambiare la regione di testo visibile quando la fine-",
                        "stra e' piu' grande della sua parte visibile, con Tvx_view.", text_frame(68, 6),
                        {{{help_4.substr(10, 38)}, {press_a_key}, small_help_frame},
                         {{help_0.substr(10, 38)}, {press_a_key}, small_help_frame},
                         {{help_4.substr(0, 38)}, {press_a_key}, small_help_frame},
                         {{press_a_key, help_4.substr(0, 38)}, {}, small_help_frame}})},
        {'w', 'z',
         prompt_section("E' possibile modificare dinamicamente le dimensioni di una window.",
                        "graduale, su uno o piu' lati: alto, basso, sinistra, destra.", text_frame(68, 6),
                        // The whole help window covers the section's prompt
                        // and asks for a key itself.
                        {{{help_0, any_key}, {}, help_frame}})},
        {'i',
         'n',
         {text_window("Sotto la voce Input Controllato rientrano un insieme di funzioni che", 70, 5)}},
        {'i', 't', input_type_waits()},
        {'i',
         's',
         {{{"Un esempio della funzione Tvx_select che consente di selezionare",
            "Scegliendo \"Fine delle risate\" si torna al menu.", "la Stampatrice"},
           {},
           text_frame(66, 10),
           {"f"}},
          {{"Fine delle risate"}, {"la Stampatrice"}, no_frame},
          {{"Hai scelto : Fine delle risate", to_go_on}, {}, text_frame(66, 10)}}},
        {'m', 'n', {text_window("Un gruppo di funzioni all'interno di Tavolux riguarda la gestione", 70, 8)}},
        {'m',
         'd',
         {text_window("E' possibile agganciare un'insieme di descrizioni aggiuntive al menu", 70, 8)}},
        {'m',
         'a',
         {text_window("E' possibile, durante il funzionamento del programma, abilitare e", 70, 11)}},
        {'m', 'l', {text_window("Come si puo' osservare dal menu di questo esempio, non tutti i", 70, 11)}},
        {'v', 'n', {text_window("Esistono un insieme di funzioni di supporto in Tavolux che", 60, 7)}},
        {'v', 'i', {text_window("Con queste funzioni e' possibile avere a run-time le seguenti", 65, 14)}},
        {'v', 'v', {text_window("Tutte le funzioni che comportano movimento (open, move, size,", 65, 13)}},
        {'v', 's', {text_window("Esistono due funzioni in Tavolux che consentono la generazione", 65, 11)}},
        {'v', 'c', {text_window("Per quanto riguarda la manipolazione del cursore nell'ambito", 60, 8)}},
        {'v', 'o', {text_window("Una funzione in Tavolux consente la modifica di una serie", 60, 11)}},
        {'v', 'a', {text_window("E' possibile una gestione completa degli attributi video e", 60, 13)}},
        {'v', 'd', dialogue_waits()},
    };
    return items;
}

class TourWalk : public DemoDriver, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    int cols = GetParam().first, rows = GetParam().second;

    void SetUp() override {
        term.resize(cols, rows);  // before start: the size the tour starts in
        // What is asked here is what the screen shows at each wait, not how
        // long the effects take: the tour runs on a quick clock.
        ASSERT_TRUE(term.start(TVXTOUR_PATH, {}, preloading(TVX_QUICK_CLOCK)));
    }

    bool text_rows_shown(const frame &f) const {
        const auto sides_from = [&](int c, int r) {
            for (int i = 0; i < f.rows - 2; ++i)
                if (!glyph_at(term, c, r + i, f.side) || !glyph_at(term, c + f.cols - 1, r + i, f.side))
                    return false;
            return true;
        };
        // Wider than the terminal: its top and bottom edges across the whole
        // terminal, the text rows between them.
        const char32_t edge = f.side == U'║' ? U'═' : U'─';
        const auto edges_at = [&](int r) {
            for (const int row : {r - 1, r + f.rows - 2})
                if (!glyph_at(term, 0, row, edge) || !glyph_at(term, cols - 1, row, edge)) return false;
            return true;
        };
        for (int r = 0; r + f.rows - 2 <= rows - 1; ++r) {  // above the message line
            if (f.cols > cols && r > 0 && edges_at(r)) return true;
            for (int c = 0; c + f.cols <= cols; ++c)
                if (sides_from(c, r)) return true;
        }
        return false;
    }
    int row_of(const std::string &text) const {
        for (int r = 0; r < rows; ++r)
            if (term.row_text(r).find(text) != std::string::npos) return r;
        return -1;
    }
    bool on_terminal(const std::string &text) const { return row_of(text) >= 0; }
    bool frame_closed_on_last_row() const {
        for (int c = 0; c < cols; ++c)
            if (glyph_at(term, c, rows - 2, U'║') && glyph_at(term, c, rows - 1, U'╝')) return true;
        return false;
    }
    bool cursor_as_asked(const wait_step &w) const {
        switch (w.cursor) {
            case wait_step::cursor_at::any: return true;
            case wait_step::cursor_at::hidden: return !term.cursor_visible();
            case wait_step::cursor_at::last_text: break;
        }
        return term.cursor_visible() && term.cursor().row == row_of(w.shown.back()) &&
               term.cursor().col < cols;
    }
    bool shows_step(const wait_step &w) const {
        for (const std::string &text : w.shown)
            if (!on_terminal(text)) return false;
        for (const std::string &text : w.absent)
            if (on_terminal(text)) return false;
        if (w.closes_on_last_row && !frame_closed_on_last_row()) return false;
        const bool whole_asked = w.whole.cols > 0 && (!w.whole_when_wide || cols == 80);
        return (!whole_asked || text_rows_shown(w.whole)) && cursor_as_asked(w);
    }
    // The terminal's rows, for a failure's message.
    std::string seen() const {
        std::string all;
        for (int r = 0; r < rows; ++r) all += term.row_text(r) + "\n";
        const VTermPos at = term.cursor();
        return all + "cursor (" + std::to_string(at.col) + ", " + std::to_string(at.row) + ")" +
               (term.cursor_visible() ? "" : " hidden") + "\n";
    }
    // At the bar: the menu's titles on the top row, the prompt on the last.
    bool at_the_bar() {
        return settle(
            [&] {
                return term.row_text(0).find("Generali") != std::string::npos &&
                       term.row_text(rows - 1).find(bar_prompt.substr(0, cols - 1)) != std::string::npos;
            },
            "the bar and its prompt");
    }
};

TEST_P(TourWalk, EveryItemToItsEndWithWhatItAsksToReadOnTheTerminal) {
    ASSERT_TRUE(at_the_bar()) << seen();
    for (const item &it : every_item()) {
        SCOPED_TRACE(std::string("ALT+") + it.title + " " + it.letter);
        press_char(it.title, VTERM_MOD_ALT);
        press_char(it.letter);
        press(VTERM_KEY_ENTER);
        for (std::size_t i = 0; i < it.waits.size(); ++i) {
            const wait_step &w = it.waits[i];
            SCOPED_TRACE("wait " + std::to_string(i) + ": " + (w.shown.empty() ? "" : w.shown.back()));
            ASSERT_TRUE(settle([&] { return shows_step(w); }, "what the tour asks to read")) << seen();
            for (const std::string &keys : w.keys) term.send(keys);
        }
        ASSERT_TRUE(at_the_bar()) << seen();
    }
    press_char('g', VTERM_MOD_ALT);
    press_char('u');
    press(VTERM_KEY_ENTER);
    const auto status = term.wait_exit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

std::string size_name(const ::testing::TestParamInfo<std::pair<int, int>> &info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}
INSTANTIATE_TEST_SUITE_P(SmallTerminals, TourWalk, ::testing::Values(std::pair{80, 24}, std::pair{70, 20}),
                         size_name);
// The same walk where the whole screen shows, as a check of the script itself.
INSTANTIATE_TEST_SUITE_P(WholeScreen, TourWalk, ::testing::Values(std::pair{80, 25}), size_name);

}  // namespace
