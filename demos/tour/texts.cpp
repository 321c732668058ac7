// The fixed texts of the tour: the help window and the text windows of the
// menu. One line per window row; every text ends with a blank line and the
// request for a key, and no line is wider than its window.
#include <iterator>
#include <string_view>

#include "tour.h"

namespace {

// True when a text has exactly `rows` lines, none wider than `width`, and
// ends with an empty or one-blank line followed by the request for a key.
constexpr bool well_formed(std::span<const char *const> lines, std::size_t width, std::size_t rows) {
    // The first test makes every index below rows valid. The second keeps rows - 2 from wrapping
    // round, as rows is unsigned.
    if (lines.size() != rows || rows < 2) return false;
    // The width is counted in bytes, which equals columns only while the texts stay plain ASCII.
    // That is why accents are written as apostrophes (e', piu'): an accented letter in UTF-8 would
    // count as two.
    for (std::string_view line : lines)
        if (line.size() > width) return false;
    const std::string_view spacer = lines[rows - 2];
    // The string_view makes this a comparison of characters; two bare const char pointers would be
    // compared by address.
    return (spacer.empty() || spacer == " ") && std::string_view(lines[rows - 1]) == tour_any_key;
}

// The first line is exactly 68 characters long, the full width of the window, so one more letter
// there stops the build.
constexpr const char *help[] = {
    "Questo dimostrativo consente di valutare e verificare le prestazioni",
    "della libreria Tavolux: le sue funzioni sono raggruppate per",
    "argomento sotto i titoli del menu in cima allo schermo.",
    "Il menu si usa con i quattro tasti cursore oppure con la lettera",
    "maiuscola di un nome: ALT con la lettera di un titolo apre il suo",
    "sottomenu, le frecce su e giu' spostano la voce evidenziata, le",
    "frecce a destra e a sinistra passano al sottomenu vicino e, dentro",
    "un sottomenu, la sola lettera maiuscola raggiunge una voce.",
    "RETURN sceglie la voce evidenziata, ESC annulla la scelta.",
    "Alla barra del menu il tasto F1 richiama questa finestra.",
    "Anche il mouse serve: un clic su un titolo, su una voce o su un",
    "elemento di una lista lo sceglie, la rotella sposta la scelta.",
    " ",
    tour_any_key,
};
// The size comes from the constants in tour.h, so adding or dropping a line means changing
// tour_help_height too. The scrolling, view and resizing sections use this window as their sample,
// and their amounts and positions are chosen for 68 x 14.
static_assert(well_formed(help, tour_help_width, tour_help_height));

// Blank lines inside the text are allowed: well_formed looks only at the last two lines for the
// spacer and the request for a key.
constexpr const char *registration[] = {
    "Tavolux e' distribuito liberamente; chi lo usa nei propri programmi",
    "e' pregato di registrarsi come utente. La registrazione e' gratuita",
    "e permette agli autori di sapere chi usa il toolkit e in che modo.",
    " ",
    "Per registrarsi basta aprire nel sistema di segnalazioni del",
    "progetto una segnalazione dal titolo \"Registrazione\" che riporti:",
    "  - il proprio nome, oppure quello della propria organizzazione;",
    "  - la versione di Tavolux in uso (la restituisce Tvx_version);",
    "  - il sistema e il terminale su cui girano i propri programmi;",
    "  - le parti del toolkit che si usano: finestre, input, liste, menu.",
    " ",
    "Gli utenti registrati sono avvisati delle nuove versioni e delle",
    "correzioni importanti; le loro richieste hanno la precedenza.",
    "Chi vuole contribuire propone le proprie modifiche nello stesso",
    "modo, con le prove che ne verificano il funzionamento.",
    " ",
    tour_any_key,
};
// 17 rows: framed, 19 rows, all of it above the message line of a terminal
// of 20 rows.
static_assert(well_formed(registration, 70, 17));

// The line ending in "restituendo" fills all 70 columns. The sample window named in the last
// sentence is the one in tour_help_slot, which the live sections open and change.
constexpr const char *window_notes[] = {
    "La parte principale del programma Tavolux e' costituita dalla fun-",
    "zioni di gestione delle finestre. Ogni finestra ha una cornice, un",
    "titolo, un testo virtuale che puo' essere piu' grande della parte",
    "visibile e un posto sullo schermo. Le finestre si aprono una sopra",
    "l'altra con diversi effetti, si chiudono in ordine inverso restituendo",
    "lo schermo com'era, e si possono muovere, scorrere e ridimensionare.",
    "Le voci di questo menu usano come esempio la finestra di Help.",
    " ",
    tour_any_key,
};
static_assert(well_formed(window_notes, 70, 9));

// The second and third lines are both exactly 70 characters long, so any rewording has to move the
// line breaks as well.
constexpr const char *input_notes[] = {
    "Sotto la voce Input Controllato rientrano un insieme di funzioni che",
    "leggono da tastiera dati di un tipo stabilito: ogni campo accetta solo",
    "i caratteri adatti al suo tipo e si lascia solo con un valore sensato.",
    " ",
    tour_any_key,
};
static_assert(well_formed(input_notes, 70, 5));

constexpr const char *menu_notes[] = {
    "Un gruppo di funzioni all'interno di Tavolux riguarda la gestione",
    "dei menu pull-down a due livelli: una barra orizzontale di titoli in",
    "cima allo schermo e, sotto ogni titolo, una finestra verticale con",
    "le sue voci. Il menu si descrive con una tabella di stringhe passata",
    "a Tvx_menu_define, si mostra con Tvx_menu_show e si usa con",
    "Tvx_menu_run, che restituisce il codice della voce scelta.",
    " ",
    tour_any_key,
};
static_assert(well_formed(menu_notes, 70, 8));

// The table described here is, for this program, tour_menu_descriptions: 5 x 7 phrases, one row
// for each title of the menu.
constexpr const char *descriptions_notes[] = {
    "E' possibile agganciare un'insieme di descrizioni aggiuntive al menu",
    "con la funzione Tvx_menu_descriptions: una tabella che contiene, per",
    "ogni voce, una frase di spiegazione piu' lunga del nome della voce.",
    "Mentre si sceglie, la descrizione della voce evidenziata compare",
    "sulla venticinquesima riga dello schermo, come accade nel menu di",
    "questo dimostrativo.",
    " ",
    tour_any_key,
};
static_assert(well_formed(descriptions_notes, 70, 8));

constexpr const char *enable_notes[] = {
    "E' possibile, durante il funzionamento del programma, abilitare e",
    "disabilitare le singole voci di un menu con la funzione",
    "Tvx_menu_enable, indicando il menu, il sottomenu, la voce e il nuovo",
    "stato. Una voce abilitata mostra alla sua sinistra un segno di",
    "abilitazione; una voce disabilitata non lo mostra e non puo' essere",
    "scelta: RETURN su di essa produce soltanto un segnale acustico.",
    "Il carattere del segno si cambia con l'opzione ENABLE_CHAR della",
    "funzione Tvx_option. Ogni Tvx_menu_show riabilita tutte le voci,",
    "cosi' anche questo dimostrativo parte con tutte le voci abilitate.",
    " ",
    tour_any_key,
};
static_assert(well_formed(enable_notes, 70, 11));

constexpr const char *length_notes[] = {
    "Come si puo' osservare dal menu di questo esempio, non tutti i",
    "sottomenu devono avere lo stesso numero di voci: ognuno finisce alla",
    "prima stringa vuota della tabella. La finestra di un sottomenu e'",
    "larga quanto la sua voce piu' lunga e alta quanto le sue voci, fino",
    "al numero massimo di righe fissato con Tvx_menu_define.",
    "Un sottomenu con piu' voci di quante ne stiano nella sua finestra",
    "scorre: scendendo oltre l'ultima riga visibile le voci salgono di",
    "una riga, e dopo l'ultima voce si torna alla prima.",
    "Qui Varie ha otto voci in sette righe e scorre; Input ne ha tre.",
    " ",
    tour_any_key,
};
static_assert(well_formed(length_notes, 70, 11));

constexpr const char *various_notes[] = {
    "Esistono un insieme di funzioni di supporto in Tavolux che",
    "non riguardano direttamente finestre, input e menu: le",
    "interrogazioni, la velocita' degli effetti, i suoni, il",
    "cursore, le opzioni e gli attributi video. L'ultima voce,",
    "Dialoghi, mostra le finestre di dialogo e il browser.",
    " ",
    tour_any_key,
};
static_assert(well_formed(various_notes, 60, 7));

// The forms given here are the ones the information window relies on: gg/mm/aa is 8 characters and
// hh:mm is 5, which with the terminating null fill the buffers of 9 and 6 in write_facts. Likewise
// version_text turns 131 into 1.31 by putting a point after the first digit.
constexpr const char *query_notes[] = {
    "Con queste funzioni e' possibile avere a run-time le seguenti",
    "informazioni:",
    "  - Tvx_version     la versione del toolkit (131 per la 1.31)",
    "  - Tvx_cpu         il processore presente",
    "  - Tvx_video       la scheda video",
    "  - Tvx_date        la data odierna, nella forma gg/mm/aa",
    "  - Tvx_time        l'ora corrente, nella forma hh:mm",
    "  - Tvx_position    il posto di una finestra sullo schermo",
    "  - Tvx_first_free  la prima finestra libera",
    "  - Tvx_kbhit       se un tasto attende di essere letto",
    "  - Tvx_banner      nome, versione e data del toolkit",
    "La finestra Informazioni del menu Generali ne mostra alcune.",
    " ",
    tour_any_key,
};
static_assert(well_formed(query_notes, 65, 14));

// The closing sentence repeats the speed chosen in tour_settings as plain prose, so the two have
// to be changed together.
constexpr const char *speed_notes[] = {
    "Tutte le funzioni che comportano movimento (open, move, size,",
    "close, scroll) si svolgono passo per passo, con una pausa dopo",
    "ogni passo. La durata della pausa si sceglie con Tvx_speed tra",
    "quattro velocita' possibili:",
    "  SLOW, FAST, VERYFAST, NOSYNC",
    "SLOW attende 110 millisecondi dopo ogni passo, FAST (quella",
    "iniziale) 55 e VERYFAST 13: queste tre si basano sull'orologio",
    "e danno quindi la stessa durata su qualsiasi macchina.",
    "NOSYNC non attende affatto: gli effetti vanno alla massima",
    "velocita' e la loro durata dipende dalla macchina.",
    "Questo dimostrativo usa la velocita' VERYFAST.",
    " ",
    tour_any_key,
};
static_assert(well_formed(speed_notes, 65, 13));

// The continuation lines are indented by 25 blanks to line up with the descriptions, which start
// at column 25 after the function names.
constexpr const char *sound_notes[] = {
    "Esistono due funzioni in Tavolux che consentono la generazione",
    "di suoni:",
    "  - Tvx_beep             il segnale di errore, una nota di",
    "                         1200 Hz per 120 millisecondi, che",
    "                         suona solo con BEEP_ON_ERROR attiva;",
    "  - Tvx_tone(freq, dur)  una nota di freq Hz per dur milli-",
    "                         secondi; ritorna quando e' finita.",
    "Su un terminale la nota diventa il campanello del terminale.",
    "Questo dimostrativo attiva il segnale di errore.",
    " ",
    tour_any_key,
};
static_assert(well_formed(sound_notes, 65, 11));

constexpr const char *cursor_notes[] = {
    "Per quanto riguarda la manipolazione del cursore nell'ambito",
    "di Tavolux sono disponibili quattro funzioni:",
    "  - Tvx_cursor_off        nasconde il cursore",
    "  - Tvx_cursor_on         lo mostra di nuovo",
    "  - Tvx_cursor_shape(n)   0: sottolineato, 1: pieno",
    "  - Tvx_cursor_pos(c, r)  lo porta in colonna c, riga r",
    " ",
    tour_any_key,
};
static_assert(well_formed(cursor_notes, 60, 8));

// With MOUSE=YES a click or a step of the wheel also ends the wait in these windows, since
// is_keystroke accepts both; the request on the last line mentions only a key.
constexpr const char *option_notes[] = {
    "Una funzione in Tavolux consente la modifica di una serie",
    "di opzioni: Tvx_option(\"CHIAVE=VALORE;CHIAVE=VALORE\").",
    "  BEEP_ON_ERROR  YES/NO: segnale acustico sugli errori",
    "  PAD_FIELD      YES/NO: risultati completati con spazi",
    "  DECIMAL_SEP    codice del separatore decimale",
    "  ENABLE_CHAR    codice del segno delle voci abilitate",
    "  LEFT_TITLE     codice del carattere prima del titolo",
    "  RIGHT_TITLE    codice del carattere dopo il titolo",
    "  MOUSE          YES/NO: clic e rotella del mouse",
    "Questo dimostrativo usa \"BEEP_ON_ERROR=YES;MOUSE=YES\".",
    " ",
    tour_any_key,
};
static_assert(well_formed(option_notes, 60, 12));

// As a worked case, the text attribute 0x1E used in the tour splits in the standard text-mode
// layout into FORE 6, HIL 1, BACK 1, BLI 0: bright brown, which shows as yellow, on blue.
constexpr const char *attribute_notes[] = {
    "E' possibile una gestione completa degli attributi video e",
    "dei colori: ogni carattere dello schermo ha un attributo che",
    "ne stabilisce il colore, quello dello sfondo, l'intensita'",
    "e il lampeggio. Due macro aiutano a comporre gli attributi:",
    "  attrib(FORE,HIL,BACK,BLI)",
    "    FORE colore (0-7), HIL alta intensita' (0-1),",
    "    BACK colore dello sfondo (0-7), BLI lampeggio (0-1)",
    "  reverse(ATTR)",
    "    scambia il colore del carattere con quello dello sfondo",
    "Colori: 0 nero, 1 blu, 2 verde, 3 ciano, 4 rosso,",
    "5 magenta, 6 marrone, 7 grigio.",
    " ",
    tour_any_key,
};
// The 13 rows are 11 of explanation, the spacer and the request for a key. A new line of
// explanation has to raise this number as well.
static_assert(well_formed(attribute_notes, 60, 13));

// Within a group the codes run on from a multiple of 256: 1280 to 1286 are 5 * 256 + 0 to 5 * 256
// + 6. The width in each entry must repeat the one given to well_formed for the same text; nothing
// compares the two, so a smaller number here would still build with lines too long for the window.
// The number of rows needs no entry, as the span carries it. The help text is absent because it
// has its own window in slot 0.
constexpr tour_text texts[] = {
    {258, "Registrazione all'uso di Tavolux", 70, registration},
    {512, "Gestione Window", 70, window_notes},
    {768, "Input Controllato", 70, input_notes},
    {1024, "Menu pull-down", 70, menu_notes},
    {1025, "Descrizioni aggiuntive", 70, descriptions_notes},
    {1026, "Abilitazione e disabilitazione", 70, enable_notes},
    {1027, "Lunghezza dei sub-menu", 70, length_notes},
    {1280, "Funzioni varie", 60, various_notes},
    {1281, "Funzioni di interrogazione", 65, query_notes},
    {1282, "Velocita' degli effetti", 65, speed_notes},
    {1283, "Gestione del suono", 65, sound_notes},
    {1284, "Gestione del cursore", 60, cursor_notes},
    {1285, "Gestione delle opzioni", 60, option_notes},
    {1286, "Attributi video", 60, attribute_notes},
};

}  // namespace

const tour_text *tour_find_text(int code) {
    // The loop variable has to be a reference: the address returned is that of the table entry,
    // which lasts for the whole run, while a copy would be gone on return. The first match wins,
    // so a duplicate code would hide the later entry. Code 1283 stops at the eleventh entry,
    // "Gestione del suono".
    for (const tour_text &t : texts)
        if (t.code == code) return &t;
    // An ordinary outcome and not an error, so callers must test for null before using the entry.
    // Code 259, for example, falls between 258 and 512 and matches nothing.
    return nullptr;
}

// The array converts to a span that takes its length, 14, from the array itself. Nothing is
// copied, and the span stays valid after the call because help has static storage.
std::span<const char *const> tour_help_text() { return help; }
