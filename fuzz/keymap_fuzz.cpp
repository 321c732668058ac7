// The key decoder on arbitrary terminal bytes.
//
// Input: one byte of settings (bit 0: the Linux console, bits 1-7: the chunk
// pattern), then the bytes the terminal sends. The bytes are decoded the way
// the terminal device decodes them, once as they arrive in chunks with no
// pause between them and once all at once, then once more after a lone Esc
// is typed and its time runs out.
//
// What must hold: no answer reaches past the bytes it was given; every answer
// but `more` consumes at least one byte; a timed-out read never answers
// `more`; a key is one plain code or a prefix 0 / 224 and a scan code; how the
// bytes were cut into chunks changes no key; after any stream a lone Esc
// still decodes as Esc once its time is up.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen/terminal/terminal.h"

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "keymap invariant broken: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what) {
    if (!ok) fail(what);
}

// The decoder state of the terminal device: bytes not yet decoded, and
// whether the rest of a dropped sequence is still being skipped.
struct decoder {
    tvx_term_kind kind;
    std::vector<uint8_t> pending;
    bool skipping = false;
    std::vector<tvx_pc_key> keys;
};

void check_key(const tvx_pc_key &k) {
    check(k.count == 1 || k.count == 2, "a key of neither one nor two codes");
    if (k.count == 2) check(k.codes[0] == 0 || k.codes[0] == 224, "an extended key without its prefix");
    char name[24];
    if (tvx_key_name(k, name)) check(name[0] != '\0', "an empty key name");
}

// Decodes as far as the bytes go; with timed_out, what is left is read as it
// stands, so nothing may stay pending.
void decode(decoder &d, bool timed_out) {
    std::size_t head = 0;
    while (head < d.pending.size()) {
        const std::span<const uint8_t> rest(d.pending.data() + head, d.pending.size() - head);
        if (d.skipping) {
            const tvx_skip_result r = tvx_skip_sequence(rest);
            check(r.length <= rest.size(), "the skip reached past its bytes");
            check(r.ended || r.length == rest.size(), "an unended skip left bytes");
            head += r.length;
            d.skipping = !r.ended;
            continue;
        }
        const tvx_parse_result r = tvx_parse_key(rest, timed_out, d.kind);
        if (r.status == tvx_parse_status::more) {
            check(!timed_out, "a timed-out read answered more");
            check(r.length == 0, "more consumed bytes");
            break;
        }
        check(r.length >= 1, "an answer that consumed nothing");
        check(r.length <= rest.size(), "an answer reaching past its bytes");
        if (r.status == tvx_parse_status::key) {
            check_key(r.key);
            d.keys.push_back(r.key);
        }
        head += r.length;
        d.skipping = r.status == tvx_parse_status::drop_rest;
    }
    d.pending.erase(d.pending.begin(), d.pending.begin() + static_cast<std::ptrdiff_t>(head));
    if (timed_out && !d.skipping) check(d.pending.empty(), "bytes left after the time ran out");
}

void feed(decoder &d, std::span<const uint8_t> bytes, bool timed_out) {
    d.pending.insert(d.pending.end(), bytes.begin(), bytes.end());
    decode(d, timed_out);
}

// Chunk lengths 1..8 from the pattern's bits, repeated.
std::size_t chunk_length(unsigned pattern, std::size_t i) { return 1 + ((pattern >> ((i % 3) * 2)) & 7); }

void check_lone_esc(decoder &d) {
    const std::size_t before = d.keys.size();
    const uint8_t esc = 0x1B;
    feed(d, {&esc, 1}, false);
    decode(d, true);
    check(d.keys.size() == before + 1, "a lone Esc gave no key or more than one");
    check(d.keys.back() == tvx_pc_key{1, {27, 0}}, "a lone Esc is not Esc");
    check(d.pending.empty() && !d.skipping, "a lone Esc left the decoder busy");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const tvx_term_kind kind = (data[0] & 1) ? tvx_term_kind::linux_console : tvx_term_kind::xterm;
    const unsigned pattern = data[0] >> 1;
    const std::span<const uint8_t> bytes(data + 1, size - 1);

    decoder chunked{kind, {}, false, {}};
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t n = std::min(chunk_length(pattern, i), bytes.size() - at);
        feed(chunked, bytes.subspan(at, n), false);
        at += n;
    }
    decode(chunked, true);

    decoder whole{kind, {}, false, {}};
    feed(whole, bytes, false);
    decode(whole, true);
    check(chunked.keys == whole.keys, "the keys depend on how the bytes were cut");
    check(chunked.skipping == whole.skipping, "the skipping depends on how the bytes were cut");

    check_lone_esc(whole);
    return 0;
}
