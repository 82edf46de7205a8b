#include "generic/streams/text_reader.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "generic/core/string_builder.h"
#include "generic/streams/buffered_stream.h"

namespace vhcore {

namespace {

constexpr int64_t LARGEST_PRESIZED_TEXT = 0x7FFFFFFE;
constexpr int32_t LINE_BUILDER_CAPACITY = 1024;

// The reader's buffered stream, opened up for the byte loops of the readers:
// single bytes and runs of bytes come straight out of the buffer.
class TEXT_INPUT_BUFFER final : public BUFFERED_INPUT_STREAM {
public:
    using BUFFERED_INPUT_STREAM::BUFFERED_INPUT_STREAM;

    // False when there is no byte; the status then says why.
    bool next_byte(uint8_t& byte) {
        if (cursor < valid) {
            byte = data()[cursor++];
            return true;
        }
        return read(&byte, 1) == 1;
    }

    // The buffered bytes not yet consumed, refilling when none are left; 0
    // (with the status set) at the end or on an error.
    int64_t peek(const uint8_t*& bytes) {
        if (cursor >= valid && refill() == 0) {
            status = STREAM_STATUS_SHORT_READ;
            return 0;
        }
        bytes = data() + cursor;
        return valid - cursor;
    }

    void consume(int64_t count) { cursor += count; }

private:
    const uint8_t* data() const { return static_cast<const uint8_t*>(buffer->get_data()); }
};

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

template <class CHARACTER>
class STREAMED_STRING_READER_IMPLEMENTATION final : public STRING_READER {
    static constexpr bool WIDE = std::is_same_v<CHARACTER, char16_t>;
    using UNIT = std::conditional_t<WIDE, char16_t, uint8_t>;

public:
    STREAMED_STRING_READER_IMPLEMENTATION(REFERENCE_COUNTER<BUFFERED_INPUT_STREAM> stream, bool native_order)
        : STRING_READER(std::move(stream)), native_order_(native_order) {}

    // Text still to be read, after what is held already.
    void hold(UNIT unit) {
        if (held_count_ < HELD_LIMIT) held_[held_count_++] = unit;
    }

    void read_line_into_builder(int32_t& result, STRING_BUILDER& builder) override {
        bool terminated = false;
        bool read_any = false;
        result = read_line_parts(builder, terminated, read_any);
    }

    void read_all_into_builder(int32_t& result, STRING_BUILDER& builder) override {
        const int64_t size = stream_->get_size();
        if (size >= 0 && size <= LARGEST_PRESIZED_TEXT) {
            // The text's final block, allocated once; room is kept for what
            // the builder already holds.
            const int64_t wanted = builder.length() + size + 1;
            if (wanted <= std::numeric_limits<int32_t>::max()) builder.set_capacity(static_cast<int32_t>(wanted));
        }
        bool read_total = false;
        for (;;) {
            bool terminated = false;
            bool read_any = false;
            const int32_t line_result = read_line_parts(builder, terminated, read_any);
            read_total = read_total || read_any;
            if (line_result != STREAM_STATUS_GOOD || !terminated) break;
            // A line that had its terminator keeps its break, even when the
            // look-ahead after a final CR met the end of the stream.
            builder.append_char('\n');
        }
        result = read_total ? STREAM_STATUS_GOOD : stream_->status;
    }

private:
    static constexpr int HELD_LIMIT = 3;

    TEXT_INPUT_BUFFER& buffer() const { return static_cast<TEXT_INPUT_BUFFER&>(*stream_); }

    // A character read ahead becomes the next one to be read.
    void put_back(UNIT unit) {
        if (held_next_ > 0) {
            held_[--held_next_] = unit;
        } else if (held_count_ < HELD_LIMIT) {
            for (int i = held_count_; i > 0; --i) held_[i] = held_[i - 1];
            held_[0] = unit;
            ++held_count_;
        }
    }

    bool take_held(UNIT& unit) {
        if (held_next_ >= held_count_) return false;
        unit = held_[held_next_++];
        if (held_next_ == held_count_) held_next_ = held_count_ = 0;
        return true;
    }

    // False when the character does not exist (the stream's status says why).
    bool read_unit(UNIT& unit) {
        if (take_held(unit)) return true;
        if constexpr (WIDE) {
            uint8_t first = 0;
            uint8_t second = 0;
            if (!buffer().next_byte(first) || !buffer().next_byte(second)) return false;
            unit = native_order_ ? static_cast<char16_t>(first | (second << 8))
                                 : static_cast<char16_t>(second | (first << 8));
            return true;
        } else {
            return buffer().next_byte(unit);
        }
    }

    void append_unit(STRING_BUILDER& builder, UNIT unit) {
        if constexpr (WIDE) {
            if (is_high_surrogate(unit)) {
                // A pair is one code point; a half without its partner is U+FFFD.
                UNIT next = 0;
                if (read_unit(next)) {
                    if (is_low_surrogate(next)) {
                        builder.append_code_point(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(next) - 0xDC00));
                        return;
                    }
                    put_back(next);
                }
                builder.append_code_point(REPLACEMENT_CHARACTER);
            } else if (is_low_surrogate(unit)) {
                builder.append_code_point(REPLACEMENT_CHARACTER);
            } else {
                builder.append_code_point(unit);  // U+0000 adds nothing
            }
        } else {
            builder.append_char(static_cast<char>(unit));
        }
    }

