#pragma once
// Block compressors and uncompressors: the objects the compression streams,
// packed archives and object storage push bytes through. Each holds the
// caller's destination (a place in the holder's buffer) and an overflow
// buffer for output that does not fit there yet, so a holder can keep
// feeding whatever its destination's room.
//
// LZ4 and zstd data is a run of blocks, nothing between or after them
// (little-endian 32-bit words):
//   LZ4:  S, U, then S - 4 bytes of one raw LZ4 block decoding to U bytes
//   zstd: S, then one zstd frame of S bytes whose header holds its content size
// zlib data is one RFC 1950 stream (or bare deflate data for raw readers).
//
// Results: 0 for done or "call again with more input / room"; 1 for a failed
// or damaged block; zlib calls hand back zlib's own codes.
#include <cstddef>
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/streams/memory_buffer.h"

struct z_stream_s;
struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace vhcompression {

// Compression quality index (0 fastest .. 5 smallest) to library level; any
// other index gives the library's default (zlib -1, zstd 0).
int32_t zlib_level_for_quality(uint8_t quality);
int32_t zstd_level_for_quality(uint8_t quality);

// Largest raw content of one LZ4 or zstd block. Writers never make a bigger
// one and readers refuse a block that announces more, so damaged or hostile
// data cannot make a reader reserve memory it only claims to need.
constexpr uint64_t MAXIMUM_BLOCK_CONTENT = uint64_t{64} << 20;

class ALGORITHMS_BASE {};

// Role markers; the working calls are non-virtual on the concrete class.
template <class T>
class COMPRESSOR {};
template <class T>
class UNCOMPRESSOR {};

// Destination, running totals and overflow of the LZ4 and zstd objects.
class BLOCK_BASE : public ALGORITHMS_BASE {
public:
    BLOCK_BASE() = default;
    BLOCK_BASE(const BLOCK_BASE&) = delete;
    BLOCK_BASE& operator=(const BLOCK_BASE&) = delete;
    virtual ~BLOCK_BASE();

    // Output goes to [destination + filled, destination + capacity).
    void set_destination(void* destination, size_t capacity, size_t filled = 0);
    uint8_t* get_destination() const { return destination; }
    size_t get_destination_filled() const { return destination_filled; }
    size_t get_destination_room() const { return destination_capacity - destination_filled; }

    // Bytes made but not yet delivered into a destination.
    size_t get_pending() const { return overflow_end - overflow_start; }
    // Moves as many pending bytes as fit into the destination; `more` tells
    // whether some remain. Answers 0.
    int32_t drain_pending(bool& more);
    // Makes the overflow hold at least `size` bytes beyond what is pending.
    void reserve_overflow(size_t size);

    uint64_t get_total_in() const { return total_in; }
    // Bytes delivered into destinations.
    uint64_t get_total_out() const { return total_out; }
    bool last_block_was_direct() const { return last_direct; }

protected:
    void deliver_pending();
    // Where `size` bytes of output go: the destination when they fit, else
    // the end of the overflow (reserved here).
    uint8_t* place_output(size_t size, bool& direct);
    void commit_output(size_t size, bool direct);

    uint8_t* destination = nullptr;
    size_t destination_capacity = 0;
    size_t destination_filled = 0;
    uint64_t total_in = 0;
    uint64_t total_out = 0;
    vhcore::REFERENCE_COUNTER<vhcore::ALLOCATED_MEMORY_BUFFER> overflow;
    size_t overflow_start = 0;
    size_t overflow_end = 0;
    bool last_direct = false;
};

// Makes one block of all the input of each call; T gives the block's bound.
template <class T>
class BLOCK_COMPRESSOR : public BLOCK_BASE {
public:
    // Delivers pending output, then (when the destination has room) makes one
    // block of input[consumed, length) and sets consumed = length. 0 when a
    // block was made or the destination is full, 1 when the library failed.
    int32_t compress(const void* input, size_t length, size_t& consumed);
    // One block body (after its S word) of `length` bytes into `output`;
    // in: capacity, out: bytes written. False when the library failed.
    virtual bool compress_block(const uint8_t* input, size_t length, uint8_t* output, size_t& output_size) = 0;
};

class LZ4_COMPRESSOR final : public BLOCK_COMPRESSOR<LZ4_COMPRESSOR>, public COMPRESSOR<LZ4_COMPRESSOR> {
public:
    static constexpr int32_t DEFAULT_LEVEL = 0;
    // LZ4 has no levels: it always compresses with acceleration 1.
    explicit LZ4_COMPRESSOR(int32_t level = DEFAULT_LEVEL);
    ~LZ4_COMPRESSOR() override;
    // Room one block of n raw bytes may take, S word included.
    static size_t block_bound(size_t n);
    bool compress_block(const uint8_t* input, size_t length, uint8_t* output, size_t& output_size) override;
};

class ZSTD_COMPRESSOR final : public BLOCK_COMPRESSOR<ZSTD_COMPRESSOR>, public COMPRESSOR<ZSTD_COMPRESSOR> {
public:
    static constexpr int32_t DEFAULT_LEVEL = 3;
    explicit ZSTD_COMPRESSOR(int32_t level = DEFAULT_LEVEL);
    ~ZSTD_COMPRESSOR() override;
    static size_t block_bound(size_t n);
    bool compress_block(const uint8_t* input, size_t length, uint8_t* output, size_t& output_size) override;
    int32_t get_level() const { return level; }

private:
    int32_t level;
    ZSTD_CCtx_s* context = nullptr;  // made on the first block, reused after
};

// Takes framed blocks apart from input arriving in pieces of any size.
template <class T>
class BLOCK_UNCOMPRESSOR : public BLOCK_BASE {
public:
    // Delivers pending output, then reads blocks from input[consumed, length)
    // while input and destination room remain. 0 when it stopped for want of
    // input or room, 1 on a damaged block (output delivered before stays).
    int32_t uncompress(const void* input, size_t length, size_t& consumed);
    // Most raw bytes all blocks together may produce (the content's size when
    // the holder knows it); a block announcing more is damage.
    void set_content_limit(uint64_t limit) { content_limit = limit; }

protected:
    // Each answers false while it still waits for input.
    bool read_block_size(const uint8_t* input, size_t length, size_t& consumed);
    bool collect_input(const uint8_t* input, size_t length, size_t& consumed, const uint8_t*& body);
    int32_t next_block(const uint8_t* body, size_t size);
    // Raw bytes produced so far, delivered or pending.
    uint64_t produced() const { return total_out + get_pending(); }
    bool announced_size_allowed(uint64_t size) const;

    vhcore::REFERENCE_COUNTER<vhcore::ALLOCATED_MEMORY_BUFFER> assembly;
    size_t assembled = 0;
    uint32_t block_size = 0;
    bool size_known = false;
    uint64_t content_limit = UINT64_MAX;
};

class LZ4_UNCOMPRESSOR final : public BLOCK_UNCOMPRESSOR<LZ4_UNCOMPRESSOR>, public UNCOMPRESSOR<LZ4_UNCOMPRESSOR> {
public:
    ~LZ4_UNCOMPRESSOR() override;
    int32_t uncompress_block(const uint8_t* body, size_t size);
};

class ZSTD_UNCOMPRESSOR final : public BLOCK_UNCOMPRESSOR<ZSTD_UNCOMPRESSOR>, public UNCOMPRESSOR<ZSTD_UNCOMPRESSOR> {
public:
    ~ZSTD_UNCOMPRESSOR() override;
    int32_t uncompress_block(const uint8_t* body, size_t size);

private:
    ZSTD_DCtx_s* context = nullptr;  // made on the first frame, reused after
};

extern template class BLOCK_COMPRESSOR<LZ4_COMPRESSOR>;
extern template class BLOCK_COMPRESSOR<ZSTD_COMPRESSOR>;
extern template class BLOCK_UNCOMPRESSOR<LZ4_UNCOMPRESSOR>;
extern template class BLOCK_UNCOMPRESSOR<ZSTD_UNCOMPRESSOR>;

// The zlib record (from the recycling pool, made on first use) and the
// holder's destination.
class ZIP_BASE : public ALGORITHMS_BASE {
public:
    ZIP_BASE() = default;
    ZIP_BASE(const ZIP_BASE&) = delete;
    ZIP_BASE& operator=(const ZIP_BASE&) = delete;
    virtual ~ZIP_BASE();

    void set_destination(void* destination, size_t capacity, size_t filled = 0);
    uint8_t* get_destination() const { return destination; }
    size_t get_destination_filled() const { return destination_filled; }
    size_t get_destination_room() const { return destination_capacity - destination_filled; }
    // True once the library state exists (the first call made it).
    bool has_stream() const { return stream != nullptr; }
    uint64_t get_total_in() const;
    uint64_t get_total_out() const;
    // Gives the record back to the pool (the library state must be ended).
    void release_stream();

protected:
    // Runs one library call with the destination as output; answers its code.
    int32_t run(int (*call)(z_stream_s*, int), int flush, const void* input, size_t length, size_t& consumed);

    z_stream_s* stream = nullptr;
    uint8_t* destination = nullptr;
    size_t destination_capacity = 0;
    size_t destination_filled = 0;
};

class ZIP_COMPRESSOR final : public ZIP_BASE, public COMPRESSOR<ZIP_COMPRESSOR> {
public:
    static constexpr int32_t DEFAULT_LEVEL = -1;
    explicit ZIP_COMPRESSOR(int32_t level = DEFAULT_LEVEL);
    ~ZIP_COMPRESSOR() override;
    // One deflate call without flushing over input[consumed, length); zlib's
    // code (an initialisation failure's code on the first call).
    int32_t compress(const void* input, size_t length, size_t& consumed);
    // One deflate call with no new input and a full flush or the finish; 0
    // also when there was nothing to flush. No call before the first compress.
    int32_t flush_output(bool finish);
    int32_t get_level() const { return level; }

private:
    int32_t level;
};

class ZIP_UNCOMPRESSOR final : public ZIP_BASE, public UNCOMPRESSOR<ZIP_UNCOMPRESSOR> {
public:
    // `raw`: bare deflate data without the zlib header and trailer.
    explicit ZIP_UNCOMPRESSOR(bool raw = false);
    ~ZIP_UNCOMPRESSOR() override;
    // One inflate call over input[consumed, length): 0 for progress or the end
    // of the data (which sets finished), else zlib's code.
    int32_t uncompress(const void* input, size_t length, size_t& consumed);
    bool is_finished() const { return finished; }

private:
    bool raw;
    bool finished = false;
};

}  // namespace vhcompression
