#include "generic/translation/embedded_data.h"

#include <cryptopp/base64.h>

#include <cstring>
#include <utility>

#include "generic/core/unicode.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/base_n.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {

EMBEDDED_DATA_OUTPUT_STREAM::EMBEDDED_DATA_OUTPUT_STREAM(vhcore::STRING& target) : target_(target) {
    bytes_.reserve(256);
}

EMBEDDED_DATA_OUTPUT_STREAM::~EMBEDDED_DATA_OUTPUT_STREAM() { flush(); }

int64_t EMBEDDED_DATA_OUTPUT_STREAM::write(const void* data, int64_t length) {
    if (length <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + length);
    return length;
}

int32_t EMBEDDED_DATA_OUTPUT_STREAM::flush() {
    if (!bytes_.empty()) {
        const vhcore::STRING text = vhcrypt::base64_encode(bytes_.data(), bytes_.size());
        if (target_.is_empty())
            target_ = text;
        else
            target_.append_string(text);
        bytes_.clear();
    }
    return vhcore::STREAM_STATUS_GOOD;
}

EMBEDDED_DATA_INPUT_STREAM::EMBEDDED_DATA_INPUT_STREAM() = default;
EMBEDDED_DATA_INPUT_STREAM::~EMBEDDED_DATA_INPUT_STREAM() = default;

void EMBEDDED_DATA_INPUT_STREAM::put_text(const vhcore::STRING& base64) { pending_.append_string(base64); }

int64_t EMBEDDED_DATA_INPUT_STREAM::read(void* buffer, int64_t length) {
    if (!pending_.is_empty()) {
        vhcrypt::BASE_N_DECODER decoder(new CryptoPP::Base64Decoder());
        decoder.put_string(pending_);
        decoder.end_message();
        decoded_.insert(decoded_.end(), decoder.data(), decoder.data() + decoder.size());
        pending_.clear();
    }
    if (length <= 0) return 0;
    const size_t left = decoded_.size() - position_;
    const size_t n = static_cast<size_t>(length) < left ? static_cast<size_t>(length) : left;
    if (n) std::memcpy(buffer, decoded_.data() + position_, n);
    position_ += n;
    return static_cast<int64_t>(n);
}

vhcore::STRING encode_embedded_data(const vhcore::RECORD& data) {
    vhcore::STRING text;
    if (data.is_empty()) return text;
    {
        EMBEDDED_DATA_OUTPUT_STREAM stream(text);
        vhcore::write_record(stream, data);
    }
    return text;
}

bool get_embedded_data_text(const TRANSLATABLE& value, vhcore::STRING& out) {
    vhcore::RECORD data;
    if (!value.get_embedded_data(data) || data.is_empty()) return false;
    vhcore::STRING text = encode_embedded_data(data);
    if (text.is_empty()) return false;
    out = text;
    return true;
}

bool decode_embedded_data(const vhcore::STRING& base64, vhcore::RECORD& out) {
    EMBEDDED_DATA_INPUT_STREAM stream;
    stream.put_text(base64);
    if (vhcore::read_record(stream, out) != vhcore::STREAM_STATUS_GOOD) {
        out.destroy();
        return false;
    }
    return true;
}

void append_embedded_value(vhcore::STRING& out, const vhcore::STRING& data_text, const vhcore::STRING& value) {
    if (data_text.is_empty()) {
        out.append_string(value);
        return;
    }
    out.append_char(EMBEDDED_DATA_MARK);
    out.append_string(data_text);
    out.append_char(EMBEDDED_DATA_SEPARATOR);
    out.append_string(value.trim());
    out.append_char(EMBEDDED_DATA_MARK);
}

void remove_embedded_data(vhcore::STRING& text) {
    std::string_view view = text.view();
    size_t at = view.find(EMBEDDED_DATA_MARK);
    if (at == std::string_view::npos) return;
    std::string s(view);
    while (at != std::string::npos && at < s.size()) {
        const size_t next = s.find(EMBEDDED_DATA_MARK, at + 1);
        if (next == std::string::npos) {
            s.erase(at);
            break;
        }
        const size_t separator = s.find(EMBEDDED_DATA_SEPARATOR, at + 1);
        if (separator != std::string::npos && separator < next) {
            s.erase(next, 1);
            s.erase(at, separator - at + 1);
        } else {
            s.erase(at, next - at + 1);
        }
        at = s.find(EMBEDDED_DATA_MARK, at);
    }
    text = vhcore::STRING(std::string_view(s));
}

