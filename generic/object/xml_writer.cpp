#include "generic/object/xml_writer.h"

#include <utility>

#include "generic/core/string_builder.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/typed_traits.h"
#include "generic/object/typed_value.h"

namespace vhxml {

using vhcore::FOUR_CHAR_CODE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

namespace {

constexpr FOUR_CHAR_CODE COMMENTS_CODE = vhcore::make_four_char_code("cmnt");

// The attribute names, registered with their codes so that records using
// those codes show them by name.
const SYMBOL g_id_symbol = SYMBOL::intern_with_code("id", vhcore::make_four_char_code("id  "));
const SYMBOL g_value_symbol = SYMBOL::intern_with_code("value", vhcore::make_four_char_code("valu"));

// Pieces of markup, made once.
struct MARKUP {
    STRING less = "<";
    STRING greater = ">";
    STRING slash = "/";
    STRING end_tag_open = "</";
    STRING space = " ";
    STRING equals_quote = "=\"";
    STRING quote = "\"";
    STRING comment_open = "<!--";
    STRING comment_close = "-->";
    STRING id = "id";
    STRING value = "value";
    STRING true_text = "true";
    STRING false_text = "false";
    // Element names.
    STRING null_name = "null";
    STRING boolean_name = "boolean";
    STRING integer_name = "integer";
    STRING unsigned_name = "unsigned";
    STRING large_name = "large";
    STRING unsigned_large_name = "unsigned_large";
    STRING float_name = "float";
    STRING real_name = "real";
    STRING string_name = "string";
    STRING symbol_name = "symbol";
    STRING list_name = "list";
    STRING record_name = "record";
    STRING colour_name = "colour";
    STRING red = "red";
    STRING green = "green";
    STRING blue = "blue";
    STRING alpha = "alpha";
};

const MARKUP& markup() {
    static const MARKUP* const shared = new MARKUP;
    return *shared;
}

// Indentation texts by depth, made on first use.
const STRING& tabs(size_t depth) {
    static constexpr size_t KEPT = 32;
    static const STRING* const kept = [] {
        auto* texts = new STRING[KEPT];
        for (size_t i = 0; i < KEPT; ++i) texts[i] = STRING(std::string(i, '\t'));
        return texts;
    }();
    if (depth < KEPT) return kept[depth];
    thread_local STRING deep;
    deep = STRING(std::string(depth, '\t'));
    return deep;
}

bool is_forbidden_name(const STRING& name) {
    if (name.is_empty()) return true;  // "<>" is no element
    for (char c : name.view()) {
        switch (c) {
            case '&': case '<': case '>': case '"': case '\'': case ' ': case '\n': case '\r': case '\t':
                return true;
            default:
                break;
        }
    }
    return false;
}

// A comment may not hold "--" nor end with "-": a space goes between two
// hyphens and after a final one.
STRING make_comment_safe(const STRING& text) {
    const std::string_view in = text.view();
    if (in.find("--") == std::string_view::npos && (in.empty() || in.back() != '-')) return text;
    vhcore::STRING_BUILDER out = vhcore::STRING_BUILDER::construct_reserved(text.length() + text.length() / 2 + 2);
    char previous = 0;
    for (char c : in) {
        if (c == '-' && previous == '-') out.append_char(' ');
        out.append_char(c);
        previous = c;
    }
    if (previous == '-') out.append_char(' ');
    return out.to_string(1);
}

void remember_error(int32_t& first_error, int32_t result) {
    if (first_error == 0) first_error = result;
}

vhcore::MEMORY_POOL& writer_pool() {
    static vhcore::MEMORY_POOL* const pool = new vhcore::MEMORY_POOL(
        "XML_WRITER", 16, sizeof(XML_WRITER), false, false, 16, vhcore::alignment_to_allocation_flags(8));
    return *pool;
}

}  // namespace

// ---------------------------------------------------------------------------
// XML_WRITER

void* XML_WRITER::operator new(size_t) { return writer_pool().allocate(); }

void XML_WRITER::operator delete(void* object) {
    if (object) writer_pool().free(object);
}

XML_WRITER::XML_WRITER(vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink) : sink_(std::move(sink)) {}

XML_WRITER::~XML_WRITER() { destroy(); }

XML_WRITER_REFERENCE XML_WRITER::create(vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink) {
    return XML_WRITER_REFERENCE(new XML_WRITER(std::move(sink)));
}

XML_WRITER_REFERENCE XML_WRITER::create_for_stream(vhcore::OUTPUT_STREAM* stream, int32_t encoding) {
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    if (!vhcore::STRING_WRITER::create(sink, stream, encoding)) return {};
    return create(std::move(sink));
}

void XML_WRITER::destroy() {
    if (state_ == STATE_START_TAG_OPEN || state_ == STATE_IN_CONTENT) {
        while (state_ != STATE_FINISHED && end_element() == 0) {
        }
    }
    open_elements_.clear();
    open_elements_.shrink_to_fit();
    sink_.reset();
}

void XML_WRITER::text(int32_t& first_error, const STRING& piece) {
    int32_t result = 0;
    sink_->write(result, piece);
    remember_error(first_error, result);
}

void XML_WRITER::line(int32_t& first_error, const STRING& piece) {
    int32_t result = 0;
    sink_->write_line(result, piece);
    remember_error(first_error, result);
}

void XML_WRITER::indentation(int32_t& first_error) {
    if (!open_elements_.empty()) text(first_error, tabs(open_elements_.size()));
}

void XML_WRITER::close_start_tag(int32_t& first_error) {
    if (state_ == STATE_START_TAG_OPEN) {
        line(first_error, markup().greater);
        state_ = STATE_IN_CONTENT;
    }
}

bool XML_WRITER::refuses_element(const STRING& name) const {
    return !sink_ || state_ == STATE_FINISHED || is_forbidden_name(name);
}

int32_t XML_WRITER::start_element(const STRING& name) {
    if (refuses_element(name)) return 1;
    int32_t first_error = 0;
    close_start_tag(first_error);
    indentation(first_error);
    text(first_error, markup().less);
    text(first_error, name);
    open_elements_.push_back(name);
    state_ = STATE_START_TAG_OPEN;
    return first_error;
}

int32_t XML_WRITER::write_attribute(const STRING& name, const STRING& value) {
    if (!sink_ || state_ != STATE_START_TAG_OPEN || is_forbidden_name(name)) return 1;
    int32_t first_error = 0;
    text(first_error, markup().space);
    text(first_error, name);
    text(first_error, markup().equals_quote);
    text(first_error, escape_xml_text(value));
    text(first_error, markup().quote);
    return first_error;
}

int32_t XML_WRITER::start_element_with_attributes(const STRING& name, const XML_ATTRIBUTE_LIST& attributes) {
    int32_t result = start_element(name);
    for (size_t i = 0; result == 0 && i < attributes.size(); ++i)
        result = write_attribute(attributes[i].name, attributes[i].value);
    return result;
}

int32_t XML_WRITER::write_element(const STRING& name, const XML_ATTRIBUTE_LIST& attributes) {
    if (refuses_element(name)) return 1;  // nothing is written
    int32_t first_error = start_element(name);
    for (size_t i = 0; first_error == 0 && i < attributes.size(); ++i)
        first_error = write_attribute(attributes[i].name, attributes[i].value);
    text(first_error, markup().slash);
    line(first_error, markup().greater);
    open_elements_.pop_back();
    state_ = open_elements_.empty() ? STATE_FINISHED : STATE_IN_CONTENT;
    return first_error;
}

int32_t XML_WRITER::write_text(const STRING& content) {
    if (!sink_ || (state_ != STATE_START_TAG_OPEN && state_ != STATE_IN_CONTENT)) return 1;
    int32_t first_error = 0;
    close_start_tag(first_error);
    indentation(first_error);
    line(first_error, escape_xml_text(content));
    return first_error;
}

int32_t XML_WRITER::end_element() {
    // A comment before the first element leaves content state with nothing open.
    if (!sink_ || state_ == STATE_EMPTY || state_ == STATE_FINISHED || open_elements_.empty()) return 1;
    int32_t first_error = 0;
    const STRING name = std::move(open_elements_.back());
    open_elements_.pop_back();
    if (state_ == STATE_START_TAG_OPEN) {
        text(first_error, markup().slash);
        line(first_error, markup().greater);
    } else {
        indentation(first_error);
        text(first_error, markup().end_tag_open);
        text(first_error, name);
        line(first_error, markup().greater);
    }
    state_ = open_elements_.empty() ? STATE_FINISHED : STATE_IN_CONTENT;
    return first_error;
}

int32_t XML_WRITER::write_comment(const STRING& content) {
    if (!sink_ || state_ == STATE_FINISHED) return 1;
    int32_t first_error = 0;
    close_start_tag(first_error);
    indentation(first_error);
    text(first_error, markup().comment_open);
    text(first_error, make_comment_safe(content));
    line(first_error, markup().comment_close);
    state_ = STATE_IN_CONTENT;
    return first_error;
}

// ---------------------------------------------------------------------------
// Helpers

STRING escape_xml_text(const STRING& text) {
    const std::string_view in = text.view();
    if (in.find_first_of("&<>\"") == std::string_view::npos) return text;
    vhcore::STRING_BUILDER out = vhcore::STRING_BUILDER::construct_reserved(text.length() + 16);
    for (char c : in) {
        switch (c) {
            case '&': out.append("&amp;", 5); break;
            case '<': out.append("&lt;", 4); break;
            case '>': out.append("&gt;", 4); break;
            case '"': out.append("&quot;", 6); break;
            default: out.append_char(c); break;
        }
    }
    return out.to_string(1);
}

void set_attribute_value(XML_ATTRIBUTE_LIST& attributes, const STRING& name, const STRING& value) {
    attributes.set_attribute_value(name, value);
}

void set_attribute_value(XML_ATTRIBUTE_LIST& attributes, SYMBOL name, const STRING& value) {
    set_attribute_value(attributes, name.get_name(), value);
}

STRING get_code_name(FOUR_CHAR_CODE code) {
    SYMBOL symbol;
    if (vhcore::get_symbol_manager().find_by_code(code, symbol)) return symbol.get_name();
    return vhcore::make_code_string(code);
}

// ---------------------------------------------------------------------------
// Typed values

namespace {

bool write_with_registered_writer(XML_WRITER& writer, const TYPED_VALUE& value, uint8_t kind,
                                  const XML_ATTRIBUTE_LIST& attributes) {
    const TYPED_VALUE_WRITER* value_writer = TYPED_VALUE_WRITER::find(kind);
    return value_writer && value_writer->write_xml(value, writer, attributes) == 0;
}

bool write_value_element(XML_WRITER& writer, const STRING& element, XML_ATTRIBUTE_LIST& attributes,
                         const STRING& value_text) {
    set_attribute_value(attributes, markup().value, value_text);
    return writer.write_element(element, attributes) == 0;
}

// Ends the element that a start at `depth` opened; a refused start opened
// none, and the enclosing element must stay open.
bool end_opened_element(XML_WRITER& writer, size_t depth) {
    return writer.get_depth() > depth && writer.end_element() == 0;
}

bool write_list(XML_WRITER& writer, const TYPED_LIST& list, const XML_ATTRIBUTE_LIST& attributes) {
    const size_t depth = writer.get_depth();
    bool good = writer.start_element_with_attributes(markup().list_name, attributes) == 0;
    for (uint32_t i = 0; good && i < list.size(); ++i) {
        const TYPED_VALUE* element = list.slot(i);
        good = element && write_typed_value(writer, *element, vhcore::NULL_FOUR_CHAR_CODE);
    }
    const bool ended = end_opened_element(writer, depth);
    return good && ended;
}

}  // namespace

bool write_typed_value(XML_WRITER& writer, const TYPED_VALUE& value, FOUR_CHAR_CODE code) {
    const MARKUP& names = markup();
    XML_ATTRIBUTE_LIST attributes;
    if (code != vhcore::NULL_FOUR_CHAR_CODE) set_attribute_value(attributes, names.id, get_code_name(code));

    const uint8_t kind = value.get_kind();
    if (value.get_traits_kind() != kind) {
        // A value standing for another (an XML variable): its own traits write it.
        return write_with_registered_writer(writer, value, value.get_traits_kind(), attributes);
    }
    switch (kind) {
        case vhcore::TYPED_KIND_NULL:
            return writer.write_element(names.null_name, attributes) == 0;
        case vhcore::TYPED_KIND_BOOL:
            return write_value_element(writer, names.boolean_name, attributes,
                                       value.get_bool() ? names.true_text : names.false_text);
        case vhcore::TYPED_KIND_INT:
            return write_value_element(writer, names.integer_name, attributes,
                                       STRING::format("%d", static_cast<int32_t>(value.get_int())));
        case vhcore::TYPED_KIND_UNSIGNED:
            return write_value_element(writer, names.unsigned_name, attributes,
                                       STRING::format("%u", static_cast<uint32_t>(value.get_unsigned())));
        case vhcore::TYPED_KIND_INT64:
            return write_value_element(writer, names.large_name, attributes,
                                       STRING::format("%lld", static_cast<long long>(value.get_int())));
        case vhcore::TYPED_KIND_UINT64:
            return write_value_element(writer, names.unsigned_large_name, attributes,
                                       STRING::format("%llu", static_cast<unsigned long long>(value.get_unsigned())));
        case vhcore::TYPED_KIND_FLOAT:
            return write_value_element(writer, names.float_name, attributes,
                                       STRING::format("%f", static_cast<double>(value.get_float())));
        case vhcore::TYPED_KIND_DOUBLE:
            return write_value_element(writer, names.real_name, attributes, STRING::format("%lf", value.get_double()));
        case vhcore::TYPED_KIND_STRING: {
            const STRING text = value.get_string();
            const std::string_view view = text.view();
            if (view.find_first_of("\r\n") == std::string_view::npos)
                return write_value_element(writer, names.string_name, attributes, text);
            // Line breaks would not survive in an attribute: the text becomes content.
            const size_t depth = writer.get_depth();
            bool good = writer.start_element_with_attributes(names.string_name, attributes) == 0;
            good = writer.write_text(text) == 0 && good;
            good = end_opened_element(writer, depth) && good;
            return good;
        }
        case vhcore::TYPED_KIND_SYMBOL:
            return write_value_element(writer, names.symbol_name, attributes, value.get_symbol().get_name());
        case vhcore::TYPED_KIND_LIST:
            return write_list(writer, value.get_list(), attributes);
        case vhcore::TYPED_KIND_RECORD:
            return write_record(writer, value.get_record(), attributes, STRING());
        default:
            return write_with_registered_writer(writer, value, kind, attributes);
    }
}

bool write_record(XML_WRITER& writer, const RECORD& record, const XML_ATTRIBUTE_LIST& attributes,
                  const STRING& element_name) {
    bool good = true;
    if (const TYPED_VALUE* comments = record.find_value(COMMENTS_CODE)) {
        for (const TYPED_VALUE* comment : comments->get_list())
            if (comment) good = writer.write_comment(comment->get_string()) == 0 && good;
    }
    const size_t depth = writer.get_depth();
    bool entries_good = writer.start_element_with_attributes(
                            element_name.is_empty() ? markup().record_name : element_name, attributes) == 0;
    for (const RECORD::ENTRY& entry : record) {
        if (!entries_good) break;
        if (entry.code == COMMENTS_CODE) continue;
        entries_good = entry.value && write_typed_value(writer, *entry.value, entry.code);
    }
    const bool ended = end_opened_element(writer, depth);
    return good && entries_good && ended;
}

}  // namespace vhxml

namespace vhcore {

int32_t RGBA_TYPED_TRAITS::write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                     const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    const vhxml::MARKUP& names = vhxml::markup();
    const uint32_t rgba = get_rgba(value);
    vhxml::XML_ATTRIBUTE_LIST all = attributes;
    vhxml::set_attribute_value(all, names.red, STRING::from_uint32((rgba >> 16) & 0xFF));
    vhxml::set_attribute_value(all, names.green, STRING::from_uint32((rgba >> 8) & 0xFF));
    vhxml::set_attribute_value(all, names.blue, STRING::from_uint32(rgba & 0xFF));
    vhxml::set_attribute_value(all, names.alpha, STRING::from_uint32(rgba >> 24));
    return writer.write_element(names.colour_name, all);
}

}  // namespace vhcore
