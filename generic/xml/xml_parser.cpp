#include "generic/xml/xml_parser.h"

#include <expat.h>

#include <cstring>

#include "generic/files/file_item.h"
#include "generic/logging/log_manager.h"
#include "generic/memory/size_class_allocator.h"
#include "generic/streams/stream.h"

namespace vhxml {

using vhcore::STRING;

vhcore::LOG_CHANNEL_DEFINITION xml_parser_log_channel("XML_PARSER_CHANNEL", 0xE8, vhcore::LOG_LEVEL_ALL,
                                                      &vhcore::root_log_channel);

namespace {

// expat's small blocks come from the pooled "Multi Threaded C Allocator".
const XML_Memory_Handling_Suite g_memory_suite = {
    &vhcore::c_allocator_curl_malloc,
    &vhcore::c_allocator_resize,
    &vhcore::c_allocator_free,
};

XML_PARSER* owner(void* user_data) { return static_cast<XML_PARSER*>(user_data); }

void XMLCALL start_handler(void* user_data, const XML_Char* name, const XML_Char** attributes) {
    owner(user_data)->on_start_element(name, attributes);
}
void XMLCALL end_handler(void* user_data, const XML_Char* name) { owner(user_data)->on_end_element(name); }
void XMLCALL text_handler(void* user_data, const XML_Char* text, int length) {
    owner(user_data)->on_character_data(text, length);
}
void XMLCALL comment_handler(void* user_data, const XML_Char* text) { owner(user_data)->on_comment(text); }

const vhcore::SYMBOL& xml_extension() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern(".xml");
    return symbol;
}

}  // namespace

XML_PARSER::XML_PARSER() {
    parser_ = XML_ParserCreate_MM(nullptr, &g_memory_suite, nullptr);
    if (!parser_) return;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &start_handler, &end_handler);
    XML_SetCharacterDataHandler(parser_, &text_handler);
    // No external entity handler: external entities and DTD parts stay unread.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XML_PARSER::~XML_PARSER() {
    if (parser_) XML_ParserFree(parser_);
}

namespace {

// The slot of a shared text's key.
size_t slot_of(const XML_PARSER_SHARED_KEY& key, size_t slots) {
    uint64_t hash = key.low * 0x9E3779B97F4A7C15ull ^ key.high * 0xC2B2AE3D27D4EB4Full ^ key.length;
    hash ^= hash >> 29;
    return static_cast<size_t>(hash) & (slots - 1);
}

// FNV-1a, which stands for the bytes of a text longer than a key holds.
uint64_t long_text_hash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

}  // namespace

// A text of up to 16 bytes is its own key: its bytes and length. A longer
// one is keyed by a hash of its bytes and compared when the key matches.
// A text may sit in either slot of its pair, so that two texts met in turn
// do not keep replacing each other; a new one replaces the one used less
// lately.
[[gnu::always_inline]] inline const STRING& XML_PARSER::shared_slot(std::string_view text,
                                                                     const XML_PARSER_SHARED_KEY& key) {
    const size_t first = slot_of(key, SHARED_TEXT_SLOTS) & ~size_t{1};
    for (size_t index = first; index < first + 2; ++index) {
        const XML_PARSER_SHARED_KEY& held = shared_keys_[index];
        if (held.length == key.length && held.low == key.low && held.high == key.high &&
            (key.length <= 16 || shared_[index].view() == text)) {
            shared_recent_[first / 2] = static_cast<uint8_t>(index - first);
            return shared_[index];
        }
    }
    const size_t index = first + 1 - shared_recent_[first / 2];
    shared_[index] = STRING(text.data(), static_cast<int32_t>(text.size()));
    shared_keys_[index] = key;
    shared_recent_[first / 2] = static_cast<uint8_t>(index - first);
    return shared_[index];
}

const STRING& XML_PARSER::shared_text(std::string_view text) {
    XML_PARSER_SHARED_KEY key;
    key.length = text.size();
    if (text.size() <= 16) {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, text.data(), text.size());
        std::memcpy(&key.low, bytes, 8);
        std::memcpy(&key.high, bytes + 8, 8);
    } else {
        key.low = long_text_hash(text);
    }
    return shared_slot(text, key);
}

const STRING& XML_PARSER::shared_or_new(const char* text) {
    // The first 16 bytes and the length in one pass: nearly every name and
    // short value ends there.
    unsigned char bytes[16] = {};
    size_t length = 0;
    for (; length < 16 && text[length]; ++length) bytes[length] = static_cast<unsigned char>(text[length]);
    XML_PARSER_SHARED_KEY key;
    if (length == 16 && text[16]) {
        length = 16 + ::strnlen(text + 16, SHARED_TEXT_LIMIT - 16 + 1);
        // Long texts are not shared.
        if (length > SHARED_TEXT_LIMIT) {
            long_text_ = STRING(text);
            return long_text_;
        }
        key.low = long_text_hash(std::string_view(text, length));
    } else {
        std::memcpy(&key.low, bytes, 8);
        std::memcpy(&key.high, bytes + 8, 8);
    }
    key.length = length;
    return shared_slot(std::string_view(text, length), key);
}

