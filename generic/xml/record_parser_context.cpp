#include "generic/xml/record_parser_context.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

#include "generic/core/string_cache.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/object/data_buffer.h"
#include "generic/object/symbol_manager.h"
#include "generic/xml/parser_variables.h"

namespace vhxml {

using vhcore::FOUR_CHAR_CODE;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_VALUE;

namespace {

constexpr FOUR_CHAR_CODE kIdCode = vhcore::make_four_char_code("id  ");

// The attribute names contexts read, with the codes records keep them under.
const SYMBOL g_id_symbol = SYMBOL::intern_with_code("id", kIdCode);
const SYMBOL g_value_symbol = SYMBOL::intern_with_code("value", vhcore::make_four_char_code("valu"));
const SYMBOL g_name_symbol = SYMBOL::intern_with_code("name", vhcore::make_four_char_code("name"));
const SYMBOL g_path_symbol = SYMBOL::intern_with_code("path", vhcore::make_four_char_code("path"));

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_hex_form(std::string_view text) {
    if (text.size() < 3 || text[0] != '0' || text[1] != 'x') return false;
    for (size_t i = 2; i < text.size(); ++i) {
        if (!is_hex_digit(text[i])) return false;
    }
    return true;
}

// Code points, counted as the bytes that do not continue a UTF-8 sequence.
size_t character_count(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// The texts are in integer or real form. from_chars reads them as the C
// library does (numbers are read in the "C" locale); what it refuses (values
// out of range) goes to the C library, which saturates. strtoll/strtoull/
// strtod need a terminated text: STRINGs always are.
int64_t parse_int64(const STRING& text) {
    const std::string_view view = text.view();
    int64_t n = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), n);
    if (error == std::errc() && end == view.data() + view.size()) return n;
    return std::strtoll(text.c_str(), nullptr, 10);
}
uint64_t parse_uint64(const STRING& text) {
    const std::string_view view = text.view();
    uint64_t n = 0;
    if (!view.empty() && view[0] != '-') {
        const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), n);
        if (error == std::errc() && end == view.data() + view.size()) return n;
    }
    return std::strtoull(text.c_str(), nullptr, 10);
}
double parse_double(const STRING& text) {
    const std::string_view view = text.view();
    double d = 0.0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), d);
    if (error == std::errc() && end == view.data() + view.size()) return d;
    return std::strtod(text.c_str(), nullptr);
}

TYPED_VALUE narrowest_signed(int64_t number) {
    if (number >= INT32_MIN && number <= INT32_MAX) return TYPED_VALUE(static_cast<int>(number));
    return TYPED_VALUE(static_cast<long long>(number));
}

SYMBOL symbol_of_attribute(const ATTRIBUTES& attributes, SYMBOL attribute) {
    const STRING& text = attributes.get_attribute_value(attribute);
    return text.is_empty() ? SYMBOL() : vhcore::get_symbol_manager().find_or_add(text);
}

bool has_prefix_ignoring_case(std::string_view text, std::string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

bool climbs_out(std::string_view path) {
    return path == ".." || path.substr(0, 3) == "..\\" || path.find("\\..\\") != std::string_view::npos ||
           (path.size() >= 3 && path.substr(path.size() - 3) == "\\..");
}

// A "folder" path from a record file may only reach the program's own
// folders: a relative path that stays below the working folder, or a path
// under a folder the file manager knows.
bool is_permitted_folder_path(const STRING& path) {
    const std::string_view text = path.view();
    if (text.empty() || climbs_out(text)) return false;
    if (vhcore::is_relative_path(path)) return true;
    const vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!manager) return false;
    static const char* const kKnownFolders[] = {"application_root", "working_root",      "local_data_root",
                                                "user_folder",      "shared_data_folder", "app_data_folder"};
    for (const char* location : kKnownFolders) {
        const STRING root = manager->get_special_path(location);
        if (root.is_empty() || root.view() == "\\") continue;
        if (has_prefix_ignoring_case(text, root.view())) return true;
    }
    return false;
}

}  // namespace

// ---- shared functions

void TEXT_PIECES::add(STRING& text, const STRING& piece) {
    if (piece.is_empty()) return;
    if (joined_.empty()) {
        // The usual case, one piece: shared, not copied.
        if (text.is_empty()) {
            text = piece;
            return;
        }
        joined_.assign(text.view());
    }
    joined_.append(piece.view());
}

void TEXT_PIECES::settle(STRING& text) {
    if (joined_.empty()) return;
    text = STRING(std::string_view(joined_));
    joined_.clear();
}

