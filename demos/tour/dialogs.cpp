// The dialogues: a message box, an input box and a browser of a thousand
// customers, one after the other, each under a window that explains it and
// then tells what the person answered.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tour.h"

namespace {

constexpr uint8_t text_attr = 0x1E, answer_attr = 0x1B;

// The explanation windows sit at the top of the screen, so that the boxes
// centred below them and the browser leave their text in sight.
constexpr int16_t explanation_width = 68, explanation_height = 5, explanation_row = 2;
constexpr int16_t answer_row = 3, prompt_row = 4;

constexpr tour_section explanation(const char *title, std::span<const char *const> text) {
    return {explanation_width, explanation_height, 0x12, text_attr, title, FADEHORIZ,
            POS_CENTER,        explanation_row,    text};
}

// The boxes in grey with cyan buttons, opened and closed with the effect of
// the tour's own windows.
void dialog_look() { Tvx_dialog_setup(FRAME_DOUBLE, 0x70, 0x70, 0x30, 0x1F, 0x34, 0x1E, FADEHORIZ); }

// Writes what came of a dialogue on the answer row, waits on the prompt and
// closes the section.
void answer_then_close(const tour_section &s, int16_t w, const char *label, const char *answer) {
    const auto at = static_cast<int16_t>(std::strlen(label));
    if (at > 0) Tvx_write(w, 0, answer_row, label, s.text_attr);
    Tvx_write(w, at, answer_row, answer, answer_attr);
    tour_prompt(s, w, prompt_row);
    tour_section_end(s, w);
}

// ---- the message box ------------------------------------------------------------------

constexpr const char *alert_text[] = {
    "Tvx_alert mostra un messaggio in una finestra centrata, con una fila",
    "di pulsanti: si sceglie con le frecce o il Tab e Invio, oppure con",
    "la lettera evidenziata di un pulsante; Esc sceglie l'ultimo.",
};
constexpr tour_section alerting = explanation("Finestra di messaggio", alert_text);
static_assert(tour_text_fits(alerting));

constexpr const char *alert_buttons = "Si|No|Forse";

// Label number n of a button spec, or "" past its last.
std::string_view button_label(std::string_view spec, int16_t n) {
    for (; n > 0 && !spec.empty(); --n) {
        const auto bar = spec.find('|');
        spec = bar == std::string_view::npos ? std::string_view() : spec.substr(bar + 1);
    }
    return spec.substr(0, spec.find('|'));
}

void message_box() {
    const int16_t w = tour_section_begin(alerting);
    const int16_t r = Tvx_alert("Messaggio",
                                "Questa e' una finestra di messaggio: il testo va a capo da solo tra "
                                "una parola e l'altra. Ti piace?",
                                alert_buttons, 0);
    const std::string label(r >= 0 ? button_label(alert_buttons, r) : "nessun pulsante");
    answer_then_close(alerting, w, "Hai scelto : ", label.c_str());
}

// ---- the input box --------------------------------------------------------------------

constexpr const char *ask_text[] = {
    "Tvx_ask chiede un valore sotto una domanda, in un campo controllato",
    "come quelli di Tvx_input: Invio conferma ed Esc annulla; con la",
    "freccia giu' si passa ai pulsanti OK e Annulla.",
};
constexpr tour_section asking = explanation("Finestra di input", ask_text);
static_assert(tour_text_fits(asking));

constexpr int16_t name_len = 20;

void input_box() {
    const int16_t w = tour_section_begin(asking);
    char name[name_len + 1] = "";
    const int16_t r = Tvx_ask("Domanda", "Come ti chiami?", IT_ALFANUM, name_len, "", name, sizeof name);
    std::size_t end = std::strlen(name);
    while (end > 0 && name[end - 1] == ' ') --end;
    name[end] = '\0';
    char greeting[name_len + 2];
    std::snprintf(greeting, sizeof greeting, "%s!", end > 0 ? name : "chiunque tu sia");
    if (r == TVX_OK)
        answer_then_close(asking, w, "Piacere, ", greeting);
    else
        answer_then_close(asking, w, "", "Domanda annullata.");
}

// ---- the browser ----------------------------------------------------------------------

// A thousand customers made from 40 surnames and 25 first names, both in
// alphabetical order, so that the rows come sorted by name as the browser's
// search needs; each one's city and balance follow from its number.
constexpr const char *surnames[] = {
    "Amato",    "Barbieri", "Bassi",     "Benedetti", "Bernardi", "Bianchi",  "Bruno",      "Caruso",
    "Colombo",  "Conti",    "Costa",     "D'Angelo",  "De Luca",  "Esposito", "Fabbri",     "Ferrara",
    "Ferrari",  "Fontana",  "Galli",     "Gallo",     "Gatti",    "Giordano", "Greco",      "Leone",
    "Lombardi", "Mancini",  "Marchetti", "Mariani",   "Martini",  "Moretti",  "Pellegrini", "Ricci",
    "Rinaldi",  "Rizzo",    "Romano",    "Rossi",     "Russo",    "Santoro",  "Villa",      "Vitale",
};
constexpr const char *first_names[] = {
    "Alberto",  "Alessandra", "Andrea",  "Anna",    "Antonio",  "Carla",  "Chiara",  "Davide", "Elena",
    "Federico", "Francesca",  "Giorgio", "Giulia",  "Giuseppe", "Laura",  "Lorenzo", "Luca",   "Marco",
    "Maria",    "Matteo",     "Paola",   "Roberto", "Sara",     "Silvia", "Stefano",
};
constexpr const char *cities[] = {
    "Ancona",  "Bari",   "Bergamo", "Bologna", "Brescia", "Cagliari", "Catania",
    "Firenze", "Genova", "Milano",  "Napoli",  "Palermo", "Perugia",  "Pescara",
    "Roma",    "Torino", "Trento",  "Trieste", "Venezia", "Verona",
};
constexpr int32_t customer_count = static_cast<int32_t>(std::size(surnames) * std::size(first_names));
static_assert(customer_count == 1000);

constexpr int16_t name_width = 22, city_width = 10, balance_width = 12;
constexpr TVX_BROWSE_COLUMN customer_columns[] = {
    {"Cliente", name_width, TVX_BROWSE_READ_ONLY},
    {"Citta'", city_width, TVX_BROWSE_READ_ONLY},
    {"       Saldo", balance_width, TVX_BROWSE_READ_ONLY},
};
enum customer_column : int16_t { name_column, city_column, balance_column };

constexpr const char *surname_of(int32_t i) {
    return surnames[static_cast<std::size_t>(i) / std::size(first_names)];
}
constexpr const char *first_name_of(int32_t i) {
    return first_names[static_cast<std::size_t>(i) % std::size(first_names)];
}

// Each one's city and balance from its number through an integer hash, so
// that neighbours in the list differ.
constexpr uint32_t mixed(int32_t i) {
    auto x = static_cast<uint32_t>(i) + 1;
    x = (x ^ (x >> 16)) * 0x45D9F3Bu;
    x = (x ^ (x >> 16)) * 0x45D9F3Bu;
    return x ^ (x >> 16);
}
constexpr const char *city_of(int32_t i) { return cities[mixed(i) % std::size(cities)]; }
// In cents, from -3.000,00 to 11.999,99.
constexpr int32_t balance_of(int32_t i) { return static_cast<int32_t>((mixed(i) >> 5) % 1500000) - 300000; }

// The customer's name as the browser shows it: "Surname First name".
struct name_text {
    std::array<char, name_width + 1> text{};
};
constexpr name_text name_of(int32_t i) {
    name_text n;
    std::size_t at = 0;
    for (std::string_view part :
         {std::string_view(surname_of(i)), std::string_view(" "), std::string_view(first_name_of(i))})
        for (char c : part)
            if (at < name_width) n.text[at++] = c;
    return n;
}

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool before(const name_text &a, const name_text &b) {
    for (std::size_t i = 0; i < a.text.size(); ++i)
        if (lower(a.text[i]) != lower(b.text[i])) return lower(a.text[i]) < lower(b.text[i]);
    return false;
}
constexpr bool names_sorted_and_whole() {
    for (int32_t i = 0; i < customer_count; ++i) {
        const std::size_t whole =
            std::string_view(surname_of(i)).size() + 1 + std::string_view(first_name_of(i)).size();
        if (whole > name_width) return false;
        if (i > 0 && !before(name_of(i - 1), name_of(i))) return false;
    }
    return true;
}
static_assert(names_sorted_and_whole(), "the search needs the names in order, and whole");

// The balance in euro as an Italian writes it, with a point between the
// thousands and a decimal comma: "-1.234,56".
void balance_text(int32_t cents, char *out, int16_t size) {
    const int32_t magnitude = cents < 0 ? -cents : cents, whole = magnitude / 100, rest = magnitude % 100;
    char amount[24];
    const char *sign = cents < 0 ? "-" : "";
    if (whole >= 1000)
        std::snprintf(amount, sizeof amount, "%s%d.%03d,%02d", sign, static_cast<int>(whole / 1000),
                      static_cast<int>(whole % 1000), static_cast<int>(rest));
    else
        std::snprintf(amount, sizeof amount, "%s%d,%02d", sign, static_cast<int>(whole),
                      static_cast<int>(rest));
    std::snprintf(out, static_cast<std::size_t>(size), "%*s", balance_width, amount);
}

void customer_cell(void *, int32_t row, int16_t col, char *out, int16_t size) {
    switch (col) {
        case name_column:
            std::snprintf(out, static_cast<std::size_t>(size), "%s", name_of(row).text.data());
            break;
        case city_column: std::snprintf(out, static_cast<std::size_t>(size), "%s", city_of(row)); break;
        default: balance_text(balance_of(row), out, size); break;
    }
}

constexpr const char *browse_text[] = {
    "Tvx_browse consulta un archivio: il programma tiene i dati e li da'",
    "cella per cella. Qui 1000 clienti: frecce, PgUp, PgDn, Home, End e",
    "la rotella; le lettere cercano un nome. Invio sceglie, Esc esce.",
};
constexpr tour_section browsing = explanation("Consultazione di un archivio", browse_text);
static_assert(tour_text_fits(browsing));

// The browser below the explanation: 12 rows of customers under their
// headings, its frame from row 9 to row 23, above the message line.
constexpr int16_t browser_row = 9, browser_rows = 12;

constexpr TVX_BROWSE_DESC customers = {
    .title = "Clienti",
    .col = POS_CENTER,
    .row = browser_row,
    .rows = browser_rows,
    .columns = static_cast<int16_t>(std::size(customer_columns)),
    .column = customer_columns,
    .row_count = customer_count,
    .initial = 0,
    .row_text = customer_cell,
    .accept = nullptr,  // nothing is edited: Enter chooses the row
    .ctx = nullptr,
    .search_column = name_column,
    .edit_key = 0,
    .frame = FRAME_DOUBLE,
    .frame_attr = 0x13,
    .text_attr = 0x1F,
    .head_attr = 0x1E,
    .hi_attr = 0x70,
    .cell_attr = 0x70,
    .effect = FADEHORIZ,
};

void browser() {
    const int16_t w = tour_section_begin(browsing);
    const int32_t r = Tvx_browse(&customers);
    if (r < 0 || r >= customer_count) {
        answer_then_close(browsing, w, "", "Nessun cliente scelto.");
        return;
    }
    char chosen[name_width + city_width + 8];
    std::snprintf(chosen, sizeof chosen, "%s, %s", name_of(r).text.data(), city_of(r));
    answer_then_close(browsing, w, "Hai scelto : ", chosen);
}

}  // namespace

void tour_dialogs() {
    dialog_look();
    message_box();
    input_box();
    browser();
}
