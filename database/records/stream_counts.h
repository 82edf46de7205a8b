#pragma once
// Counts read from a stream size reservations only as far as the bytes left
// can hold entries: a corrupt count never allocates more than the data.
#include <algorithm>
#include <cstdint>

#include "generic/streams/stream_reading.h"

namespace db {

// Entries reserved for a count whose stream cannot say how much it holds.
inline constexpr uint64_t UNSIZED_STREAM_RESERVE = 4096;

// The most entries of at least `entry_bytes` each that the stream can still
// deliver (UNSIZED_STREAM_RESERVE when its size is unknown).
inline uint64_t entries_the_stream_can_hold(const vhcore::INPUT_STREAM& stream, int64_t entry_bytes) {
    const int64_t remaining = vhcore::get_remaining_size(stream);
    return remaining >= 0 ? static_cast<uint64_t>(remaining / entry_bytes) : UNSIZED_STREAM_RESERVE;
}

// Room to reserve for `count` entries read from the stream.
inline uint64_t bounded_reserve(const vhcore::INPUT_STREAM& stream, uint64_t count, int64_t entry_bytes) {
    return std::min(count, entries_the_stream_can_hold(stream, entry_bytes));
}

}  // namespace db
