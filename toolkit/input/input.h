// Controlled input (subsystem 3, this folder): the rules of the fourteen
// input types (types.cpp) and the field editor that drives them in the
// topmost window, with its settings (editor.cpp).
//
// Calls the window manager and the screen layer. Nothing but this folder
// calls what this header declares (the public Tvx_input functions are in
// tavolux.h); the toolkit's own tests reach it for the type rules.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "window/window.h"

// ==== values ===========================================================================
// A value is held in its shown form while a field runs: where the stored form
// has "." the shown form has tvx_options.decimal_sep, where it has "," tvx_options.group_sep.

// The longest field: a field lies wholly inside a window's visible width.
inline namespace tvx {
inline constexpr int tvx_longest_field = tvx_screen_cols;
}  // namespace tvx

struct tvx_value {
    char text[tvx_longest_field + 1] = {};  // always zero-ended at n
    int n = 0;                              // characters in text
};

inline std::string_view tvx_chars(const tvx_value &v) { return {v.text, static_cast<std::size_t>(v.n)}; }

// Makes v hold s, cut to tvx_longest_field characters.
void tvx_set_value(tvx_value &v, std::string_view s);

// ==== the type table ======================================================================

// Groups of types, as bits, so that a key or a rule can name several.
enum : uint8_t {
    TVX_GROUP_TEXT = 1 << 0,     // IT_ALFANUM, IT_ALFAB, IT_ALFABUPP, IT_ALFANUPP
    TVX_GROUP_NUMERIC = 1 << 1,  // IT_INTEGER, IT_REAL, IT_HEX, IT_FIXED1..3
    TVX_GROUP_DATE = 1 << 2,     // dd/mm/yy
    TVX_GROUP_HOUR = 1 << 3,     // hh:mm
    TVX_GROUP_LOGICAL = 1 << 4,  // S or N
    TVX_GROUP_CODE = 1 << 5,     // exactly len digits
};
inline namespace tvx {
inline constexpr uint8_t TVX_GROUP_TEMPLATE = TVX_GROUP_DATE | TVX_GROUP_HOUR;
inline constexpr uint8_t TVX_GROUP_ANY = 0x3F;
}  // namespace tvx

// Classes of typed characters a type takes, as bits.
enum : uint8_t {
    TVX_TAKES_PRINTABLE = 1 << 0,  // every code 32..126 (and 128..254 with PC letters)
    TVX_TAKES_LETTER = 1 << 1,     // A..Z, a..z (and the Latin letters above 127 with PC letters)
    TVX_TAKES_BLANK = 1 << 2,      // code 32
    TVX_TAKES_DIGIT = 1 << 3,      // 0..9
    TVX_TAKES_HEX = 1 << 4,        // 0..9, A..F, a..f
    TVX_TAKES_SEPARATOR = 1 << 5,  // tvx_options.decimal_sep, whatever it is
    TVX_TAKES_SIGN = 1 << 6,       // + and -
};

// How a stored value is brought to the field length when blank filling is on.
enum class tvx_padding : uint8_t { none, after, before };

struct tvx_type_rule;
// The test on leaving a field; may normalise a valid value, leaves an invalid
// one as it was.
using tvx_check_fn = bool (*)(tvx_value &v, const tvx_type_rule &rule, int len);

struct tvx_type_rule {
    int16_t code;            // IT_ code
    uint8_t group;           // one TVX_GROUP_ bit
    uint8_t takes;           // TVX_TAKES_ bits
    bool upper;              // a taken lower-case letter turns upper-case
    uint8_t length;          // the length the type imposes; 0: the caller's
    uint8_t decimals;        // fixed point: decimals d, the field needs d + 2
    std::string_view empty;  // empty form, written with "." (IT_CODE: none, zeros)
    bool right;              // the final value is shown right-aligned
    tvx_padding padding;     // blank filling of the stored value
    bool decimal_form;       // shown and stored forms differ by the separators
    tvx_check_fn check;      // null: always valid
};

// The rule of an IT_ code, or null for a code that is no type.
const tvx_type_rule *tvx_find_type(int16_t type);

// The field length of a type: the imposed one, else the caller's len.
int tvx_field_length(const tvx_type_rule &rule, int len);

// The shortest field a type accepts: d + 2 for fixed point, else 1.
int tvx_shortest_field(const tvx_type_rule &rule);

// ==== the rules =============================================================================

struct tvx_prepared {
    tvx_value value;  // shown form
    int cursor;       // where editing starts, 0..len - 1
};

// The value a field of type and length len starts from, made from the
// caller's initial value (stored form), for editing or for showing only.
// Empty for an unknown type, a null initial, a len outside
// 1..tvx_longest_field, or an initial value that breaks its type's fixed form.
std::optional<tvx_prepared> tvx_prepare_value(int16_t type, const char *initial, int len, bool editing);

// The program's initial value (in its encoding) as the cells a field of len
// starts from: at most len of them, and while editing cut further at the end
// to what a result buffer of room bytes and a zero takes. Null for null.
const char *tvx_initial_cells(const char *initial, int len, bool editing, std::size_t room,
                              char (&cells)[tvx_longest_field + 1]);

// The character a typed code 0..255 places in a field of type (converted),
// or -1 when the type refuses it.
int tvx_accept_char(int16_t type, int ch);

// The test on leaving; true when valid (v may come back normalised).
bool tvx_check_value(int16_t type, tvx_value &v, int len);

// Normalises a number after a successful test; other types are untouched.
void tvx_finish_value(int16_t type, tvx_value &v, int len);

// Writes v in stored form into buffer, which holds len + 1 bytes.
void tvx_store_value(int16_t type, const tvx_value &v, int len, char *buffer);

// The bytes v takes in the program's encoding once stored (without blank
// filling).
std::size_t tvx_stored_bytes(int16_t type, const tvx_value &v);

// True when no digit (0..9, A..F, a..f) of s is other than "0".
bool tvx_is_zero(std::string_view s);

// True when s has no character other than the blank.
bool tvx_is_blank(std::string_view s);

// The separator conversions, over the whole of s.
void tvx_to_shown(std::span<char> s);
void tvx_to_stored(std::span<char> s);

// ==== the editor ===============================================================================

// Writes the final value v of a field of type into the window tvx_wm.top over len
// cells in the show attribute: numbers right-aligned, everything else
// left-aligned, blanks in the rest. x and y are the field's place as
// Tvx_input takes it: a virtual column and row, or position codes reckoned for
// a run of len cells.
void tvx_show_value(int16_t type, int16_t x, int16_t y, int len, const tvx_value &v);

// ==== settings (editor.cpp) ===================================================================
// Toolkit-wide, kept from one field to the next (their record is in the
// context); start-up does not touch them.
using tvx_field_settings = tvx_input_settings;

// The settings in force, and a way to put some in force: a dialogue that runs
// fields of its own with its own look gives the program's settings back after.
tvx_field_settings tvx_field_settings_now();
void tvx_use_field_settings(const tvx_field_settings &s);

// The settings a dialogue's own fields run with: edited and shown in attr,
// left with Enter, Esc and the moving keys, in editing mode; Esc cancels
// whatever the value holds, so a value that fails its test never keeps the
// person in the field.
inline tvx_field_settings tvx_dialogue_field(uint8_t attr) {
    tvx_field_settings s;
    s.edit_attr = attr;
    s.show_attr = attr;
    s.exit_keys = EXIT_MOVE;
    s.esc_leaves = true;
    return s;
}