bool is_integer_form(std::string_view text) {
    if (text.empty()) return false;
    size_t first = 0;
    if (text[0] == '-') {
        if (text.size() < 2) return false;
        first = 1;
    }
    for (size_t i = first; i < text.size(); ++i) {
        if (!is_digit(text[i])) return false;
    }
    return true;
}

bool is_real_form(std::string_view text) {
    if (text.empty() || text == "." || text == "-.") return false;
    size_t first = 0;
    if (text[0] == '-') {
        if (text.size() < 2) return false;
        first = 1;
    }
    bool seen_point = false;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (seen_point) return false;
            seen_point = true;
        } else if (!is_digit(text[i])) {
            return false;
        }
    }
    return true;
}

namespace {

FOUR_CHAR_CODE find_property_code(const STRING& text) {
    vhcore::SYMBOL_MANAGER& symbols = vhcore::get_symbol_manager();
    SYMBOL known;
    if (symbols.find(text, known) && known.has_code()) return known.get_code();

    const std::string_view view = text.view();
    if (view.empty() || character_count(view) <= 4 || is_integer_form(view) || is_hex_form(view)) {
        return vhcore::string_to_four_char_code(text);
    }
    // A long name nothing registers keeps one code for the rest of the run.
    // Its hash may equal a code that already names something: the symbol
    // still takes the code, but the code keeps naming what it named, so
    // writing it back out gives the registered name.
    const SYMBOL added = symbols.find_or_add(text);
    if (!added.has_code()) {
        SYMBOL holder;
        if (symbols.find_by_code(added.get_hash(), holder) && !(holder == added)) {
            added.set_code(added.get_hash());
        } else {
            symbols.register_code(added, added.get_hash());
        }
    }
    return added.get_code();
}

}  // namespace

FOUR_CHAR_CODE text_to_property_code(const STRING& text) {
    // Ids repeat endlessly, as the same shared texts of the XML reader: their
    // codes are remembered by the text's block (which the copy here keeps
    // from being reused) until a symbol's code changes.
    struct KNOWN_CODE {
        STRING text;
        uint64_t changes = 0;
        FOUR_CHAR_CODE code = 0;
    };
    // Two ways, so that two texts met in turn do not keep replacing each other.
    constexpr size_t KNOWN_CODE_SETS = 64;
    static thread_local KNOWN_CODE known[KNOWN_CODE_SETS][2];
    static thread_local uint8_t recent[KNOWN_CODE_SETS];
    const char* handle = text.handle();
    if (!handle) return find_property_code(text);
    const uint64_t changes = SYMBOL::symbol_code_changes.load(std::memory_order_acquire);
    // Blocks lie at regular strides: their addresses are mixed first.
    const size_t set = static_cast<size_t>((reinterpret_cast<uintptr_t>(handle) * 0x9E3779B97F4A7C15ull) >> 58);
    static_assert(KNOWN_CODE_SETS == 64);
    for (uint8_t way = 0; way < 2; ++way) {
        const KNOWN_CODE& slot = known[set][way];
        if (slot.text.handle() == handle && slot.changes == changes) {
            recent[set] = way;
            return slot.code;
        }
    }
    const FOUR_CHAR_CODE code = find_property_code(text);
    const uint8_t way = static_cast<uint8_t>(1 - recent[set]);
    KNOWN_CODE& slot = known[set][way];
    slot.text = text;
    slot.changes = changes;
    slot.code = code;
    recent[set] = way;
    return code;
}

vhcore::RECORD& attributes_to_record(const RECORD_PARSER_CONTEXT& context, vhcore::RECORD& out,
                                     const ATTRIBUTES& attributes) {
    out.destroy();
    if (attributes.empty()) return out;
    out.reserve(static_cast<uint32_t>(attributes.size()));
    for (const XML_ATTRIBUTE& attribute : attributes) {
        const FOUR_CHAR_CODE key = text_to_property_code(attribute.name);
        if (key == kIdCode) {
            out.add_moved(key, TYPED_VALUE(static_cast<unsigned>(context.code)));
            continue;
        }
        const std::string_view text = attribute.value.view();
        if (is_integer_form(text)) {
            out.add_moved(key, narrowest_signed(parse_int64(attribute.value)));
        } else if (is_real_form(text)) {
            out.add_moved(key, TYPED_VALUE(parse_double(attribute.value)));
        } else if (context.string_cache) {
            out.add_moved(key, TYPED_VALUE(context.string_cache->find_or_add(attribute.value)));
        } else {
            out.add_moved(key, TYPED_VALUE(attribute.value));
        }
    }
    return out;
}

