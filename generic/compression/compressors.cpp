#include "generic/compression/compressors.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <lz4.h>
#include <zlib.h>
#define ZSTD_STATIC_LINKING_ONLY  // frame-header parsing
#include <zstd.h>

#include "generic/compression/zlib_memory_pool.h"
#include "generic/compression/zstd_contexts.h"

namespace vhcompression {

namespace {

constexpr size_t MINIMUM_SIDE_BUFFER = 65536;
// LZ4's largest input; its bound is meaningless above it.
constexpr size_t LZ4_LARGEST_INPUT = 0x7E000000;

uint32_t load_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void store_u32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Largest S word a reader accepts: the body of a block of the largest content.
size_t largest_block_body() {
    static const size_t largest = std::max(LZ4_COMPRESSOR::block_bound(MAXIMUM_BLOCK_CONTENT),
                                           ZSTD_COMPRESSOR::block_bound(MAXIMUM_BLOCK_CONTENT));
    return largest;
}

// A fresh buffer of at least `size` bytes starting with the `keep` bytes at `keep_from`.
void regrow(vhcore::REFERENCE_COUNTER<vhcore::ALLOCATED_MEMORY_BUFFER>& buffer, size_t size, const uint8_t* keep_from,
            size_t keep) {
    vhcore::REFERENCE_COUNTER<vhcore::ALLOCATED_MEMORY_BUFFER> bigger(
        new vhcore::ALLOCATED_MEMORY_BUFFER(static_cast<int64_t>(std::max(size, MINIMUM_SIDE_BUFFER))));
    if (keep) std::memcpy(bigger->get_writable_data(), keep_from, keep);
    buffer = bigger;
}

}  // namespace

int32_t zlib_level_for_quality(uint8_t quality) {
    static constexpr int32_t levels[] = {1, 3, Z_DEFAULT_COMPRESSION, 7, 8, 9};
    return quality < 6 ? levels[quality] : Z_DEFAULT_COMPRESSION;
}

int32_t zstd_level_for_quality(uint8_t quality) {
    static constexpr int32_t levels[] = {-5, 1, 3, 7, 10, 16};
    return quality < 6 ? levels[quality] : 0;
}

// ---------------------------------------------------------------------------
// Destination and overflow

BLOCK_BASE::~BLOCK_BASE() = default;

void BLOCK_BASE::set_destination(void* place, size_t capacity, size_t filled) {
    destination = static_cast<uint8_t*>(place);
    destination_capacity = capacity;
    destination_filled = std::min(filled, capacity);
}

void BLOCK_BASE::deliver_pending() {
    const size_t n = std::min(get_pending(), get_destination_room());
    if (n) {
        std::memcpy(destination + destination_filled,
                    static_cast<const uint8_t*>(overflow->get_data()) + overflow_start, n);
        destination_filled += n;
        overflow_start += n;
        total_out += n;
    }
    if (overflow_start == overflow_end) overflow_start = overflow_end = 0;
}

int32_t BLOCK_BASE::drain_pending(bool& more) {
    deliver_pending();
    more = get_pending() > 0;
    return 0;
}

void BLOCK_BASE::reserve_overflow(size_t size) {
    const size_t pending = get_pending();
    const size_t held = overflow ? static_cast<size_t>(overflow->get_size()) : 0;
    if (overflow && held - overflow_end >= size) return;
    if (overflow && held >= pending + size) {
        auto* bytes = static_cast<uint8_t*>(overflow->get_writable_data());
        if (pending) std::memmove(bytes, bytes + overflow_start, pending);
    } else {
        regrow(overflow, pending + size,
               overflow ? static_cast<const uint8_t*>(overflow->get_data()) + overflow_start : nullptr, pending);
    }
    overflow_start = 0;
    overflow_end = pending;
}

uint8_t* BLOCK_BASE::place_output(size_t size, bool& direct) {
    direct = get_pending() == 0 && get_destination_room() >= size;
    if (direct) return destination + destination_filled;
    reserve_overflow(size);
    return static_cast<uint8_t*>(overflow->get_writable_data()) + overflow_end;
}

void BLOCK_BASE::commit_output(size_t size, bool direct) {
    last_direct = direct;
    if (direct) {
        destination_filled += size;
        total_out += size;
        return;
    }
    overflow_end += size;
    deliver_pending();
}

// ---------------------------------------------------------------------------
// Block compression

template <class T>
int32_t BLOCK_COMPRESSOR<T>::compress(const void* input, size_t length, size_t& consumed) {
    deliver_pending();
    if (get_destination_room() == 0) return 0;  // the holder empties its destination first
    const size_t n = length - std::min(consumed, length);
    if (n > MAXIMUM_BLOCK_CONTENT) return 1;
    const size_t reserve = T::block_bound(n);
    bool direct = false;
    uint8_t* block = place_output(reserve, direct);
    size_t body = reserve - 4;
    // A failed block leaves nothing behind, so the data made so far stays a
    // valid run of blocks.
    if (!compress_block(static_cast<const uint8_t*>(input) + consumed, n, block + 4, body) || body > UINT32_MAX) {
        return 1;
    }
    store_u32(block, static_cast<uint32_t>(body));
    commit_output(body + 4, direct);
    total_in += n;
    consumed = length;
    return 0;
}

LZ4_COMPRESSOR::LZ4_COMPRESSOR(int32_t) {}
LZ4_COMPRESSOR::~LZ4_COMPRESSOR() = default;

size_t LZ4_COMPRESSOR::block_bound(size_t n) { return n > LZ4_LARGEST_INPUT ? 8 : n + n / 255 + 16 + 8; }

bool LZ4_COMPRESSOR::compress_block(const uint8_t* input, size_t length, uint8_t* output, size_t& output_size) {
    if (output_size < 4 || length > LZ4_LARGEST_INPUT) return false;
    store_u32(output, static_cast<uint32_t>(length));
    LZ4_stream_t state;  // LZ4's work state lives on the stack
    const int capacity = static_cast<int>(std::min<size_t>(output_size - 4, INT_MAX));
    const int made = LZ4_compress_fast_extState(&state, reinterpret_cast<const char*>(input),
                                                reinterpret_cast<char*>(output + 4), static_cast<int>(length),
                                                capacity, 1);
    if (made <= 0) return false;
    output_size = static_cast<size_t>(made) + 4;
    return true;
}

ZSTD_COMPRESSOR::ZSTD_COMPRESSOR(int32_t compression_level) : level(compression_level) {}
ZSTD_COMPRESSOR::~ZSTD_COMPRESSOR() { return_compression_context(context); }

size_t ZSTD_COMPRESSOR::block_bound(size_t n) { return ZSTD_COMPRESSBOUND(n) + 4; }

bool ZSTD_COMPRESSOR::compress_block(const uint8_t* input, size_t length, uint8_t* output, size_t& output_size) {
    if (!context) context = borrow_compression_context();
    if (!context) return false;
    const size_t made = ZSTD_compressCCtx(context, output, output_size, input, length, level);
    if (ZSTD_isError(made) || made == 0) return false;
    output_size = made;
    return true;
}

template class BLOCK_COMPRESSOR<LZ4_COMPRESSOR>;
template class BLOCK_COMPRESSOR<ZSTD_COMPRESSOR>;

// ---------------------------------------------------------------------------
// Block uncompression

template <class T>
bool BLOCK_UNCOMPRESSOR<T>::announced_size_allowed(uint64_t size) const {
    const uint64_t made = produced();
    return size <= MAXIMUM_BLOCK_CONTENT && made <= content_limit && size <= content_limit - made;
}

template <class T>
bool BLOCK_UNCOMPRESSOR<T>::read_block_size(const uint8_t* input, size_t length, size_t& consumed) {
    if (assembled == 0 && length - consumed >= 4) {
        block_size = load_u32(input + consumed);
        consumed += 4;
    } else {
        if (!assembly) regrow(assembly, MINIMUM_SIDE_BUFFER, nullptr, 0);
        const size_t take = std::min<size_t>(4 - assembled, length - consumed);
        std::memcpy(static_cast<uint8_t*>(assembly->get_writable_data()) + assembled, input + consumed, take);
        assembled += take;
        consumed += take;
        if (assembled < 4) return false;
        block_size = load_u32(static_cast<const uint8_t*>(assembly->get_data()));
        assembled = 0;
    }
    size_known = true;
    return true;
}

template <class T>
bool BLOCK_UNCOMPRESSOR<T>::collect_input(const uint8_t* input, size_t length, size_t& consumed, const uint8_t*& body) {
    const size_t available = length - consumed;
    if (assembled == 0 && available >= block_size) {
        body = input + consumed;
        consumed += block_size;
        return true;
    }
    const size_t take = std::min<size_t>(block_size - assembled, available);
    // The input ended right after the size word: no body byte to hold yet.
    if (take == 0) return false;
    const size_t held = assembly ? static_cast<size_t>(assembly->get_size()) : 0;
    if (held < assembled + take) {
        // Grows with the bytes that actually arrive, not with the size the
        // block only announces.
        const size_t wanted = std::min<size_t>(block_size, std::max(assembled + take, held * 2));
        regrow(assembly, wanted, assembly ? static_cast<const uint8_t*>(assembly->get_data()) : nullptr, assembled);
    }
    std::memcpy(static_cast<uint8_t*>(assembly->get_writable_data()) + assembled, input + consumed, take);
    assembled += take;
    consumed += take;
    if (assembled < block_size) return false;
    body = static_cast<const uint8_t*>(assembly->get_data());
    return true;
}

template <class T>
int32_t BLOCK_UNCOMPRESSOR<T>::next_block(const uint8_t* body, size_t size) {
    total_in += size + 4;
    return static_cast<T*>(this)->uncompress_block(body, size);
}

template <class T>
int32_t BLOCK_UNCOMPRESSOR<T>::uncompress(const void* input, size_t length, size_t& consumed) {
    const auto* bytes = static_cast<const uint8_t*>(input);
    deliver_pending();
    while (consumed < length && get_destination_room() > 0) {
        if (!size_known) {
            if (!read_block_size(bytes, length, consumed)) return 0;
            if (block_size > largest_block_body()) return 1;
        }
        const uint8_t* body = nullptr;
        if (!collect_input(bytes, length, consumed, body)) return 0;
        size_known = false;
        const int32_t result = next_block(body, block_size);
        assembled = 0;
        if (result != 0) return 1;
    }
    return 0;
}

LZ4_UNCOMPRESSOR::~LZ4_UNCOMPRESSOR() = default;

int32_t LZ4_UNCOMPRESSOR::uncompress_block(const uint8_t* body, size_t size) {
    if (size < 4) return 1;
    const uint32_t raw_size = load_u32(body);
    if (!announced_size_allowed(raw_size)) return 1;
    bool direct = false;
    uint8_t* out = place_output(raw_size, direct);
    const int made = LZ4_decompress_safe(reinterpret_cast<const char*>(body + 4), reinterpret_cast<char*>(out),
                                         static_cast<int>(size - 4), static_cast<int>(raw_size));
    if (made < 0 || static_cast<uint32_t>(made) != raw_size) return 1;
    commit_output(raw_size, direct);
    return 0;
}

ZSTD_UNCOMPRESSOR::~ZSTD_UNCOMPRESSOR() { return_decompression_context(context); }

int32_t ZSTD_UNCOMPRESSOR::uncompress_block(const uint8_t* body, size_t size) {
    ZSTD_frameHeader header;
    const size_t parsed = ZSTD_getFrameHeader_advanced(&header, body, size, ZSTD_f_zstd1);
    if (ZSTD_isError(parsed) || parsed != 0) return 1;
    if (header.frameType == ZSTD_skippableFrame) return 0;
    const unsigned long long content = header.frameContentSize;
    if (content == ZSTD_CONTENTSIZE_UNKNOWN || content == ZSTD_CONTENTSIZE_ERROR) return 1;
    if (!announced_size_allowed(content)) return 1;
    // Exactly one frame per block.
    if (ZSTD_findFrameCompressedSize(body, size) != size) return 1;
    if (!context) context = borrow_decompression_context();
    if (!context) return 1;
    bool direct = false;
    uint8_t* out = place_output(static_cast<size_t>(content), direct);
    const size_t made = ZSTD_decompressDCtx(context, out, static_cast<size_t>(content), body, size);
    if (ZSTD_isError(made) || made != content) return 1;
    commit_output(made, direct);
    return 0;
}

template class BLOCK_UNCOMPRESSOR<LZ4_UNCOMPRESSOR>;
template class BLOCK_UNCOMPRESSOR<ZSTD_UNCOMPRESSOR>;

// ---------------------------------------------------------------------------
// zlib

namespace {

z_stream* make_zlib_record() {
    auto* record = static_cast<z_stream*>(ZLIB_MEMORY_POOL::get_instance().allocate(sizeof(z_stream), 0, nullptr, true));
    std::memset(record, 0, sizeof(z_stream));
    record->zalloc = zlib_alloc;
    record->zfree = zlib_free;
    return record;
}

}  // namespace

ZIP_BASE::~ZIP_BASE() { release_stream(); }

void ZIP_BASE::set_destination(void* place, size_t capacity, size_t filled) {
    destination = static_cast<uint8_t*>(place);
    destination_capacity = capacity;
    destination_filled = std::min(filled, capacity);
}

uint64_t ZIP_BASE::get_total_in() const { return stream ? stream->total_in : 0; }
uint64_t ZIP_BASE::get_total_out() const { return stream ? stream->total_out : 0; }

void ZIP_BASE::release_stream() {
    if (!stream) return;
    ZLIB_MEMORY_POOL::get_instance().release(stream, 0);
    stream = nullptr;
}

int32_t ZIP_BASE::run(int (*call)(z_stream_s*, int), int flush, const void* input, size_t length, size_t& consumed) {
    const size_t offered = std::min<size_t>(length - std::min(consumed, length), UINT_MAX);
    const size_t room = std::min<size_t>(get_destination_room(), UINT_MAX);
    stream->next_in = offered ? const_cast<Bytef*>(static_cast<const Bytef*>(input) + consumed) : Z_NULL;
    stream->avail_in = static_cast<uInt>(offered);
    stream->next_out = destination + destination_filled;
    stream->avail_out = static_cast<uInt>(room);
    const int code = call(stream, flush);
    consumed += offered - stream->avail_in;
    destination_filled += room - stream->avail_out;
    stream->next_in = Z_NULL;
    stream->avail_in = 0;
    return code;
}

ZIP_COMPRESSOR::ZIP_COMPRESSOR(int32_t compression_level) : level(compression_level) {}

ZIP_COMPRESSOR::~ZIP_COMPRESSOR() {
    if (stream) deflateEnd(stream);
    release_stream();
}

int32_t ZIP_COMPRESSOR::compress(const void* input, size_t length, size_t& consumed) {
    if (!stream) {
        stream = make_zlib_record();
        const int code = deflateInit2(stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
        if (code != Z_OK) {
            release_stream();
            return code;
        }
    }
    return run(deflate, Z_NO_FLUSH, input, length, consumed);
}

int32_t ZIP_COMPRESSOR::flush_output(bool finish) {
    if (!stream) return Z_STREAM_ERROR;
    size_t none = 0;
    const int code = run(deflate, finish ? Z_FINISH : Z_FULL_FLUSH, nullptr, 0, none);
    // zlib's "no progress possible": a repeated flush with nothing new.
    return code == Z_BUF_ERROR ? Z_OK : code;
}

ZIP_UNCOMPRESSOR::ZIP_UNCOMPRESSOR(bool raw_data) : raw(raw_data) {}

ZIP_UNCOMPRESSOR::~ZIP_UNCOMPRESSOR() {
    if (stream) inflateEnd(stream);
    release_stream();
}

int32_t ZIP_UNCOMPRESSOR::uncompress(const void* input, size_t length, size_t& consumed) {
    if (!stream) {
        stream = make_zlib_record();
        const int code = inflateInit2(stream, raw ? -15 : 15);
        if (code != Z_OK) {
            release_stream();
            return code;
        }
    }
    const int code = run(inflate, Z_NO_FLUSH, input, length, consumed);
    if (code == Z_STREAM_END) {
        finished = true;
        return Z_OK;
    }
    return code;
}

}  // namespace vhcompression
