#pragma once
// Compression stream adapters. A compression stream compresses everything
// written to it into the output stream it wraps; an uncompression stream
// hands out the raw bytes of the compressed stream it wraps. Byte formats are
// those of the codecs (compressors.h): LZ4 and zstd streams are runs of
// blocks with no header, end marker or checksum; a zlib stream is one RFC
// 1950 stream, and one that never received a byte writes nothing at all.
//
// Every write, read and flush sets `status` anew (no sticky error): 0 good,
// 1 damaged data, a codec failure or seek, 'sned' data ended before the
// request was met, 'sner' the wrapped stream took fewer bytes than offered,
// and for zlib streams zlib's own negative codes.
//
// A compression stream's data is complete only once it is destroyed: release
// it before relying on what the wrapped stream holds.
#include <cstdint>

#include "generic/compression/compressors.h"
#include "generic/streams/memory_buffer.h"
#include "generic/streams/stream.h"

namespace vhcompression {

constexpr int64_t COMPRESSION_OUTPUT_BLOCK_SIZE = 32768;
constexpr int64_t UNCOMPRESSION_INPUT_BLOCK_SIZE = 65536;
// The buffered stream the creators put in front of LZ4 and zstd streams, so
// that each block carries this many raw bytes.
constexpr int64_t COMPRESSION_BUFFER_SIZE = 131072;

// T: LZ4_COMPRESSOR, ZIP_COMPRESSOR or ZSTD_COMPRESSOR. Each write of n > 0
// bytes makes one LZ4 or zstd block (a write above MAXIMUM_BLOCK_CONTENT
// makes several).
template <class T>
class COMPRESSION_STREAM final : public vhcore::OUTPUT_STREAM_ADAPTER {
public:
    // `level`: the library level (not a quality index; see compressors.h).
    explicit COMPRESSION_STREAM(vhcore::OUTPUT_STREAM_REFERENCE wrapped_stream, int32_t level = T::DEFAULT_LEVEL);
    // Finishes the data (last block, zlib's final block and trailer).
    ~COMPRESSION_STREAM() override;
    int64_t get_size() const override;
    // Raw bytes accepted so far.
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    // Passes everything made so far on (a zlib full flush) and flushes the
    // wrapped stream.
    int32_t flush() override;
    int64_t write(const void* data, int64_t length) override;

    const T& get_codec() const { return codec; }

private:
    bool write_output_block();
    int32_t pass_on_pending();
    int64_t write_block_data(const uint8_t* data, int64_t length);
    int64_t write_zip_data(const uint8_t* data, int64_t length);
    bool finish();

    T codec;
    vhcore::REFERENCE_COUNTER<vhcore::FIXED_BLOCK_MEMORY_BUFFER> output_block;
    int64_t accepted = 0;
};

// T: LZ4_UNCOMPRESSOR, ZIP_UNCOMPRESSOR or ZSTD_UNCOMPRESSOR.
template <class T>
class UNCOMPRESSION_STREAM final : public vhcore::INPUT_STREAM_ADAPTER {
public:
    // `expected_size`: the raw size when the creator knows it (-1 when not);
    // LZ4 and zstd blocks that would produce more are refused as damaged.
    explicit UNCOMPRESSION_STREAM(vhcore::INPUT_STREAM_REFERENCE wrapped_stream, int64_t expected_size = -1);
    // Seeks the wrapped stream back over read-ahead bytes the codec has not
    // consumed (when it knows its position), so it stands just past the
    // compressed data that was used.
    ~UNCOMPRESSION_STREAM() override;
    // The expected size (-1 unless the creator set it).
    int64_t get_size() const override;
    // Raw bytes delivered so far.
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int64_t read(void* buffer, int64_t length) override;

private:
    bool refill();
    int64_t read_blocks(uint8_t* out, int64_t length);
    int64_t read_zip(uint8_t* out, int64_t length);

    T codec;
    vhcore::REFERENCE_COUNTER<vhcore::FIXED_BLOCK_MEMORY_BUFFER> input_block;
    int64_t input_count = 0;
    int64_t input_position = 0;
    int64_t expected_size;
};

extern template class COMPRESSION_STREAM<LZ4_COMPRESSOR>;
extern template class COMPRESSION_STREAM<ZIP_COMPRESSOR>;
extern template class COMPRESSION_STREAM<ZSTD_COMPRESSOR>;
extern template class UNCOMPRESSION_STREAM<LZ4_UNCOMPRESSOR>;
extern template class UNCOMPRESSION_STREAM<ZIP_UNCOMPRESSOR>;
extern template class UNCOMPRESSION_STREAM<ZSTD_UNCOMPRESSOR>;

// Creators; each answers a new stream (none without a wrapped stream).
// LZ4 and zstd: a 131,072-byte BUFFERED_OUTPUT_STREAM over the compression
// stream. zlib: the compression stream alone.
vhcore::OUTPUT_STREAM_REFERENCE make_lz4_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped);
vhcore::OUTPUT_STREAM_REFERENCE make_zip_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped, uint8_t quality);
// zstd level 3.
vhcore::OUTPUT_STREAM_REFERENCE make_zstd_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped);
vhcore::OUTPUT_STREAM_REFERENCE make_zstd_compression_stream(vhcore::OUTPUT_STREAM_REFERENCE wrapped, uint8_t quality);
vhcore::INPUT_STREAM_REFERENCE make_zip_uncompression_stream(vhcore::INPUT_STREAM_REFERENCE wrapped);
vhcore::INPUT_STREAM_REFERENCE make_zstd_uncompression_stream(vhcore::INPUT_STREAM_REFERENCE wrapped);

}  // namespace vhcompression
