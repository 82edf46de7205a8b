#include "generic/compression/zstd_contexts.h"

#include <zstd.h>

namespace vhcompression {

namespace {

constexpr int KEPT = 2;

// Set once this thread's cache is gone (thread exit, then static
// destruction): contexts given back later are freed at once.
thread_local bool t_cache_gone = false;

struct CONTEXT_CACHE {
    ZSTD_DCtx* decompression[KEPT] = {};
    ZSTD_CCtx* compression[KEPT] = {};
    int decompression_count = 0;
    int compression_count = 0;

    ~CONTEXT_CACHE() {
        for (int i = 0; i < decompression_count; ++i) ZSTD_freeDCtx(decompression[i]);
        for (int i = 0; i < compression_count; ++i) ZSTD_freeCCtx(compression[i]);
        t_cache_gone = true;
    }
};

CONTEXT_CACHE* cache() {
    if (t_cache_gone) return nullptr;
    thread_local CONTEXT_CACHE kept;
    return &kept;
}

}  // namespace

ZSTD_DCtx* borrow_decompression_context() {
    CONTEXT_CACHE* kept = cache();
    if (kept && kept->decompression_count > 0) return kept->decompression[--kept->decompression_count];
    return ZSTD_createDCtx();
}

ZSTD_CCtx* borrow_compression_context() {
    CONTEXT_CACHE* kept = cache();
    if (kept && kept->compression_count > 0) return kept->compression[--kept->compression_count];
    return ZSTD_createCCtx();
}

void return_decompression_context(ZSTD_DCtx* context) {
    if (!context) return;
    CONTEXT_CACHE* kept = cache();
    // A context in an unknown state is not kept.
    if (kept && kept->decompression_count < KEPT &&
        !ZSTD_isError(ZSTD_DCtx_reset(context, ZSTD_reset_session_and_parameters))) {
        kept->decompression[kept->decompression_count++] = context;
        return;
    }
    ZSTD_freeDCtx(context);
}

void return_compression_context(ZSTD_CCtx* context) {
    if (!context) return;
    CONTEXT_CACHE* kept = cache();
    if (kept && kept->compression_count < KEPT &&
        !ZSTD_isError(ZSTD_CCtx_reset(context, ZSTD_reset_session_and_parameters))) {
        kept->compression[kept->compression_count++] = context;
        return;
    }
    ZSTD_freeCCtx(context);
}

}  // namespace vhcompression
