// tvxshot's key scripts: what to type, how long to wait, when to take a
// picture. The notation (also in tvxshot --help):
//
//   "text"       types the characters between the quotes (\" and \\ inside)
//   x            one character typed as itself
//   Enter Tab Esc Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del F1..F12
//                a named key (any case)
//   Alt+W Ctrl+Left Shift+Tab Ctrl+Alt+Del
//                a key or character with modifiers
//   wait:200ms wait:2s
//                lets the program run that long
//   frames:3     lets the program draw 3 more pictures (synchronized updates)
//                and holds the screen at the third, for a shot: of a moment
//                inside an effect
//   shot:PATH    writes the screen now to PATH (the format from its name)
//
// Words are separated by blanks. Before each key tvxshot waits until the
// program waits for one.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct shot_step {
    enum kind_t : uint8_t { type, key, wait, frames, shot } kind = type;
    std::u32string chars;  // type: the characters; key: one character, or none for a named key
    VTermKey named = VTERM_KEY_NONE;
    VTermModifier mod = VTERM_MOD_NONE;
    int amount = 0;    // wait: milliseconds; frames: how many
    std::string path;  // shot
};

// The steps of a script, or nullopt with error saying which word is wrong.
std::optional<std::vector<shot_step>> shot_parse_script(std::string_view script, std::string &error);

// The characters of UTF-8 text, or nullopt when it is not UTF-8.
std::optional<std::u32string> shot_utf8_decode(std::string_view text);
