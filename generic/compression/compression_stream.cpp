#include "generic/compression/compression_stream.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "generic/streams/buffered_stream.h"

namespace vhcompression {

using vhcore::FIXED_BLOCK_MEMORY_BUFFER;
using vhcore::STREAM_STATUS_GOOD;
using vhcore::STREAM_STATUS_NOT_POSSIBLE;
using vhcore::STREAM_STATUS_SHORT_READ;
using vhcore::STREAM_STATUS_SHORT_WRITE;

namespace {

template <class T>
constexpr bool is_zip = std::is_base_of_v<ZIP_BASE, T>;

// deflate's "stream complete" and "ok" answers (zlib.h stays out of here).
constexpr int32_t ZIP_OK = 0;
constexpr int32_t ZIP_STREAM_END = 1;

}  // namespace

// ---------------------------------------------------------------------------
// Compression

template <class T>
COMPRESSION_STREAM<T>::COMPRESSION_STREAM(vhcore::OUTPUT_STREAM_REFERENCE wrapped_stream, int32_t level)
    : OUTPUT_STREAM_ADAPTER(std::move(wrapped_stream)), codec(level) {
    flags |= vhcore::STREAM_FLAG_COMPRESSED;
}

template <class T>
COMPRESSION_STREAM<T>::~COMPRESSION_STREAM() {
    finish();
}

template <class T>
int64_t COMPRESSION_STREAM<T>::get_size() const {
    return get_position();
}

template <class T>
int64_t COMPRESSION_STREAM<T>::get_position() const {
    return accepted;
}

template <class T>
int32_t COMPRESSION_STREAM<T>::seek(int64_t) {
    return status = STREAM_STATUS_NOT_POSSIBLE;
}

// Hands the filled part of the output block to the wrapped stream; the
// bytes it does not take stay at the front of the block.
template <class T>
bool COMPRESSION_STREAM<T>::write_output_block() {
    const size_t filled = codec.get_destination_filled();
    if (filled == 0) return true;
    auto* bytes = static_cast<uint8_t*>(output_block->get_writable_data());
    const int64_t taken = wrapped ? std::max<int64_t>(0, wrapped->write(bytes, static_cast<int64_t>(filled))) : 0;
    if (taken >= static_cast<int64_t>(filled)) {
        status = wrapped->status;
        codec.set_destination(bytes, COMPRESSION_OUTPUT_BLOCK_SIZE, 0);
        return true;
    }
    const size_t left = filled - static_cast<size_t>(taken);
    if (taken > 0) std::memmove(bytes, bytes + taken, left);
    codec.set_destination(bytes, COMPRESSION_OUTPUT_BLOCK_SIZE, left);
    status = STREAM_STATUS_SHORT_WRITE;
    return false;
}

// Moves everything the codec holds through the output block to the wrapped
// stream; the status.
template <class T>
int32_t COMPRESSION_STREAM<T>::pass_on_pending() {
    if (!output_block) return status;
    for (;;) {
        bool more = false;
        if constexpr (!is_zip<T>) codec.drain_pending(more);
        if (!write_output_block()) return status;
        if (!more) return status;
    }
}

template <class T>
int64_t COMPRESSION_STREAM<T>::write_block_data(const uint8_t* data, int64_t length) {
    int64_t done = 0;
    while (done < length) {
        // Oversized writes become several blocks, none larger than a reader takes.
        const size_t chunk = static_cast<size_t>(std::min<int64_t>(length - done, MAXIMUM_BLOCK_CONTENT));
        size_t consumed = 0;
        for (;;) {
            if (codec.compress(data + done, chunk, consumed) != 0) {
                status = STREAM_STATUS_NOT_POSSIBLE;
                return done;
            }
            if (consumed == chunk) break;
            if (!write_output_block()) return done;  // the destination was full
        }
        done += static_cast<int64_t>(chunk);
        accepted += static_cast<int64_t>(chunk);
        // A block larger than the output block's room waits in the overflow:
        // pass it on block by block; a failure here is told by the status.
        while (codec.get_destination_room() == 0) {
            if (!write_output_block()) return done;
            if constexpr (!is_zip<T>) {
                bool more = false;
                codec.drain_pending(more);
            }
        }
    }
    return done;
}

template <class T>
int64_t COMPRESSION_STREAM<T>::write_zip_data(const uint8_t* data, int64_t length) {
    size_t consumed = 0;
    while (consumed < static_cast<size_t>(length)) {
        if (codec.get_destination_room() == 0 && !write_output_block()) break;
        const int32_t code = codec.compress(data, static_cast<size_t>(length), consumed);
        if (code != ZIP_OK) {
            status = code;
            break;
        }
    }
    accepted += static_cast<int64_t>(consumed);
    return static_cast<int64_t>(consumed);
}

template <class T>
int64_t COMPRESSION_STREAM<T>::write(const void* data, int64_t length) {
    status = STREAM_STATUS_GOOD;
    if (length <= 0 || !data) return 0;
    if (!output_block) {
        output_block = FIXED_BLOCK_MEMORY_BUFFER::create(COMPRESSION_OUTPUT_BLOCK_SIZE);
        codec.set_destination(output_block->get_writable_data(), COMPRESSION_OUTPUT_BLOCK_SIZE, 0);
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    if constexpr (is_zip<T>) {
        return write_zip_data(bytes, length);
    } else {
        return write_block_data(bytes, length);
    }
}

template <class T>
int32_t COMPRESSION_STREAM<T>::flush() {
    status = STREAM_STATUS_GOOD;
    if constexpr (is_zip<T>) {
        // Before the first byte there is nothing to flush, and writing a
        // full-flush marker would break "an empty stream writes nothing".
        if (codec.has_stream()) {
            for (;;) {
                const int32_t code = codec.flush_output(false);
                if (code < 0) return status = code;
                if (codec.get_destination_room() > 0) break;
                if (!write_output_block()) return status;
            }
        }
    }
    if (pass_on_pending() != STREAM_STATUS_GOOD) return status;
    if (!wrapped) return status;
    return status = wrapped->flush();
}

template <class T>
bool COMPRESSION_STREAM<T>::finish() {
    status = STREAM_STATUS_GOOD;
    if constexpr (is_zip<T>) {
        if (!codec.has_stream()) return true;  // never written: no header, no trailer
        for (;;) {
            const int32_t code = codec.flush_output(true);
            if (code < 0) {
                status = code;
                return false;
            }
            const bool produced = codec.get_destination_filled() > 0;
            if (!write_output_block()) return false;
            if (code == ZIP_STREAM_END || !produced) break;
        }
        return true;
    } else {
        return pass_on_pending() == STREAM_STATUS_GOOD;
    }
}

// ---------------------------------------------------------------------------
// Uncompression

template <class T>
UNCOMPRESSION_STREAM<T>::UNCOMPRESSION_STREAM(vhcore::INPUT_STREAM_REFERENCE wrapped_stream, int64_t expected)
    : INPUT_STREAM_ADAPTER(std::move(wrapped_stream)), expected_size(expected) {
    flags |= vhcore::STREAM_FLAG_COMPRESSED;
    if constexpr (!is_zip<T>) {
        if (expected_size >= 0) codec.set_content_limit(static_cast<uint64_t>(expected_size));
    }
}

template <class T>
UNCOMPRESSION_STREAM<T>::~UNCOMPRESSION_STREAM() {
    // Put the read-ahead back so the wrapped stream stands right after the
    // compressed data that was used (bytes gathered into a partial block
    // count as used).
    const int64_t unconsumed = input_count - input_position;
    if (unconsumed > 0 && wrapped) {
        const int64_t position = wrapped->get_position();
        if (position != vhcore::STREAM_POSITION_UNKNOWN && position >= unconsumed) {
            wrapped->seek(position - unconsumed);
        }
    }
}

template <class T>
int64_t UNCOMPRESSION_STREAM<T>::get_size() const {
    return expected_size;
}

template <class T>
int64_t UNCOMPRESSION_STREAM<T>::get_position() const {
    return static_cast<int64_t>(codec.get_total_out());
}

template <class T>
int32_t UNCOMPRESSION_STREAM<T>::seek(int64_t) {
    return status = STREAM_STATUS_NOT_POSSIBLE;
}

template <class T>
bool UNCOMPRESSION_STREAM<T>::refill() {
    if (!input_block) input_block = FIXED_BLOCK_MEMORY_BUFFER::create(UNCOMPRESSION_INPUT_BLOCK_SIZE);
    input_position = input_count = 0;
    if (!wrapped) {
        status = STREAM_STATUS_SHORT_READ;
        return false;
    }
    const int64_t got = wrapped->read(input_block->get_writable_data(), UNCOMPRESSION_INPUT_BLOCK_SIZE);
    input_count = std::max<int64_t>(0, got);
    const int32_t below = wrapped->status;
    // The last piece of the wrapped data arrives with 'sned': still good.
    if (input_count > 0 && (below == STREAM_STATUS_GOOD || below == STREAM_STATUS_SHORT_READ)) return true;
    status = below != STREAM_STATUS_GOOD ? below : STREAM_STATUS_SHORT_READ;
    return false;
}

template <class T>
int64_t UNCOMPRESSION_STREAM<T>::read_blocks(uint8_t* out, int64_t length) {
    codec.set_destination(out, static_cast<size_t>(length), 0);
    for (;;) {
        size_t consumed = static_cast<size_t>(input_position);
        const void* input = input_block ? input_block->get_data() : nullptr;
        const int32_t result = codec.uncompress(input, static_cast<size_t>(input_count), consumed);
        input_position = static_cast<int64_t>(consumed);
        if (result != 0) {
            status = STREAM_STATUS_NOT_POSSIBLE;
            break;
        }
        if (codec.get_destination_room() == 0) break;
        // The codec stops only for want of room or of input.
        if (!refill()) break;
    }
    return static_cast<int64_t>(codec.get_destination_filled());
}

template <class T>
int64_t UNCOMPRESSION_STREAM<T>::read_zip(uint8_t* out, int64_t length) {
    if constexpr (!is_zip<T>) {
        return read_blocks(out, length);
    } else {
        codec.set_destination(out, static_cast<size_t>(length), 0);
        while (codec.get_destination_room() > 0 && !codec.is_finished()) {
            if (input_position >= input_count && !refill()) break;
            size_t consumed = static_cast<size_t>(input_position);
            const int32_t code = codec.uncompress(input_block->get_data(), static_cast<size_t>(input_count), consumed);
            input_position = static_cast<int64_t>(consumed);
            if (code != ZIP_OK) {
                status = code;
                break;
            }
        }
        const auto delivered = static_cast<int64_t>(codec.get_destination_filled());
        // Only the end of the zlib data leaves a request unmet without a status.
        if (delivered < length && status == STREAM_STATUS_GOOD) status = STREAM_STATUS_SHORT_READ;
        return delivered;
    }
}

template <class T>
int64_t UNCOMPRESSION_STREAM<T>::read(void* buffer, int64_t length) {
    status = STREAM_STATUS_GOOD;
    if (length <= 0) return 0;
    if (!buffer) return status = STREAM_STATUS_NOT_POSSIBLE, 0;
    if constexpr (is_zip<T>) {
        return read_zip(static_cast<uint8_t*>(buffer), length);
    } else {
        return read_blocks(static_cast<uint8_t*>(buffer), length);
    }
}

template class COMPRESSION_STREAM<LZ4_COMPRESSOR>;
template class COMPRESSION_STREAM<ZIP_COMPRESSOR>;
template class COMPRESSION_STREAM<ZSTD_COMPRESSOR>;
template class UNCOMPRESSION_STREAM<LZ4_UNCOMPRESSOR>;
template class UNCOMPRESSION_STREAM<ZIP_UNCOMPRESSOR>;
template class UNCOMPRESSION_STREAM<ZSTD_UNCOMPRESSOR>;

// ---------------------------------------------------------------------------
// Creators

namespace {

vhcore::OUTPUT_STREAM_REFERENCE buffered(vhcore::OUTPUT_STREAM* stream) {
    return vhcore::OUTPUT_STREAM_REFERENCE(
        new vhcore::BUFFERED_OUTPUT_STREAM(vhcore::OUTPUT_STREAM_REFERENCE(stream), COMPRESSION_BUFFER_SIZE));
}

}  // namespace

vhcore::OUTPUT_STREAM_REFERENCE make_lz4_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped) {
    if (!wrapped) return {};
    return buffered(new COMPRESSION_STREAM<LZ4_COMPRESSOR>(std::move(wrapped)));
}

vhcore::OUTPUT_STREAM_REFERENCE make_zip_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped, uint8_t quality) {
    if (!wrapped) return {};
    return vhcore::OUTPUT_STREAM_REFERENCE(
        new COMPRESSION_STREAM<ZIP_COMPRESSOR>(std::move(wrapped), zlib_level_for_quality(quality)));
}

