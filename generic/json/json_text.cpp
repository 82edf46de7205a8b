#include "generic/json/json_text.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "generic/files/file_item.h"
#include "generic/files/path_item.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"
#include "generic/streams/stream_reading.h"

namespace vhcore {

namespace {

// Numbers reach the handler as their text. RapidJSON still checks their
// syntax, but its own conversions are left alone: the full-precision one reads
// outside its buffer for some tiny numbers with many digits, and the normal
// one is not correctly rounded.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseCommentsFlag | rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;

// Decimal order of magnitude of a number's text, roughly: only its sign is
// used, to tell a number too small for a double from one too large. The
// exponent saturates, so any length of digits is safe.
int64_t decimal_order(std::string_view text) {
    size_t at = text.find_first_not_of('-');
    int64_t order = 0;
    bool significant = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        significant = significant || text[at] != '0';
        if (significant) ++order;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            if (significant) continue;
            if (text[at] != '0') significant = true;
            else --order;
        }
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        int64_t exponent = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), int64_t{1} << 40);
        order += negative ? -exponent : exponent;
    }
    return order;
}

// Hands the reader's events to the document, turns each number's text into
// the narrowest kind that holds it, and refuses nesting deeper than the
// limit, so the reader's recursion stays bounded.
class DOCUMENT_HANDLER {
public:
    explicit DOCUMENT_HANDLER(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) { return number(std::string_view(s, length)); }
    bool String(const char* s, rapidjson::SizeType length, bool copy) { return document_.String(s, length, copy); }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) { return document_.Key(s, length, copy); }
    bool StartObject() { return ++depth_ <= JSON_MAXIMUM_DEPTH && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { --depth_; return document_.EndObject(count); }
    bool StartArray() { return ++depth_ <= JSON_MAXIMUM_DEPTH && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { --depth_; return document_.EndArray(count); }

    // Set when a number was refused for being too large for a double.
    bool number_too_big = false;

private:
    // The text is a JSON number (the reader has checked its syntax).
    bool number(std::string_view text) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (text.find_first_of(".eE") == std::string_view::npos) {
            // An integer in 64 bits keeps its kind; the value's flags tell
            // the narrowest one.
            if (text.front() == '-') {
                int64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) return document_.Int64(n);
            } else {
                uint64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc()) return document_.Uint64(n);
            }
        }
        double d = 0.0;
        const std::from_chars_result result = std::from_chars(first, last, d);
        if (result.ec == std::errc::result_out_of_range) {
            if (decimal_order(text) > 0) {
                number_too_big = true;
                return false;
            }
            d = text.front() == '-' ? -0.0 : 0.0;  // below the smallest denormal
        } else if (result.ec != std::errc() || result.ptr != last) {
            return false;
        }
        return document_.Double(d);
    }

    rapidjson::Document& document_;
    int32_t depth_ = 0;
};

class TEXT_PARSER {
public:
    explicit TEXT_PARSER(const char* text) : stream_(text) {}
    bool operator()(rapidjson::Document& document) {
        DOCUMENT_HANDLER handler(document);
        result = reader_.Parse<PARSE_FLAGS>(stream_, handler);
        if (handler.number_too_big) result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
        return !result.IsError();
    }

    rapidjson::ParseResult result;

private:
    rapidjson::StringStream stream_;
    rapidjson::Reader reader_;
};

}  // namespace

