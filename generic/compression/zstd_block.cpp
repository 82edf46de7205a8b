#include "generic/compression/zstd_block.h"

#include <algorithm>

#include <zstd.h>

#include "generic/compression/zstd_contexts.h"

namespace vhcompression {

namespace {

// Output grows by at most this much at a time while a frame decompresses.
constexpr size_t OUTPUT_STEP = size_t{1} << 20;

struct DECOMPRESSION_CONTEXT {
    ZSTD_DCtx* context = borrow_decompression_context();
    ~DECOMPRESSION_CONTEXT() { return_decompression_context(context); }
};

bool uncompress_frame(ZSTD_DCtx* context, const uint8_t* frame, size_t frame_length, size_t limit, BLOCK_BYTES& out) {
    const unsigned long long content_size = ZSTD_getFrameContentSize(frame, frame_length);
    if (content_size == ZSTD_CONTENTSIZE_UNKNOWN || content_size == ZSTD_CONTENTSIZE_ERROR) return false;
    if (content_size > limit - out.size()) return false;
    const size_t compressed = ZSTD_findFrameCompressedSize(frame, frame_length);
    if (ZSTD_isError(compressed) || compressed != frame_length) return false;

    if (ZSTD_isError(ZSTD_DCtx_reset(context, ZSTD_reset_session_only))) return false;
    const size_t frame_end = out.size() + static_cast<size_t>(content_size);
    ZSTD_inBuffer in{frame, frame_length, 0};
    for (;;) {
        const size_t produced_before = out.size();
        // One byte beyond the announced end catches a frame that delivers more.
        const size_t room = std::min(OUTPUT_STEP, frame_end + 1 - produced_before);
        out.resize(produced_before + room);
        ZSTD_outBuffer sink{out.data() + produced_before, room, 0};
        const size_t result = ZSTD_decompressStream(context, &sink, &in);
        out.resize(produced_before + sink.pos);
        if (ZSTD_isError(result)) return false;
        if (out.size() > frame_end) return false;
        if (result == 0) break;  // frame complete
        if (sink.pos == 0 && in.pos == in.size) return false;  // input ran out mid-frame
    }
    return in.pos == in.size && out.size() == frame_end;
}

}  // namespace

bool compress_zstd_block(const void* source, size_t length, int level, BLOCK_BYTES& out) {
    const size_t bound = ZSTD_compressBound(length);
    if (ZSTD_isError(bound) || bound > UINT32_MAX) return false;
    const size_t old_size = out.size();
    out.resize(old_size + 4 + bound);
    ZSTD_CCtx* context = borrow_compression_context();
    const size_t frame = context ? ZSTD_compressCCtx(context, out.data() + old_size + 4, bound, source, length, level)
                                 : ZSTD_compress(out.data() + old_size + 4, bound, source, length, level);
    return_compression_context(context);
    if (ZSTD_isError(frame)) {
        out.resize(old_size);
        return false;
    }
    const uint32_t frame_length = static_cast<uint32_t>(frame);
    for (int i = 0; i < 4; ++i) out[old_size + i] = static_cast<uint8_t>(frame_length >> (8 * i));
    out.resize(old_size + 4 + frame);
    return true;
}

bool uncompress_zstd_blocks(const void* source, size_t length, size_t limit, BLOCK_BYTES& out) {
    DECOMPRESSION_CONTEXT context;
    if (!context.context) return false;
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (out.size() > limit) return false;
    size_t offset = 0;
    while (offset < length) {
        if (length - offset < 4) return false;
        uint32_t frame_length = 0;
        for (int i = 0; i < 4; ++i) frame_length |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
        offset += 4;
        if (frame_length > length - offset) return false;
        if (!uncompress_frame(context.context, bytes + offset, frame_length, limit, out)) return false;
        offset += frame_length;
    }
    return true;
}

}  // namespace vhcompression
