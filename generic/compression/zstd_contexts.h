#pragma once
// zstd contexts are large and slow to make, and an archive opens a stream
// per entry: each thread keeps a few given back for its next streams.
struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace vhcompression {

// A context ready for a new frame, or null when zstd cannot make one.
ZSTD_DCtx_s* borrow_decompression_context();
ZSTD_CCtx_s* borrow_compression_context();
// Takes the context back (null is ignored): kept for this thread or freed.
void return_decompression_context(ZSTD_DCtx_s* context);
void return_compression_context(ZSTD_CCtx_s* context);

}  // namespace vhcompression
