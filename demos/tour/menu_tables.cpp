// The tour's menu: five titles with their items, and one description per
// item for the message line. Empty strings fill the slots without an item.
#include <iterator>

#include "tour.h"

// Per title: the title, then its eight item slots.
// clang-format off
const char *const tour_menu_items[] = {
    "Generali", "Help", "Informazioni", "Registrazione", "Uscita", "", "", "", "",
    "Window",   "Note", "Apertura", "Chiusura", "Movimento", "Scrolling", "Viewing", "siZeing", "",
    "Input",    "Note", "Tipi", "Select", "", "", "", "", "",
    "Menu",     "Note", "Descrizioni", "Abilitazione", "Lunghezza", "", "", "", "",
    "Varie",    "Note", "Interrogazioni", "Velocita'", "Suoni", "Cursore", "Opzioni", "Attributi", "Dialoghi",
};
// clang-format on
static_assert(std::size(tour_menu_items) == tour_menu_titles * (tour_menu_item_slots + 1));

// Per title: the descriptions of its eight item slots.
// clang-format off
const char *const tour_menu_descriptions[] = {
    // Generali
    "Aiuto generale", "Informazioni su Tavolux", "Come registrarsi a Tavolux",
    "Uscita dal demo e ritorno al Dos", "", "", "", "",
    // Window
    "Informazioni sulla gestione delle Window", "Modi possibili di apertura",
    "Modi possibili di chiusura", "Tipi di movimento delle finestre",
    "Scorrimento del testo all'interno delle finestre", "Modifica del punto di vista",
    "Modifica delle dimensioni", "",
    // Input
    "Informazioni sull'input controllato", "Tipi di input possibili",
    "Selezione di elementi da una lista", "", "", "", "", "",
    // Menu
    "Informazioni sulla gestione dei menu pull-down", "Descrizioni aggiuntive",
    "Abilitazione e disabilitzione di elementi", "Lunghezza sub-menu", "", "", "", "",
    // Varie
    "Informazioni sulle funzioni ausiliarie", "Funzioni di interrogazione",
    "Tipi di velocita' possibili", "Gestione dei suoni", "Gestione del cursore",
    "Opzioni modificabili", "Attributi Video", "Finestre di dialogo e consultazione di archivi",
};
// clang-format on
static_assert(std::size(tour_menu_descriptions) == tour_menu_titles * tour_menu_item_slots);
