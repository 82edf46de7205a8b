#pragma once
// Reading values whose length was itself read from the stream. A corrupt or
// hostile length must not size an allocation larger than the data that is
// really there: the length is checked against the bytes the stream can still
// deliver when that is known, and otherwise the bytes are read in bounded
// chunks so that memory grows only with data actually delivered.
#include <cstdint>
#include <string>

#include "generic/core/string.h"
#include "generic/streams/stream.h"

namespace vhcore {

constexpr int64_t STREAM_READ_CHUNK_SIZE = 65536;

// size − position, or -1 when either is unknown.
int64_t get_remaining_size(const STREAM& stream);

// Reads exactly `length` bytes into `out` (replacing its content). False
// with `status` 'sned' when the stream holds fewer (then nothing is read when
// that was known beforehand), 1 for a negative length.
bool read_sized_bytes(INPUT_STREAM& stream, int64_t length, std::string& out);

// The same into a STRING (empty on failure); 1 for lengths beyond a STRING's.
bool read_sized_string(INPUT_STREAM& stream, int64_t length, STRING& out);

}  // namespace vhcore