// One node of a parsed document into values. At the root only an array or an
// object is built, straight into the target; below it each new value is
// appended to an array target or set under `name` in an object target.
void convert_rapidjson_value(const rapidjson::Value& source, JSON_VALUE& target, const char* name, bool root) {
    if (root) {
        if (source.IsArray()) {
            target.make_array(source.Size());
            for (const rapidjson::Value& element : source.GetArray()) convert_rapidjson_value(element, target, nullptr, false);
        } else if (source.IsObject()) {
            target.make_object(source.MemberCount());
            for (const auto& member : source.GetObject())
                convert_rapidjson_value(member.value, target, member.name.GetString(), false);
        }
        return;
    }
    JSON_VALUE value;
    if (source.IsArray() || source.IsObject()) {
        convert_rapidjson_value(source, value, nullptr, true);
    } else if (source.IsBool()) {
        value.set_bool(source.GetBool());
    } else if (source.IsInt()) {
        value.set_int32(source.GetInt());
    } else if (source.IsUint()) {
        value.set_uint32(source.GetUint());
    } else if (source.IsUint64()) {
        value.set_uint64(source.GetUint64());
    } else if (source.IsInt64()) {
        value.set_int64(source.GetInt64());
    } else if (source.IsNumber()) {
        value.set_double(source.GetDouble());
    } else if (source.IsString()) {
        // Up to the first zero character, as the rest of the system reads text.
        value.set_string(source.GetString());
    }
    if (target.is_array()) target.push_back(static_cast<JSON_VALUE&&>(value));
    else if (target.is_object()) target.set_member(name, static_cast<JSON_VALUE&&>(value));
}

// A value as a document node for the writer. Strings and names are
// referenced, not copied: the value must not change while it is written.
// False when the value is nested too deeply.
bool build_rapidjson_value(const JSON_VALUE& value, rapidjson::Value& target, rapidjson::Document::AllocatorType& allocator,
                           int32_t depth) {
    switch (value.get_kind()) {
    case JSON_KIND_BOOL: target.SetBool(value.get_bool_or(false)); return true;
    case JSON_KIND_INT32: target.SetInt(value.get_int_or(0)); return true;
    case JSON_KIND_UINT32: target.SetUint(value.get_uint_or(0)); return true;
    case JSON_KIND_UINT64: target.SetUint64(value.get_uint64_or(0)); return true;
    case JSON_KIND_INT64: target.SetInt64(static_cast<int64_t>(value.get_payload_bits())); return true;
    case JSON_KIND_FLOAT:
    case JSON_KIND_DOUBLE: {
        const double real = value.get_double_or(0.0);
        if (std::isfinite(real)) target.SetDouble(real);
        else target.SetNull();  // JSON has no NaN or infinity
        return true;
    }
    case JSON_KIND_STRING:
        target.SetString(rapidjson::StringRef(value.get_string_data(), value.get_string_length()));
        return true;
    case JSON_KIND_ARRAY: {
        if (depth >= JSON_MAXIMUM_DEPTH) return false;
        target.SetArray();
        target.Reserve(value.size(), allocator);
        for (const JSON_VALUE& element : value.get_elements()) {
            rapidjson::Value node;
            if (!build_rapidjson_value(element, node, allocator, depth + 1)) return false;
            target.PushBack(node, allocator);
        }
        return true;
    }
    case JSON_KIND_OBJECT: {
        if (depth >= JSON_MAXIMUM_DEPTH) return false;
        target.SetObject();
        for (const JSON_OBJECT::MEMBER& member : value.get_object()->members) {
            rapidjson::Value node;
            if (!build_rapidjson_value(member.value, node, allocator, depth + 1)) return false;
            target.AddMember(rapidjson::StringRef(member.name), node, allocator);
        }
        return true;
    }
    default: target.SetNull(); return true;
    }
}

// ---------------------------------------------------------------------------
// Parsing

bool parse_json_text(const char* text, JSON_VALUE* value, STRING* error_text, int32_t* error_offset) {
    if (!text || !value) return false;
    rapidjson::Document document;
    TEXT_PARSER parser(text);
    document.Populate(parser);
    if (parser.result.IsError()) {
        if (error_text) *error_text = STRING(rapidjson::GetParseError_En(parser.result.Code()));
        if (error_offset) *error_offset = static_cast<int32_t>(std::min<size_t>(parser.result.Offset(), INT32_MAX));
        return false;
    }
    convert_rapidjson_value(document, *value, nullptr, true);
    return !value->is_null();
}

bool parse_json_file(FILE_ITEM* item, JSON_VALUE* value, STRING* error_text, int32_t* error_offset) {
    if (!item || !value) return false;
    INPUT_STREAM_REFERENCE stream = item->open_input_stream();
    if (!stream) return false;
    const int64_t size = stream->get_size();
    if (size < 0) return false;
    std::string content;
    if (!read_sized_bytes(*stream, size, content)) return false;
    return parse_json_text(content.c_str(), value, error_text, error_offset);
}