    // Appends the run of plain bytes in the stream's buffer; false when the
    // buffer ends in the run (the caller looks again).
    bool append_byte_run(STRING_BUILDER& builder, bool& read_any) {
        const uint8_t* bytes = nullptr;
        const int64_t available = buffer().peek(bytes);
        int64_t run = 0;
        while (run < available && bytes[run] != '\r' && bytes[run] != '\n') ++run;
        if (run > 0) {
            builder.append(reinterpret_cast<const char*>(bytes), static_cast<int32_t>(run));
            buffer().consume(run);
            read_any = true;
        }
        return run < available;
    }

    int32_t read_line_parts(STRING_BUILDER& builder, bool& terminated, bool& read_any) {
        for (;;) {
            if constexpr (!WIDE) {
                if (held_count_ == 0 && !append_byte_run(builder, read_any) && !buffer().is_good())
                    return read_any ? STREAM_STATUS_GOOD : buffer().status;
            }
            UNIT unit = 0;
            if (!read_unit(unit)) return read_any ? STREAM_STATUS_GOOD : buffer().status;
            read_any = true;
            if (unit == '\r' || unit == '\n') {
                terminated = true;
                UNIT next = 0;
                if (unit == '\r' && read_unit(next) && next != '\n') put_back(next);
                return STREAM_STATUS_GOOD;
            }
            append_unit(builder, unit);
        }
    }

    UNIT held_[HELD_LIMIT] = {};
    int held_count_ = 0;
    int held_next_ = 0;
    // The 16-bit form: bytes of a unit used in the order read (little-endian)
    // when true, swapped when false.
    bool native_order_;
};

using NARROW_READER = STREAMED_STRING_READER_IMPLEMENTATION<char>;
using WIDE_READER = STREAMED_STRING_READER_IMPLEMENTATION<char16_t>;

// Reads a byte-order mark. Bytes that turn out not to be one stay in the
// reader as text still to be read.
STRING_READER* detect_encoding(REFERENCE_COUNTER<TEXT_INPUT_BUFFER> stream) {
    TEXT_INPUT_BUFFER& in = *stream;
    uint8_t bytes[3] = {};
    int count = 0;
    bool wide = false;
    bool swapped = false;
    if (in.next_byte(bytes[0])) {
        count = 1;
        if (bytes[0] == 0xFE || bytes[0] == 0xFF) {
            if (in.next_byte(bytes[1])) {
                count = 2;
                if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
                    wide = true;
                } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
                    wide = swapped = true;
                }
            }
        } else if (bytes[0] == 0xEF) {
            if (in.next_byte(bytes[1])) {
                count = 2;
                if (bytes[1] == 0xBB && in.next_byte(bytes[2])) {
                    count = bytes[2] == 0xBF ? 0 : 3;
                }
            }
        }
    }
    if (wide) {
        if (swapped)
            in.flags |= STREAM_FLAG_BYTE_SWAPPED;
        else
            in.flags &= ~STREAM_FLAG_BYTE_SWAPPED;
        return new WIDE_READER(std::move(stream), !swapped);
    }
    auto* reader = new NARROW_READER(std::move(stream), true);
    for (int i = 0; i < count; ++i) reader->hold(bytes[i]);
    return reader;
}

}  // namespace

STRING_READER::STRING_READER(REFERENCE_COUNTER<BUFFERED_INPUT_STREAM> stream) : stream_(std::move(stream)) {}

bool STRING_READER::create(REFERENCE_COUNTER<STRING_READER>& out, const INPUT_STREAM_REFERENCE& stream,
                           int32_t encoding) {
    out.reset();
    if (!stream) return false;
    REFERENCE_COUNTER<TEXT_INPUT_BUFFER> buffered(new TEXT_INPUT_BUFFER(stream, BUFFER_SIZE));
    switch (encoding) {
        case TEXT_ENCODING_UTF8:
            out = new NARROW_READER(std::move(buffered), true);
            break;
        case TEXT_ENCODING_DETECT:
        // Text written with a UTF-8 mark is read back through the mark.
        case TEXT_ENCODING_UTF8_WITH_MARK:
            out = detect_encoding(std::move(buffered));
            break;
        default:
            out = new WIDE_READER(std::move(buffered), true);
            break;
    }
    return true;
}

void STRING_READER::read_all(int32_t& result, STRING& out) {
    const int64_t size = stream_->get_size();
    STRING_BUILDER builder = STRING_BUILDER::construct_reserved(LINE_BUILDER_CAPACITY);
    read_all_into_builder(result, builder);
    if (builder.is_empty())
        out.clear();
    else
        // With the size known the block was made at the text's final size.
        out = builder.to_string(size >= 0 && size <= LARGEST_PRESIZED_TEXT ? 1 : 0);
}

void STRING_READER::read_line(int32_t& result, STRING& out) {
    STRING_BUILDER builder = STRING_BUILDER::construct_reserved(LINE_BUILDER_CAPACITY);
    read_line_into_builder(result, builder);
    out = builder.to_string(0);
}

}  // namespace vhcore
