// Key scripts: what to type, how long to wait, when to take a picture. One
// notation for tvxshot, which types them into a terminal, and for the
// headless device (tvx_headless_script, tvx_headless_run), which queues
// their keys; also in tvxshot --help:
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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/pc_keys.h"

struct tvx_script_step {
    enum kind_t : uint8_t { type, key, wait, frames, shot } kind = type;
    std::u32string chars;  // type: the characters; key: one character, or none for a named key
    tvx_named_key named = tvx_named_key::esc;  // key without chars
    uint8_t mods = 0;                          // key: tvx_mod_ bits
    int amount = 0;                            // wait: milliseconds; frames: how many
    std::string path;                          // shot
};

// The steps of a script, or nullopt with error saying which word is wrong.
// May throw std::bad_alloc.
std::optional<std::vector<tvx_script_step>> tvx_parse_script(std::string_view script, std::string &error);

// The characters of UTF-8 text, or nullopt when it is not UTF-8.
std::optional<std::u32string> tvx_utf8_decode(std::string_view text);

// A script as the headless device types it: the codes of its keys, cut at
// its points (shot: words). Part i's codes come before point i; a script
// without points is one part without a point.
struct tvx_script_part {
    std::vector<uint8_t> codes;
    std::string point;  // the shot: word's path; empty for the last part
    bool has_point = false;
};

// The parts of a script, or nullopt with error saying which word is wrong
// (a key the PC has no code for included). May throw std::bad_alloc.
std::optional<std::vector<tvx_script_part>> tvx_script_parts(std::string_view script, std::string &error);