// ---- value

RECORD_PARSER_VALUE_CONTEXT::RECORD_PARSER_VALUE_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                         const ATTRIBUTES& attributes,
                                                         vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {
    const STRING& text = attributes.get_attribute_value(g_value_symbol);
    const std::string_view kind = element_name.view();
    const std::string_view view = text.view();

    if (kind == "boolean") {
        value = TYPED_VALUE(text.to_bool());
    } else if (!view.empty()) {
        if (is_integer_form(view)) {
            if (kind == "integer") {
                value = narrowest_signed(parse_int64(text));
            } else if (kind == "unsigned") {
                const uint64_t number = parse_uint64(text);
                if (number <= UINT32_MAX) {
                    value = TYPED_VALUE(static_cast<unsigned>(number));
                } else {
                    value = TYPED_VALUE(static_cast<unsigned long long>(number));
                }
            } else if (kind == "large") {
                value = TYPED_VALUE(static_cast<long long>(parse_int64(text)));
            } else if (kind == "unsigned_large") {
                value = TYPED_VALUE(static_cast<unsigned long long>(text.to_uint64()));
            }
        } else if (is_real_form(view)) {
            if (kind == "float") {
                value = TYPED_VALUE(static_cast<float>(parse_double(text)));
            } else if (kind == "real") {
                value = TYPED_VALUE(parse_double(text));
            }
        }
    }
    // A text that does not fit the element is kept as it stands.
    if (value.is_null()) value = TYPED_VALUE(text);
}

RECORD_PARSER_VALUE_CONTEXT::~RECORD_PARSER_VALUE_CONTEXT() = default;

void RECORD_PARSER_VALUE_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) { parent.child_value(code, value); }

// ---- record

RECORD_PARSER_RECORD_CONTEXT::RECORD_PARSER_RECORD_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                           const ATTRIBUTES& attributes,
                                                           vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {
    attributes_to_record(*this, record, attributes);
}

RECORD_PARSER_RECORD_CONTEXT::~RECORD_PARSER_RECORD_CONTEXT() = default;

uint32_t RECORD_PARSER_RECORD_CONTEXT::first_index_of(FOUR_CHAR_CODE child_code) {
    constexpr uint32_t kLinearLimit = 16;
    const uint32_t size = record.size();
    if (size <= kLinearLimit) return record.index_of(child_code);
    if (size < indexed_) {
        first_index_.clear();
        indexed_ = 0;
    }
    for (; indexed_ < size; ++indexed_) first_index_.emplace(record.code_at(indexed_), indexed_);
    const auto found = first_index_.find(child_code);
    if (found == first_index_.end()) return vhcore::RECORD::NOT_FOUND;
    // Entries changed in place behind the map's back: read the record again.
    if (record.code_at(found->second) != child_code) {
        first_index_.clear();
        indexed_ = 0;
        return record.index_of(child_code);
    }
    return found->second;
}

void RECORD_PARSER_RECORD_CONTEXT::child_value(FOUR_CHAR_CODE child_code, TYPED_VALUE& child) {
    const uint32_t index = first_index_of(child_code);
    if (index != vhcore::RECORD::NOT_FOUND) {
        record.value_at_for_change(index).assign_moved(child);
    } else {
        record.add_moved(child_code, std::move(child));
    }
}

void RECORD_PARSER_RECORD_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    TYPED_VALUE built(std::move(record));
    parent.child_value(code, built);
}

void RECORD_PARSER_RECORD_CONTEXT::take_record(vhcore::RECORD& out) {
    if (&out != &record) out.assign_moved(record);
}

// ---- list

RECORD_PARSER_LIST_CONTEXT::RECORD_PARSER_LIST_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                       const ATTRIBUTES& attributes,
                                                       vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {}

RECORD_PARSER_LIST_CONTEXT::~RECORD_PARSER_LIST_CONTEXT() = default;

void RECORD_PARSER_LIST_CONTEXT::child_value(FOUR_CHAR_CODE, TYPED_VALUE& child) {
    list.push_back_moved(std::move(child));
}

void RECORD_PARSER_LIST_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    TYPED_VALUE built(std::move(list));
    parent.child_value(code, built);
}

// ---- string and symbol

RECORD_PARSER_STRING_CONTEXT::RECORD_PARSER_STRING_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                           const ATTRIBUTES& attributes,
                                                           vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache),
      text(attributes.get_attribute_value(g_value_symbol)) {}

