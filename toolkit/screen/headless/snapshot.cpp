// Snapshots and pictures of the headless screen: the text form a test stores
// and compares, the report of what differs, and the ANSI, SVG and HTML
// exports (tavolux_headless.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "headless.h"
#include "screen/cp437.h"
#include "screen/picture/picture.h"
#include "screen/screen.h"
#include "tavolux_headless.h"

namespace {

using screen_cells = std::array<uint16_t, tvx_screen_cells>;

// What a snapshot holds: every cell and the cursor.
struct snapshot {
    // Held row by row, 80 cells to a row: the character is in the low byte of a cell and the
    // attribute in the high byte.
    screen_cells cells{};
    tvx_cursor_state cursor{};
};

constexpr char heading[] = "tavolux screen 80x25";
constexpr char attributes_heading[] = "attributes";
// Limits only the cells listed one by one; the total in the report still counts the rest.
constexpr int most_cells_reported = 40;

// The last text and report handed out; they last until the next call.
tvx_snapshot_texts &handed_out() {
    std::optional<tvx_snapshot_texts> &texts = tvx_the_context.lasting.snapshot;
    if (!texts) texts.emplace();
    return *texts;
}
std::string &last_text() { return handed_out().text; }
std::string &last_report() { return handed_out().report; }

// ==== glyphs ======================================================================

// The glyph of a code in a snapshot: as the terminal shows it, except that
// 0 and 255, which show as blanks there, get glyphs of their own so that
// every code reads back as itself.
char32_t snapshot_glyph(uint8_t code) {
    if (code == 0) return U'\u2400';
    if (code == 255) return U'\u00A0';
    return tvx_cp437_glyph(code);
}

struct glyph_code {
    char32_t glyph;
    uint8_t code;
};

// Every snapshot glyph with its code, sorted by glyph, for reading back.
const std::array<glyph_code, 256> &glyph_codes() {
    // Built on the first call and shared by all later ones, so the reference handed out stays good
    // for the whole run.
    static const std::array<glyph_code, 256> table = [] {
        std::array<glyph_code, 256> t{};
        for (int code = 0; code < 256; ++code)
            t[code] = {snapshot_glyph(static_cast<uint8_t>(code)), static_cast<uint8_t>(code)};
        // The order by glyph is what the binary search in code_of_glyph needs. It also relies on
        // all 256 glyphs being different: of two codes with the same glyph, only one could be
        // found again.
        std::sort(t.begin(), t.end(), [](glyph_code a, glyph_code b) { return a.glyph < b.glyph; });
        return t;
    }();
    return table;
}

std::optional<uint8_t> code_of_glyph(char32_t glyph) {
    const auto &t = glyph_codes();
    // The search stops at the first entry not below the glyph, which may be a larger one or the
    // end of the table. Hence both tests below before the code is believed.
    const auto it =
        std::lower_bound(t.begin(), t.end(), glyph, [](glyph_code e, char32_t g) { return e.glyph < g; });
    if (it == t.end() || it->glyph != glyph) return std::nullopt;
    return it->code;
}

// Four bytes hold the longest UTF-8 sequence; the encoder's return value is the number of bytes to
// append, as buf has no closing null.
void put_glyph(std::string &out, uint8_t code) {
    char buf[4];
    out.append(buf, tvx_utf8_encode(snapshot_glyph(code), buf));
}

// ==== the text form ===================================================================

constexpr char colour_names[16][14] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "grey",
    "dark-grey", "light-blue", "light-green", "light-cyan", "light-red", "light-magenta", "yellow", "white",
};

// The low four bits choose the foreground, the next three the background, and the top bit is
// blink: 0x9E gives "9e yellow on blue blink". The two hex digits must stay in front, since
// read_attribute_run takes the value from them and ignores the words.
std::string attribute_words(uint8_t attr) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02x %s on %s%s", attr, colour_names[attr & 0x0F],
                  colour_names[(attr >> 4) & 0x07], attr & 0x80 ? " blink" : "");
    return buf;
}

// Serves the snapshot's last line and the report alike. read_cursor scans this same layout after
// the word "cursor", so the two formats must change together.
std::string cursor_words(const tvx_cursor_state &c) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d,%d %s lines %d-%d", c.col, c.row, c.visible ? "visible" : "hidden",
                  c.first_line, c.last_line);
    return buf;
}

uint16_t cell_at(const screen_cells &cells, int col, int row) { return cells[row * tvx_screen_cols + col]; }

