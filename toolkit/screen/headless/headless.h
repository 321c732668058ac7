// What the headless room's files share besides the public API: the key
// queue's growth for whole scripts, and the tally of snapshot checks that
// tvx_headless_run judges by.
#pragma once

#include <cstdint>
#include <span>

// Queues codes after those queued, all or none: false when memory ran out.
bool tvx_headless_queue_codes(std::span<const uint8_t> codes) noexcept;

// Counts a snapshot check's result; the checks since the last reset that did
// not answer TVX_SNAPSHOT_SAME.
void tvx_headless_note_check(int result) noexcept;
unsigned long tvx_headless_failed_checks() noexcept;