vhcore::OUTPUT_STREAM_REFERENCE make_zstd_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped) {
    if (!wrapped) return {};
    return buffered(new COMPRESSION_STREAM<ZSTD_COMPRESSOR>(std::move(wrapped), ZSTD_COMPRESSOR::DEFAULT_LEVEL));
}

vhcore::OUTPUT_STREAM_REFERENCE make_zstd_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped, uint8_t quality) {
    if (!wrapped) return {};
    return buffered(new COMPRESSION_STREAM<ZSTD_COMPRESSOR>(std::move(wrapped), zstd_level_for_quality(quality)));
}

vhcore::INPUT_STREAM_REFERENCE make_zip_uncompression_stream(vhcore::INPUT_STREAM_REFERENCE wrapped) {
    if (!wrapped) return {};
    return vhcore::INPUT_STREAM_REFERENCE(new UNCOMPRESSION_STREAM<ZIP_UNCOMPRESSOR>(std::move(wrapped)));
}

vhcore::INPUT_STREAM_REFERENCE make_zstd_uncompression_stream(vhcore::INPUT_STREAM_REFERENCE wrapped) {
    if (!wrapped) return {};
    return vhcore::INPUT_STREAM_REFERENCE(new UNCOMPRESSION_STREAM<ZSTD_UNCOMPRESSOR>(std::move(wrapped)));
}

}  // namespace vhcompression
