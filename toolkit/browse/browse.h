// The record browser (subsystem 8, this folder): rows of columns fetched
// from the program one cell at a time, in a window of their own, with a
// highlighted row, a scroll bar, a search by the first letters of a sorted
// column and editing of a cell in place (Tvx_browse).
//
// Calls the window manager (windows, scroll bars), the field editor and the
// screen layer. Nothing but this folder calls what this header declares; the
// toolkit's own tests reach the search.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/input.h"
#include "screen/text.h"
#include "window/window.h"

inline namespace tvx {
inline constexpr int tvx_browse_search_chars = 20;  // the longest search typed
}  // namespace tvx

// A cell as the search compares it: a letter as its capital.
inline int tvx_search_fold(char cell) { return tvx_cell_upper(static_cast<uint8_t>(cell)); }

/*
** The first of count rows whose key (compared without case, cell by cell
** otherwise) is not below prefix's, in rows sorted ascending by their keys;
** count when there is none. key(row, out) writes row's key into out (zero-
** ended cells) and is called about log2(count) times.
*/
template <typename Key>
int32_t tvx_first_not_below(int32_t count, std::string_view prefix, Key key) {
    const auto below = [&](int32_t row) {
        char text[tvx_longest_field + 1] = {};
        key(row, text);
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const int a = tvx_search_fold(text[i]);
            const int b = tvx_search_fold(prefix[i]);
            if (a != b) return a < b;
        }
        return false;
    };
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (below(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