vhcore::STRING skip_embedded_data_header(const vhcore::STRING& text, int32_t& offset) {
    const std::string_view view = text.view();
    offset = 0;
    if (view.empty() || view[0] != EMBEDDED_DATA_MARK) return text;
    const size_t separator = view.find(EMBEDDED_DATA_SEPARATOR, 1);
    if (separator == std::string_view::npos) {
        offset = static_cast<int32_t>(view.size());
        return vhcore::STRING();
    }
    offset = static_cast<int32_t>(separator + 1);
    return vhcore::STRING(view.substr(separator + 1));
}

vhcore::STRING skip_embedded_data_header(const vhcore::STRING_BUILDER& text, int32_t& offset) {
    return skip_embedded_data_header(vhcore::STRING(text.c_str(), text.length()), offset);
}

// ---------------------------------------------------------------------------
// EMBEDDED_DATA_PARSER

EMBEDDED_DATA_PARSER::EMBEDDED_DATA_PARSER()
    : saved_(vhcore::STRING_BUILDER::construct_reserved(vhcore::STRING_BUILDER::DEFAULT_CAPACITY)),
      working_(vhcore::STRING_BUILDER::construct_reserved(vhcore::STRING_BUILDER::DEFAULT_CAPACITY)) {}

void EMBEDDED_DATA_PARSER::reset() {
    TOKEN_PARSER::reset();
    link_data.clear();
    working_.reset();
    state = PLAIN;
}

void EMBEDDED_DATA_PARSER::clear_token() {
    skipped_spaces = skipped_line_ends = skipped_zero_width = 0;
    end_mark_taken_ = false;
    current_token.clear();
    working_.reset();
    if (state == LINK_CLOSED || state == LINK_CLOSED_CONTINUED) {
        state = PLAIN;
        link_data.clear();
    } else if (state == LINK_TEXT) {
        state = LINK_TEXT_CONTINUED;
    }
}

void EMBEDDED_DATA_PARSER::finish_token() {
    // The end mark ended the token without being taken: step over it.
    if ((state == LINK_CLOSED || state == LINK_CLOSED_CONTINUED) && !end_mark_taken_) ++position.offset;
    current_token = vhcore::STRING(working_.view());
}

bool EMBEDDED_DATA_PARSER::has_token() const { return !link_data.is_empty() || TOKEN_PARSER::has_token(); }

void EMBEDDED_DATA_PARSER::add_character(char32_t code_point) {
    if (state == LINK_CLOSED || state == LINK_CLOSED_CONTINUED) {
        // An end mark that opened the token: the link's text ended before it.
        if (code_point == static_cast<char32_t>(EMBEDDED_DATA_MARK)) {
            end_mark_taken_ = true;
            return;
        }
    }
    if (state == IN_DATA && code_point == static_cast<char32_t>(EMBEDDED_DATA_SEPARATOR)) {
        state = LINK_TEXT;
        link_data = vhcore::STRING(working_.view());
        std::swap(working_, saved_);
        return;
    }
    if (state != IN_DATA && code_point == static_cast<char32_t>(EMBEDDED_DATA_MARK)) {
        state = IN_DATA;
        std::swap(working_, saved_);
        working_.reset();
        return;
    }
    working_.append_code_point(code_point);
}

bool EMBEDDED_DATA_PARSER::is_separator(char32_t code_point) {
    if (state == IN_DATA) return false;
    if (code_point == U' ' || code_point == U'\t')
        ++skipped_spaces;
    else if (code_point == U'\n' || code_point == U'\r')
        ++skipped_line_ends;
    else if (code_point == 0x200B)
        ++skipped_zero_width;
    return vhcore::is_white_space_character(code_point);
}

bool EMBEDDED_DATA_PARSER::is_token_end(char32_t code_point, int32_t&) {
    if (state == IN_DATA) return false;
    if (code_point == static_cast<char32_t>(EMBEDDED_DATA_MARK)) {
        if (state == LINK_TEXT || state == LINK_TEXT_CONTINUED) {
            state = state == LINK_TEXT ? LINK_CLOSED : LINK_CLOSED_CONTINUED;
            return true;
        }
        return state == PLAIN && !working_.is_empty();
    }
    switch (code_point) {
        case 0x00A0:
        case 0x2011:
        case 0x202F:
        case 0xFEFF: return false;
        default: return vhcore::is_white_space_character(code_point);
    }
}

}  // namespace vhtranslation