// ---------------------------------------------------------------------------
// Formatting

std::string json_to_pretty_buffer(const JSON_VALUE& value) {
    rapidjson::Document document;
    if (value.is_array() || value.is_object()) {
        if (!build_rapidjson_value(value, document, document.GetAllocator(), 0)) return std::string();
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool json_to_string(const JSON_VALUE& value, STRING& out) {
    const std::string text = json_to_pretty_buffer(value);
    out = STRING(std::string_view(text));
    return !out.is_empty();
}

bool write_json_file(const STRING& path, const JSON_VALUE& value) {
    FILE_ITEM_REFERENCE item = make_path_item(path);
    if (!item) return false;
    const std::string text = json_to_pretty_buffer(value);
    if (text.empty()) return false;
    OUTPUT_STREAM_REFERENCE stream = item->open_output_stream(0);
    if (!stream) return false;
    stream->write(text.data(), static_cast<int64_t>(text.size()));
    if (stream->is_good()) stream->flush();
    return stream->is_good();
}

// ---------------------------------------------------------------------------
// Logging

void log_formatted_JSON(LOG_CHANNEL& channel, const char* text, const JSON_VALUE& value, int32_t level) {
    if (!is_log_channel_enabled(&channel, level)) return;
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "log_formatted_JSON", 0, level);
    if (text) {
        log_append_copied_text(entry, text);
        log_append_text(entry, ":\n");
    }
    log_append_std_string(entry, json_to_pretty_buffer(value));
    if (log_channel_submit(&channel, entry) & LOG_RESULT_BREAK) break_if_debugger_present();
}

LOG_ENTRY* append_json_to_log_entry(LOG_ENTRY* entry, const JSON_VALUE& value) {
    std::string text = json_to_pretty_buffer(value);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return log_append_std_string(entry, text);
}

// ---------------------------------------------------------------------------
// Templates

namespace {

class TEMPLATE_RESOLVER {
public:
    explicit TEMPLATE_RESOLVER(JSON_OBJECT& list) : list_(list) {}

    // False when the object's chain loops or runs too long; the object is
    // then left as it was.
    bool resolve(JSON_OBJECT* object) {
        const int64_t index = object->find_member("template");
        if (index < 0) return true;
        const JSON_VALUE& reference = object->members[static_cast<size_t>(index)].value;
        // A number, an array or an object names no template: left alone.
        if (!reference.is_string() && !reference.is_bool()) return true;
        const char* name = reference.get_interned_string_or(nullptr);

        JSON_VALUE& template_value = list_.add_member(name);
        if (template_value.is_null()) template_value.make_object(0);
        JSON_OBJECT* source = template_value.get_object();
        if (!source) return true;
        if (source == object || std::find(active_.begin(), active_.end(), source) != active_.end() ||
            active_.size() >= static_cast<size_t>(JSON_MAXIMUM_DEPTH))
            return false;

        active_.push_back(object);
        const bool resolved = resolve(source);
        active_.pop_back();
        if (!resolved) return false;

        object->remove_member("template");
        JSON_OBJECT merged(*source);
        merged.use_count = 1;
        merged.merge(object);
        object->members.swap(merged.members);
        return true;
    }

private:
    JSON_OBJECT& list_;
    std::vector<const JSON_OBJECT*> active_;
};

}  // namespace

bool apply_json_templates(JSON_OBJECT& members) {
    TEMPLATE_RESOLVER resolver(members);
    bool all_resolved = true;
    // By index: a missing template is added to the list on the way.
    for (size_t i = 0; i < members.members.size(); ++i) {
        JSON_VALUE& entry = members.members[i].value;
        if (entry.is_null()) entry.make_object(0);
        if (JSON_OBJECT* object = entry.get_object()) all_resolved = resolver.resolve(object) && all_resolved;
    }
    return all_resolved;
}

}  // namespace vhcore
