#pragma once
// Text writers over binary output streams: UTF-8 bytes or UTF-16 units
// (always little-endian), lines ended by CR LF. Made by STRING_WRITER::create
// (generic/core/string_writer.h) with a TEXT_ENCODING word.
#include <cstddef>
#include <cstdint>

#include "generic/core/string_writer.h"
#include "generic/streams/stream.h"
#include "generic/streams/text_encoding.h"

namespace vhcore {

// char: UTF-8 bytes; char16_t: UTF-16 units. Each operation answers the
// stream's status after its last write.
template <class CHARACTER>
class STREAMED_STRING_WRITER_IMPLEMENTATION final : public STRING_WRITER {
public:
    explicit STREAMED_STRING_WRITER_IMPLEMENTATION(OUTPUT_STREAM_REFERENCE output);
    void write(int32_t& result, const STRING& text) override;
    void write_line(int32_t& result, const STRING& text) override;
    void flush(int32_t& result) override;
    OUTPUT_STREAM* get_stream() const { return stream.get(); }

    // Writers are small and many (one per log file, per XML document): they
    // come from the container allocator's pools.
    static void* allocate(size_t size);
    static void free(void* block, size_t size);
    static void* operator new(size_t size) { return allocate(size); }
    static void operator delete(void* block, size_t size) { free(block, size); }

private:
    OUTPUT_STREAM_REFERENCE stream;
};

extern template class STREAMED_STRING_WRITER_IMPLEMENTATION<char>;
extern template class STREAMED_STRING_WRITER_IMPLEMENTATION<char16_t>;

}  // namespace vhcore
