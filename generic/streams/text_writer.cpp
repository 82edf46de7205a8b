#include "generic/streams/text_writer.h"

#include <bit>
#include <type_traits>
#include <utility>
#include <vector>

#include "generic/memory/size_class_allocator.h"

namespace vhcore {

namespace {

constexpr uint8_t UTF8_MARK[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t UTF16_MARK[] = {0xFF, 0xFE};

// UTF-16 units as little-endian bytes, whatever the machine's order.
void write_units(OUTPUT_STREAM& stream, const char16_t* units, int32_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        stream.write(units, static_cast<int64_t>(count) * 2);
    } else {
        std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
        for (int32_t i = 0; i < count; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
        }
        stream.write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
}

}  // namespace

template <class CHARACTER>
STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::STREAMED_STRING_WRITER_IMPLEMENTATION(
    OUTPUT_STREAM_REFERENCE output)
    : stream(std::move(output)) {}

template <class CHARACTER>
void STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::write(int32_t& result, const STRING& text) {
    if constexpr (std::is_same_v<CHARACTER, char16_t>) {
        STRING_UTF16_ADAPTER utf16(text);
        const char16_t* units = utf16.utf16_text();
        write_units(*stream, units, utf16.utf16_length());
    } else {
        stream->write(text.c_str(), text.length());
    }
    result = stream->status;
}

template <class CHARACTER>
void STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::write_line(int32_t& result, const STRING& text) {
    write(result, text);
    if constexpr (std::is_same_v<CHARACTER, char16_t>) {
        const char16_t cr = u'\r';
        const char16_t lf = u'\n';
        write_units(*stream, &cr, 1);
        write_units(*stream, &lf, 1);
    } else {
        stream->write("\r", 1);
        stream->write("\n", 1);
    }
    result = stream->status;
}

template <class CHARACTER>
void STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::flush(int32_t& result) {
    result = stream->flush();
}

template <class CHARACTER>
void* STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::allocate(size_t size) {
    return stl_pool_allocate_multi_threaded(size);
}

template <class CHARACTER>
void STREAMED_STRING_WRITER_IMPLEMENTATION<CHARACTER>::free(void* block, size_t size) {
    stl_pool_free_multi_threaded(block, size);
}

template class STREAMED_STRING_WRITER_IMPLEMENTATION<char>;
template class STREAMED_STRING_WRITER_IMPLEMENTATION<char16_t>;

bool STRING_WRITER::create(REFERENCE_COUNTER<STRING_WRITER>& out, OUTPUT_STREAM* stream, int32_t encoding) {
    out.reset();
    if (!stream) return false;
    const uint8_t* mark = nullptr;
    int64_t mark_length = 0;
    switch (encoding) {
        case TEXT_ENCODING_UTF8:
        case TEXT_ENCODING_DETECT:
            out = new STREAMED_STRING_WRITER_IMPLEMENTATION<char>(stream);
            break;
        case TEXT_ENCODING_UTF8_WITH_MARK:
            out = new STREAMED_STRING_WRITER_IMPLEMENTATION<char>(stream);
            mark = UTF8_MARK;
            mark_length = sizeof UTF8_MARK;
            break;
        default:
            // The flag tells the stream's other writers; the text itself is
            // little-endian either way.
            if (encoding == TEXT_ENCODING_UTF16) stream->flags &= ~STREAM_FLAG_BYTE_SWAPPED;
            if (encoding == TEXT_ENCODING_UTF16_SWAPPED) stream->flags |= STREAM_FLAG_BYTE_SWAPPED;
            out = new STREAMED_STRING_WRITER_IMPLEMENTATION<char16_t>(stream);
            mark = UTF16_MARK;
            mark_length = sizeof UTF16_MARK;
            break;
    }
    // A mark belongs only at the very start: not after existing bytes, and
    // not where the position cannot be told.
    if (mark && stream->get_position() == 0) stream->write(mark, mark_length);
    return true;
}

}  // namespace vhcore