void XML_PARSER::deliver_text() {
    if (text_.empty()) return;
    const std::string_view text(text_);
    bool white = text.size() <= SHARED_TEXT_LIMIT;
    for (size_t i = 0; white && i < text.size(); ++i) {
        const char c = text[i];
        white = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    if (white) {
        const STRING& shared = shared_text(text);
        text_.clear();
        character_data(shared);
    } else {
        const STRING piece(text);
        text_.clear();
        character_data(piece);
    }
}

void XML_PARSER::on_start_element(const char* name, const char** attributes) {
    if (stop_message_) return;
    deliver_text();
    if (stop_message_) return;
    if (++depth_ > MAXIMUM_DEPTH) {
        stop_parsing("elements nested too deeply");
        return;
    }
    // Attribute values repeat too (ids, flags, small numbers): shared when
    // short, like the names. The list's pairs are reused.
    size_t count = 0;
    for (const char** pair = attributes; pair && pair[0]; pair += 2) {
        if (count == attributes_.size()) attributes_.emplace_back();
        XML_ATTRIBUTE& added = attributes_[count++];
        added.name = shared_or_new(pair[0]);
        added.value = shared_or_new(pair[1]);
    }
    attributes_.resize(count);
    // The end tag names the same element: its name is kept for it.
    open_names_.push_back(shared_or_new(name));
    start_element(open_names_.back(), attributes_);
}

void XML_PARSER::on_end_element(const char* name) {
    if (stop_message_) return;
    deliver_text();
    if (stop_message_) return;
    --depth_;
    if (open_names_.empty()) {
        end_element(shared_or_new(name));
        return;
    }
    const STRING element = std::move(open_names_.back());
    open_names_.pop_back();
    end_element(element);
}

void XML_PARSER::on_character_data(const char* text, int length) {
    if (stop_message_ || length <= 0) return;
    text_.append(text, static_cast<size_t>(length));
}

void XML_PARSER::on_comment(const char* text) {
    if (stop_message_) return;
    deliver_text();
    if (stop_message_) return;
    comment(STRING(text));
}

void XML_PARSER::stop_parsing(const char* message) {
    if (stop_message_ || !parser_) return;
    stop_message_ = message;
    XML_StopParser(parser_, XML_FALSE);
}

bool XML_PARSER::parse(const char* chunk, int32_t length, bool is_final) {
    if (!parser_) {
        last_error_ = ERROR_NO_PARSER;
        return false;
    }
    if (!chunk || length < 0) length = 0;
    if (report_comments) XML_SetCommentHandler(parser_, &comment_handler);
    const bool accepted = XML_Parse(parser_, chunk, length, is_final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
    // Text read so far reaches the subclass before the call returns, as
    // every other event does.
    if (!stop_message_) deliver_text();
    text_.clear();
    if (accepted && !stop_message_) {
        last_error_ = ERROR_NONE;
        return true;
    }
    fail(chunk, length);
    return false;
}

void XML_PARSER::fail(const char* chunk, int32_t length) {
    const int32_t line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser_));
    STRING message;
    if (stop_message_) {
        last_error_ = ERROR_STOPPED;
        message = STRING(stop_message_);
    } else {
        const XML_Error code = XML_GetErrorCode(parser_);
        last_error_ = static_cast<int32_t>(code);
        message = STRING(XML_ErrorString(code));
    }
    if (should_delete_on_error) {
        VHCORE_LOG(xml_parser_log_channel, vhcore::LOG_LEVEL_DEBUG,
                   "There was an XML error and should_delete_on_error was set so bailing out and deleting the XML");
        return;
    }
    int offset = 0;
    int size = 0;
    const char* buffer = XML_GetInputContext(parser_, &offset, &size);
    if (!buffer) offset = size = 0;
    STRING context;
    if (offset >= length) {
        context = STRING("error offset invalid - corrupted buffer?");
    } else if (chunk[0] == 0) {
        context = STRING("string invalid - garbage buffer?");
    } else if (size > offset) {
        context = STRING(buffer + offset, size - offset);
    }
    report_error(message, context, line);
}

bool XML_PARSER::read_stream(vhcore::INPUT_STREAM& stream) {
    // A few zero bytes past the chunk, as expat's callers traditionally keep.
    char buffer[CHUNK_SIZE + 8] = {};
    for (;;) {
        int64_t count = stream.read(buffer, CHUNK_SIZE);
        if (count < 0) count = 0;
        const bool is_final = count == 0;
        if (!parse(buffer, static_cast<int32_t>(count), is_final)) return false;
        if (is_final) break;
    }
    // A read that broke off is no complete document, even when what came
    // before it happened to be well formed.
    return stream.status == vhcore::STREAM_STATUS_GOOD || stream.status == vhcore::STREAM_STATUS_SHORT_READ;
}

bool XML_PARSER::parse_stream(vhcore::INPUT_STREAM* stream, const STRING& name) {
    if (!stream) return false;
    source_name = name;
    return read_stream(*stream);
}

bool XML_PARSER::parse_file(vhcore::FILE_ITEM* item) {
    if (!item) return false;
    vhcore::INPUT_STREAM_REFERENCE stream = item->open_input_stream();
    if (!stream) return false;
    source_name = item->get_name().concatenate(item->get_extension().get_name());
    // A failed read never removes the file, whatever should_delete_on_error
    // says: the file is the user's, and a parse error does not make it
    // worthless.
    return read_stream(*stream);
}

bool XML_PARSER::parse_folder_child(vhcore::FILE_ITEM* folder, const STRING& name) {
    return parse_folder_child(folder, name, xml_extension());
}

bool XML_PARSER::parse_folder_child(vhcore::FILE_ITEM* folder, const STRING& name, vhcore::SYMBOL type) {
    if (!folder) return false;
    vhcore::FILE_ITEM_REFERENCE child = folder->get_child(name, type);
    return parse_file(child.get());
}

}  // namespace vhxml