RECORD_PARSER_STRING_CONTEXT::~RECORD_PARSER_STRING_CONTEXT() = default;

void RECORD_PARSER_STRING_CONTEXT::character_data(const STRING& piece) { pieces_.add(text, piece); }

void RECORD_PARSER_STRING_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    settle_text();
    text = text.trim();
    if (string_cache) text = string_cache->find_or_add(text);
    TYPED_VALUE built(text);
    parent.child_value(code, built);
}

void RECORD_PARSER_SYMBOL_CONTEXT::character_data(const STRING&) {}

void RECORD_PARSER_SYMBOL_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    TYPED_VALUE built(vhcore::get_symbol_manager().find_or_add(text));
    parent.child_value(code, built);
}

// ---- data

RECORD_PARSER_DATA_CONTEXT::RECORD_PARSER_DATA_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                       const ATTRIBUTES& attributes,
                                                       vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {}

RECORD_PARSER_DATA_CONTEXT::~RECORD_PARSER_DATA_CONTEXT() = default;

void RECORD_PARSER_DATA_CONTEXT::character_data(const STRING& piece) { pieces_.add(text, piece); }

void RECORD_PARSER_DATA_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    pieces_.settle(text);
    text = text.trim();
    vhcore::DATA_BUFFER buffer;
    buffer.set_from_base64(text);
    TYPED_VALUE built = vhcore::DATA_TYPED_TRAITS::make_value(buffer);
    parent.child_value(code, built);
}

// ---- folder

RECORD_PARSER_FOLDER_CONTEXT::RECORD_PARSER_FOLDER_CONTEXT(const STRING& source_name, const STRING& element_name,
                                                           const ATTRIBUTES& attributes,
                                                           vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {
    const STRING path = vhcore::make_normalised_path(attributes.get_attribute_value(g_path_symbol),
                                                     vhcore::PATH_FORM_AUTOMATIC);
    vhcore::FILE_ITEM_REFERENCE item;
    if (is_permitted_folder_path(path)) item = vhcore::make_path_item(path);
    value = vhcore::FILE_ITEM_TYPED_TRAITS::make_value(item.get());
}

RECORD_PARSER_FOLDER_CONTEXT::~RECORD_PARSER_FOLDER_CONTEXT() = default;

void RECORD_PARSER_FOLDER_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) { parent.child_value(code, value); }

// ---- null

void RECORD_PARSER_NULL_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    TYPED_VALUE nothing;
    parent.child_value(code, nothing);
}

// ---- parser variables

RECORD_PARSER_VARIABLE_CONTEXT::RECORD_PARSER_VARIABLE_CONTEXT(const STRING& source_name,
                                                               const STRING& element_name,
                                                               const ATTRIBUTES& attributes,
                                                               vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache),
      name(symbol_of_attribute(attributes, g_name_symbol)) {}

RECORD_PARSER_VARIABLE_CONTEXT::~RECORD_PARSER_VARIABLE_CONTEXT() = default;

void RECORD_PARSER_VARIABLE_CONTEXT::end_element(RECORD_PARSER_CONTEXT& parent) {
    const VARIABLE_TYPED_TRAITS& traits = VARIABLE_TYPED_TRAITS::get_instance();
    TYPED_VALUE reference;
    VARIABLE_TYPED_TRAITS::make_value(traits, reference, name);
    parent.child_value(code, reference);
}

RECORD_PARSER_SET_VARIABLE_CONTEXT::RECORD_PARSER_SET_VARIABLE_CONTEXT(const STRING& source_name,
                                                                       const STRING& element_name,
                                                                       const ATTRIBUTES& attributes,
                                                                       vhcore::GLOBAL_STRING_CACHE* cache)
    : RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache),
      name(symbol_of_attribute(attributes, g_name_symbol)) {}

RECORD_PARSER_SET_VARIABLE_CONTEXT::~RECORD_PARSER_SET_VARIABLE_CONTEXT() = default;

void RECORD_PARSER_SET_VARIABLE_CONTEXT::child_value(FOUR_CHAR_CODE, TYPED_VALUE& child) {
    value.assign_moved(child);
}

void RECORD_PARSER_SET_VARIABLE_CONTEXT::end_element(RECORD_PARSER_CONTEXT&) {
    TYPED_VALUE copy(value);
    VARIABLE_MANAGER::get_instance().set_variable(name, copy, true);
}

}  // namespace vhxml
