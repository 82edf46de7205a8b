#include "generic/streams/stream_reading.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vhcore {

namespace {

// False (with `status` set) when `length` cannot be read; `known` tells
// whether the whole length is known to be there.
bool check_length(INPUT_STREAM& stream, int64_t length, bool& known) {
    if (length < 0) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return false;
    }
    const int64_t remaining = get_remaining_size(stream);
    if (remaining >= 0 && length > remaining) {
        stream.status = STREAM_STATUS_SHORT_READ;
        return false;
    }
    known = remaining >= 0;
    return true;
}

}  // namespace

int64_t get_remaining_size(const STREAM& stream) {
    const int64_t size = stream.get_size();
    const int64_t position = stream.get_position();
    if (size < 0 || position < 0) return -1;
    return size > position ? size - position : 0;
}

bool read_sized_bytes(INPUT_STREAM& stream, int64_t length, std::string& out) {
    out.clear();
    bool known = false;
    if (!check_length(stream, length, known)) return false;
    if (known) {
        out.resize(static_cast<size_t>(length));
        const int64_t got = length ? stream.read(out.data(), length) : 0;
        out.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
        return got == length;
    }
    int64_t done = 0;
    while (done < length) {
        const int64_t chunk = std::min(STREAM_READ_CHUNK_SIZE, length - done);
        out.resize(static_cast<size_t>(done + chunk));
        const int64_t got = stream.read(out.data() + done, chunk);
        done += std::max<int64_t>(got, 0);
        if (got < chunk) {
            out.resize(static_cast<size_t>(done));
            return false;
        }
    }
    return true;
}

bool read_sized_string(INPUT_STREAM& stream, int64_t length, STRING& out) {
    out.clear();
    if (length > std::numeric_limits<int32_t>::max()) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return false;
    }
    bool known = false;
    if (!check_length(stream, length, known)) return false;
    if (length == 0) return true;
    if (known) {
        char* text = nullptr;
        STRING made = STRING::make_block(static_cast<int32_t>(length), text);
        if (stream.read(text, length) != length) return false;
        out = std::move(made);
        return true;
    }
    std::string bytes;
    if (!read_sized_bytes(stream, length, bytes)) return false;
    out = STRING(std::string_view(bytes));
    return true;
}

}  // namespace vhcore
