// The asciicast v2 recorder.
#include "cast.h"

#include <ctime>

namespace {

// The bytes of a UTF-8 character that begins with lead (1 for a byte that
// cannot begin one, which is then written as U+FFFD).
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF8 ? 4 : 1;
}

// Text as a JSON string: UTF-8 passes, control characters as \u00XX, bytes
// that are not UTF-8 as U+FFFD.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            std::size_t n = utf8_length(c);
            bool whole = n > 1 && i + n <= text.size();
            for (std::size_t k = 1; whole && k < n; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (whole) {
                out.append(text.substr(i, n));
            } else {
                out += "\xEF\xBF\xBD";
                n = 1;
            }
            i += n;
        }
    }
    out += '"';
    return out;
}

// Where the last whole character of bytes ends: a cut-off character at the
// end is left for the next read.
std::size_t whole_part(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        return utf8_length(c) > back && c >= 0xC0 ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

}  // namespace

bool shot_cast::open(const std::string &path, int cols, int rows) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    start_ = std::chrono::steady_clock::now();
    std::fprintf(file_,
                 "{\"version\": 2, \"width\": %d, \"height\": %d, \"timestamp\": %lld, "
                 "\"env\": {\"TERM\": \"xterm-256color\"}}\n",
                 cols, rows, static_cast<long long>(std::time(nullptr)));
    return true;
}

void shot_cast::record(std::string_view bytes) {
    if (!file_) return;
    cut_.append(bytes);
    const std::size_t whole = whole_part(cut_);
    if (whole == 0) return;
    write_event(std::string_view(cut_).substr(0, whole));
    cut_.erase(0, whole);
}

void shot_cast::write_event(std::string_view text) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char time[48];
    std::snprintf(time, sizeof time, "[%.6f, \"o\", ", seconds);
    std::string line = time;
    line += json_string(text);
    line += "]\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) failed_ = true;
}

bool shot_cast::close() {
    if (!file_) return !failed_;
    // What is left can only be a character cut off at the end: U+FFFD.
    if (!cut_.empty()) write_event("\xEF\xBF\xBD");
    failed_ = std::fclose(file_) != 0 || failed_;
    file_ = nullptr;
    return !failed_;
}
