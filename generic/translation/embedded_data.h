#pragma once
// Link data carried inside a printed text: 0x01, the data as Base64, 0x02,
// the visible text, 0x01. The text travels as an ordinary STRING; the layout
// reads the data back, logs and editor fields strip it.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/core/token_parser.h"
#include "generic/object/property_record.h"
#include "generic/streams/stream.h"

namespace vhtranslation {

class TRANSLATABLE;

constexpr char EMBEDDED_DATA_MARK = 0x01;
constexpr char EMBEDDED_DATA_SEPARATOR = 0x02;

// Collects bytes and appends their Base64 text to `target` on every flush
// (and when destroyed). The target must outlive the stream.
class EMBEDDED_DATA_OUTPUT_STREAM : public vhcore::OUTPUT_STREAM {
public:
    explicit EMBEDDED_DATA_OUTPUT_STREAM(vhcore::STRING& target);
    ~EMBEDDED_DATA_OUTPUT_STREAM() override;
    int64_t write(const void* data, int64_t length) override;
    int32_t flush() override;

private:
    vhcore::STRING& target_;
    std::vector<uint8_t> bytes_;
};

// Reads the bytes of Base64 text fed to it.
class EMBEDDED_DATA_INPUT_STREAM : public vhcore::INPUT_STREAM {
public:
    EMBEDDED_DATA_INPUT_STREAM();
    ~EMBEDDED_DATA_INPUT_STREAM() override;
    void put_text(const vhcore::STRING& base64);
    int64_t read(void* buffer, int64_t length) override;

private:
    vhcore::STRING pending_;
    std::vector<uint8_t> decoded_;
    size_t position_ = 0;
};

// The data bytes of a record (count, then code and typed value per entry) as
// Base64; the empty text for an empty record.
vhcore::STRING encode_embedded_data(const vhcore::RECORD& data);
// The link data of a value as Base64; false (out untouched) when it has none.
bool get_embedded_data_text(const TRANSLATABLE& value, vhcore::STRING& out);
// The mirror of encode_embedded_data: false (record emptied) when the text is not a whole record.
bool decode_embedded_data(const vhcore::STRING& base64, vhcore::RECORD& out);

// Appends value wrapped with its link data (trimmed); without data, the
// value as it stands.
void append_embedded_value(vhcore::STRING& out, const vhcore::STRING& data_text, const vhcore::STRING& value);

// Strips every link's data and marks, keeping the visible texts.
void remove_embedded_data(vhcore::STRING& text);

// The visible text after a leading link header (the whole text when there is
// none). `offset` is set to the byte where the answer begins.
vhcore::STRING skip_embedded_data_header(const vhcore::STRING_BUILDER& text, int32_t& offset);
vhcore::STRING skip_embedded_data_header(const vhcore::STRING& text, int32_t& offset);

// Splits a text with links into words for the text layout. Every word of a
// link's visible text reports the link's Base64 data in `link_data`; the end
// mark is consumed with the link's last word.
class EMBEDDED_DATA_PARSER : public vhcore::TOKEN_PARSER {
public:
    enum STATE : int32_t {
        PLAIN = 0,
        IN_DATA = 1,
        LINK_TEXT = 2,
        LINK_TEXT_CONTINUED = 3,
        LINK_CLOSED_CONTINUED = 4,
        LINK_CLOSED = 5,
    };

    EMBEDDED_DATA_PARSER();
    void reset() override;
    void clear_token() override;
    void finish_token() override;
    bool is_character_mode() const override { return true; }
    bool has_token() const override;
    void add_character(char32_t code_point) override;
    bool is_separator(char32_t code_point) override;
    bool is_token_end(char32_t code_point, int32_t& skip) override;

    vhcore::STRING link_data;
    int32_t state = PLAIN;
    // Separators skipped before the current token.
    uint32_t skipped_spaces = 0;
    uint32_t skipped_line_ends = 0;
    uint32_t skipped_zero_width = 0;

private:
    vhcore::STRING_BUILDER saved_;
    vhcore::STRING_BUILDER working_;
    bool end_mark_taken_ = false;
};

}  // namespace vhtranslation