// Writes the lines in the order in which read_snapshot demands them: heading, glyph rows,
// attribute heading, attribute runs, cursor.
std::string text_of(const snapshot &s) {
    std::string out(heading);
    out += '\n';
    char label[16];
    for (int row = 0; row < tvx_screen_rows; ++row) {
        std::snprintf(label, sizeof label, "%02d|", row);
        out += label;
        for (int col = 0; col < tvx_screen_cols; ++col)
            put_glyph(out, tvx_cell_char(cell_at(s.cells, col, row)));
        out += "|\n";
    }
    out += attributes_heading;
    out += '\n';
    for (int row = 0; row < tvx_screen_rows; ++row)
        for (int col = 0; col < tvx_screen_cols;) {
            // Neighbouring cells with one attribute share a line, and a run stops at the end of
            // its row. A row wholly in 0x07 becomes "00 00-79 07 grey on black".
            const uint8_t attr = tvx_cell_attr(cell_at(s.cells, col, row));
            int end = col + 1;
            while (end < tvx_screen_cols && tvx_cell_attr(cell_at(s.cells, end, row)) == attr) ++end;
            char run[48];
            // end is one past the run, while the text names the last column that belongs to it.
            std::snprintf(run, sizeof run, "%02d %02d-%02d ", row, col, end - 1);
            out += run + attribute_words(attr) + '\n';
            col = end;
        }
    out += "cursor " + cursor_words(s.cursor) + '\n';
    return out;
}

// Copies cells and cursor, so that text, comparison and picture work on one fixed state of the
// screen.
snapshot screen_now() {
    snapshot s;
    const auto shadow = tvx_shadow();
    std::copy(shadow.begin(), shadow.end(), s.cells.begin());
    s.cursor = tvx_cursor();
    return s;
}

// ==== reading a snapshot back ===============================================================

std::string_view take_line(std::string_view &text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The case without a newline needs its own branch: npos + 1 wraps to 0, which would remove
    // nothing and hand out the same line again. Once the text is used up, every further call
    // answers an empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// A glyph row "RR|<80 glyphs>|" into the characters of its cells.
bool read_glyph_row(std::string_view line, int row, screen_cells &cells) {
    char label[16];
    std::snprintf(label, sizeof label, "%02d|", row);
    if (!line.starts_with(label)) return false;
    // Two digits and the bar, the length of the label just matched.
    line.remove_prefix(3);
    for (int col = 0; col < tvx_screen_cols; ++col) {
        const auto glyph = tvx_utf8_take(line);
        const auto code = glyph ? code_of_glyph(*glyph) : std::nullopt;
        if (!code) return false;
        // Stores the character with attribute 0, wiping the high byte. The glyph rows must
        // therefore be read before the attribute runs, which fill that byte in.
        cells[row * tvx_screen_cols + col] = *code;
    }
    // After 80 glyphs just the closing bar may be left, so a row that is too long fails here, as
    // does one without its bar.
    return line == "|";
}

// An attribute run "RR CC-CC HH ..." (the words after the hex are for people).
bool read_attribute_run(std::string_view line, screen_cells &cells,
                        std::array<bool, tvx_screen_cells> &seen) {
    int row, from, to;
    unsigned attr;
    // sscanf needs a closing null, which a view into the middle of the text does not have.
    const std::string copy(line);
    if (std::sscanf(copy.c_str(), "%2d %2d-%2d %2x", &row, &from, &to, &attr) != 4) return false;
    // Must come before the loop, which uses row and columns as an index into cells and seen.
    if (row < 0 || row >= tvx_screen_rows || from < 0 || to < from || to >= tvx_screen_cols || attr > 0xFF)
        return false;
    for (int col = from; col <= to; ++col) {
        const int i = row * tvx_screen_cols + col;
        // Keeps the character and replaces the attribute: 0x0041 with attribute 0x1F becomes
        // 0x1F41.
        cells[i] = static_cast<uint16_t>((cells[i] & 0xFF) | attr << 8);
        seen[i] = true;
    }
    return true;
}

bool read_cursor(std::string_view line, tvx_cursor_state &cursor) {
    const std::string copy(line);
    // Seven characters, the length of "visible", and the closing null; the %7s below keeps to
    // that.
    char visibility[8] = {};
    int col, row, first, last;
    if (std::sscanf(copy.c_str(), "cursor %d,%d %7s lines %d-%d", &col, &row, visibility, &first, &last) != 5)
        return false;
    const std::string_view v = visibility;
    if (v != "visible" && v != "hidden") return false;
    // The position is taken without a range check, as it is only compared and printed, not used as
    // an index.
    cursor = {col, row, v == "visible", first, last};
    return true;
}

/*
** Reads the text form back into cells and cursor. Every glyph row, an
** attribute for every cell and the cursor line must be there; on a fault
** the answer is the number of the line that is wrong (from 1), else 0.
*/
int read_snapshot(std::string_view text, snapshot &out) {
    int line_no = 1;
    // A file whose lines end in CR LF already fails here, since take_line cuts at the LF and
    // leaves the CR on the line.
    if (take_line(text) != heading) return line_no;
    for (int row = 0; row < tvx_screen_rows; ++row)
        if (++line_no, !read_glyph_row(take_line(text), row, out.cells)) return line_no;
    if (++line_no, take_line(text) != attributes_heading) return line_no;
    std::array<bool, tvx_screen_cells> seen{};
    // Ends even when the cursor line is missing: at the end of the text take_line gives an empty
    // line, which is no attribute run and so is reported as wrong.
    for (;;) {
        const std::string_view line = take_line(text);
        ++line_no;
        if (line.starts_with("cursor ")) {
            if (!read_cursor(line, out.cursor)) return line_no;
            break;
        }
        if (!read_attribute_run(line, out.cells, seen)) return line_no;
    }
    // A cell that no run covered shows up only when the runs are over, so the number answered is
    // that of the cursor line.
    if (!std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) return line_no;
    // Empty lines after the cursor line are allowed, anything else is a fault.
    while (!text.empty())
        if (++line_no, !take_line(text).empty()) return line_no;
    return 0;
}

// ==== comparing ===============================================================================

std::string glyph_words(uint8_t code) {
    std::string s = "'";
    put_glyph(s, code);
    return s + "' (" + std::to_string(code) + ")";
}

// What differs in one cell, or "".
std::string cell_difference(uint16_t expected, uint16_t seen) {
    // Glyph and attribute are judged apart. 0x0741 against 0x0742 gives "glyph expected 'A' (65),
    // seen 'B' (66)" and no word on the attribute.
    std::string why;
    if (tvx_cell_char(expected) != tvx_cell_char(seen))
        why = "glyph expected " + glyph_words(tvx_cell_char(expected)) + ", seen " +
              glyph_words(tvx_cell_char(seen));
    if (tvx_cell_attr(expected) != tvx_cell_attr(seen)) {
        if (!why.empty()) why += "; ";
        why += "attribute expected " + attribute_words(tvx_cell_attr(expected)) + ", seen " +
               attribute_words(tvx_cell_attr(seen));
    }
    return why;
}

// Position and scan lines count even when both cursors are hidden, so moving a hidden cursor makes
// a snapshot differ.
bool same_cursor(const tvx_cursor_state &a, const tvx_cursor_state &b) {
    return a.col == b.col && a.row == b.row && a.visible == b.visible && a.first_line == b.first_line &&
           a.last_line == b.last_line;
}

// The report of every difference; "" when there is none.
std::string differences(const snapshot &expected, const snapshot &seen) {
    std::string cells_report;
    int count = 0;
    for (int row = 0; row < tvx_screen_rows; ++row)
        for (int col = 0; col < tvx_screen_cols; ++col) {
            const std::string why =
                cell_difference(cell_at(expected.cells, col, row), cell_at(seen.cells, col, row));
            if (why.empty()) continue;
            // The count runs on past the limit for the heading and the closing line: with 45 cells
            // different, 40 are listed and "5 more" follows.
            if (++count <= most_cells_reported)
                cells_report +=
                    "  cell (" + std::to_string(col) + ", " + std::to_string(row) + "): " + why + '\n';
        }
    std::string report;
    if (count > 0) {
        report = std::to_string(count) + (count == 1 ? " cell differs" : " cells differ") +
                 " (column, row from 0):\n" + cells_report;
        if (count > most_cells_reported)
            report += "  ... and " + std::to_string(count - most_cells_reported) + " more\n";
    }
    if (!same_cursor(expected.cursor, seen.cursor))
        report += "  cursor: expected " + cursor_words(expected.cursor) + ", seen " +
                  cursor_words(seen.cursor) + '\n';
    return report;
}

// ==== files ===================================================================================
// A stored snapshot is replaced whole or not at all: the text goes to a new
// file beside it, which is renamed over it once fully written, so a write cut
// short (a full disk, a file-size limit) leaves the stored one as it was.
// PATH.new is a name the toolkit makes up in a folder that may be shared: it
// is never followed as a symbolic link, and only a regular file of that name
// is replaced or removed.

// Far more than any snapshot (about 4 KB): a stored file larger than this is
// not one, and is not read.
constexpr std::size_t most_stored_bytes = std::size_t{1} << 20;

bool usable(const char *path) { return path && *path; }

std::string system_error() { return std::strerror(errno); }

// Closes a descriptor on every way out.
struct descriptor {
    int fd;
    explicit descriptor(int d) : fd(d) {}
    descriptor(const descriptor &) = delete;
    descriptor &operator=(const descriptor &) = delete;
    ~descriptor() {
        if (fd >= 0) close(fd);
    }
    // Closes it now, telling whether the last of what was written went out.
    bool close_now() { return close(std::exchange(fd, -1)) == 0; }
};

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// What lies at path (not following a link at its end); nothing when nothing does.
std::optional<struct stat> entry_at(const std::string &path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// The path a written file takes: a symbolic link the caller named is
// followed to the file it names (one that names nothing is replaced).
std::string target_of(const std::string &path) {
    const auto st = entry_at(path);
    if (!st || !S_ISLNK(st->st_mode)) return path;
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// A new file beside target, made without following any link, named target +
// ".PID-N.tmp" (the first N free: one a process left behind, killed while
// writing, is passed over); its descriptor, or -1.
int create_beside(const std::string &target, std::string &name) {
    for (int n = 0; n < 100; ++n) {
        name = target + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes text to a new file beside target and renames it over target,
// keeping the permissions of a regular file it replaces. On a failure the new
// file goes and why says what failed.
bool replace_whole(const std::string &target, std::string_view text, const std::optional<struct stat> &was,
                   std::string &why) {
    std::string temporary;
    descriptor file(create_beside(target, temporary));
    if (file.fd < 0) {
        why = system_error();
        return false;
    }
    const bool done = write_all(file.fd, text) && (!was || fchmod(file.fd, was->st_mode & 07777) == 0) &&
                      fsync(file.fd) == 0 && file.close_now() &&
                      rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) {
        why = system_error();
        unlink(temporary.c_str());
    }
    return done;
}

// Writes text into what is at target already when that is no regular file
// (a terminal, a pipe, /dev/null): there is nothing there to keep.
bool write_in_place(const std::string &target, std::string_view text, std::string &why) {
    const descriptor file(open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    const bool done = file.fd >= 0 && write_all(file.fd, text);
    if (!done) why = system_error();
    return done;
}

// Writes text to the file the caller named.
bool write_named(const char *path, std::string_view text, std::string &why) {
    const std::string target = target_of(path);
    const auto st = entry_at(target);
    if (st && !S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode) && !S_ISDIR(st->st_mode))
        return write_in_place(target, text, why);
    return replace_whole(target, text, st && S_ISREG(st->st_mode) ? st : std::nullopt, why);
}

// Writes text to the made-up file beside a stored one.
bool write_made_up(const std::string &path, std::string_view text, std::string &why) {
    const auto st = entry_at(path);
    if (st && !S_ISREG(st->st_mode)) {
        why = "something other than a regular file has that name (left as it is)";
        return false;
    }
    return replace_whole(path, text, st, why);
}

// Removes the made-up file beside a stored one, if it is a regular file.
void remove_made_up(const std::string &path) {
    const auto st = entry_at(path);
    if (st && S_ISREG(st->st_mode)) unlink(path.c_str());
}

std::string made_up_name(const char *path) { return path + std::string(".new"); }

// The stored text at path, read no further than most_stored_bytes; on a
// failure why says what failed.
std::optional<std::string> read_stored(const char *path, std::string &why) {
    const descriptor file(open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (file.fd < 0 || fstat(file.fd, &st) != 0) {
        why = system_error();
        return std::nullopt;
    }
    const auto too_large = [&] {
        why = "larger than " + std::to_string(most_stored_bytes >> 20) + " MiB: not a snapshot, not read";
        return std::nullopt;
    };
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > most_stored_bytes)
        return too_large();
    std::string text;
    char buf[8192];
    for (;;) {
        const ssize_t n = read(file.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = system_error();
            return std::nullopt;
        }
        if (n == 0) return text;
        if (text.size() + static_cast<std::size_t>(n) > most_stored_bytes) return too_large();
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// Nothing at all is at path (a broken link counts as something).
bool nothing_at(const char *path) { return !entry_at(path) && errno == ENOENT; }

// Unset, empty and "0" mean off; any other value switches on, even "no".
bool update_switch_on() {
    const char *v = std::getenv(TVX_SNAPSHOT_UPDATE_VARIABLE);
    return v && *v && std::string_view(v) != "0";
}

// Writes text to the file the caller named; the answer and the report say
// how it went.
int write_reported(const char *path, std::string_view text) {
    std::string why;
    if (write_named(path, text, why)) return TVX_SNAPSHOT_SAME;
    last_report() = std::string("cannot write ") + path + ": " + why + '\n';
    return TVX_SNAPSHOT_IO_ERROR;
}

// Ends a check: a result other than SAME is told on stderr too.
int told(int result, const char *path) {
    if (result != TVX_SNAPSHOT_SAME) std::fprintf(stderr, "snapshot %s:\n%s", path, last_report().c_str());
    return result;
}

// The check of the screen now against a stored snapshot text.
int check_against(const char *path, const std::string &stored, const snapshot &now) {
    const std::string fresh = made_up_name(path);
    snapshot expected;
    if (const int bad_line = read_snapshot(stored, expected); bad_line != 0) {
        last_report() = "not a snapshot (line " + std::to_string(bad_line) + " is wrong)\n";
    } else if (std::string report = differences(expected, now); !report.empty()) {
        last_report() = std::move(report);
    } else {
        remove_made_up(fresh);
        return TVX_SNAPSHOT_SAME;
    }
    if (std::string why; !write_made_up(fresh, last_text(), why)) {
        last_report() += "cannot write " + fresh + ": " + why + '\n';
        return TVX_SNAPSHOT_IO_ERROR;
    }
    last_report() += "the screen now is in " + fresh + '\n';
    return TVX_SNAPSHOT_DIFFERENT;
}

// The public format number is the index into this table (0 ANSI, 1 SVG, 2 HTML), so the order is
// part of the API.
constexpr tvx_picture_format picture_formats[] = {tvx_picture_format::ansi, tvx_picture_format::svg,
                                                  tvx_picture_format::html};

/*
** The one place where a failure of the C++ library (memory running out while
** a text is built) becomes a result: no exception leaves the public API.
*/
template <typename Work>
int without_exceptions(Work work) noexcept {
    try {
        return work();
    } catch (...) {
        last_report().clear();  // keeps its storage: cannot throw
        return TVX_SNAPSHOT_IO_ERROR;
    }
}

int check_snapshot(const char *path) {
    const snapshot now = screen_now();
    last_text() = text_of(now);
    if (update_switch_on()) {
        const int result = write_reported(path, last_text());
        if (result == TVX_SNAPSHOT_SAME) remove_made_up(made_up_name(path));
        return told(result, path);
    }
    if (nothing_at(path)) {
        const int result = write_reported(path, last_text());
        if (result != TVX_SNAPSHOT_SAME) return told(result, path);
        last_report() = std::string("new snapshot written: ") + path + "\n(look at it, commit it; set " +
                      TVX_SNAPSHOT_UPDATE_VARIABLE + "=1 to rewrite snapshots on purpose)\n";
        return told(TVX_SNAPSHOT_NEW, path);
    }
    std::string why;
    const std::optional<std::string> stored = read_stored(path, why);
    if (!stored) {
        last_report() = std::string("cannot read ") + path + ": " + why + '\n';
        return told(TVX_SNAPSHOT_IO_ERROR, path);
    }
    return told(check_against(path, *stored, now), path);
}

}  // namespace

// ==== public API =================================================================================

extern "C" {

const char *tvx_headless_snapshot(void) noexcept {
    const int made = without_exceptions([] {
        last_text() = text_of(screen_now());
        return TVX_SNAPSHOT_SAME;
    });
    if (made != TVX_SNAPSHOT_SAME) last_text().clear();
    return last_text().c_str();
}

int tvx_headless_snapshot_write(const char *path) noexcept {
    last_report().clear();
    if (!usable(path)) return TVX_SNAPSHOT_BAD_ARG;
    return without_exceptions([&] { return write_reported(path, tvx_headless_snapshot()); });
}

int tvx_headless_snapshot_check(const char *path) noexcept {
    last_report().clear();
    const int result = usable(path) ? without_exceptions([&] { return check_snapshot(path); }) : TVX_SNAPSHOT_BAD_ARG;
    tvx_headless_note_check(result);
    return result;
}

const char *tvx_headless_snapshot_report(void) noexcept { return last_report().c_str(); }

int tvx_headless_export(const char *path, int format) noexcept {
    last_report().clear();
    if (!usable(path) || format < 0 || format >= static_cast<int>(std::size(picture_formats)))
        return TVX_SNAPSHOT_BAD_ARG;
    return without_exceptions([&] {
        const snapshot now = screen_now();
        return write_reported(
            path, tvx_picture_write(tvx_picture_of_cells(now.cells, now.cursor), picture_formats[format]));
    });
}

}  // extern "C"
