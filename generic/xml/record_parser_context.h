#pragma once
// The contexts of the core record vocabulary. Each one turns one element into
// one typed value and hands it to the enclosing context under its `code`:
//
//   "record"                 RECORD_PARSER_RECORD_CONTEXT    attributes and children as a record
//   "list"                   RECORD_PARSER_LIST_CONTEXT      children's values in document order
//   "string", "flags"        RECORD_PARSER_STRING_CONTEXT    "value" then the text, trimmed
//   "symbol"                 RECORD_PARSER_SYMBOL_CONTEXT    the symbol named by "value"
//   "boolean", "integer", "unsigned", "large", "unsigned_large", "float", "real"
//                            RECORD_PARSER_VALUE_CONTEXT     "value" as that kind, else as a string
//   "data"                   RECORD_PARSER_DATA_CONTEXT      the bytes of the Base64 text
//   "folder"                 RECORD_PARSER_FOLDER_CONTEXT    the file item of "path"
//   "null"                   RECORD_PARSER_NULL_CONTEXT      the null value
//   "global"                 RECORD_PARSER_VARIABLE_CONTEXT  a reference to the parser variable "name"
//   "set_global"             RECORD_PARSER_SET_VARIABLE_CONTEXT  sets that variable, hands nothing on
//
// Every context is built with (source name, element name, attributes, string
// cache), as a context_factory calls it.
#include <string>
#include <unordered_map>

#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/xml/record_parser.h"

namespace vhxml {

// Fills `out` (emptied first) with one entry per attribute, in order, keyed
// by text_to_property_code of the name: "id" gives the context's own code as
// an unsigned value; a decimal text gives a 32-bit (or, when it does not fit,
// 64-bit) integer, a real text a double, anything else a string (through the
// context's string cache when it has one). Answers out.
vhcore::RECORD& attributes_to_record(const RECORD_PARSER_CONTEXT& context, vhcore::RECORD& out,
                                     const ATTRIBUTES& attributes);

// Text forms shared by the contexts. Integer: digits, with an optional '-'
// before at least one of them. Real: digits with at most one '.', an
// optional leading '-', and at least one character besides those two.
bool is_integer_form(std::string_view text);
bool is_real_form(std::string_view text);

// The pieces of an element's text after the first, joined into the text
// once at the end: appending each to a STRING would copy the whole text
// every time.
class TEXT_PIECES {
public:
    void add(vhcore::STRING& text, const vhcore::STRING& piece);
    void settle(vhcore::STRING& text);

private:
    std::string joined_;
};

class RECORD_PARSER_VALUE_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    // The value is made here from the "value" attribute; the element's text
    // is not read.
    RECORD_PARSER_VALUE_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_VALUE_CONTEXT() override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    vhcore::TYPED_VALUE value;
};

class RECORD_PARSER_RECORD_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_RECORD_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                 const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_RECORD_CONTEXT() override;
    // Replaces the first entry of the code in place (an attribute or an
    // earlier child), else appends.
    void child_value(vhcore::FOUR_CHAR_CODE child_code, vhcore::TYPED_VALUE& value) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;
    void take_record(vhcore::RECORD& out) override;

    vhcore::RECORD record;

private:
    // Where the first entry of a code is, once the record is large enough
    // for a linear search to cost more than the map (it follows `record`,
    // re-reading it when its size changed behind its back).
    uint32_t first_index_of(vhcore::FOUR_CHAR_CODE child_code);
    std::unordered_map<vhcore::FOUR_CHAR_CODE, uint32_t> first_index_;
    uint32_t indexed_ = 0;
};

class RECORD_PARSER_LIST_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_LIST_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                               const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_LIST_CONTEXT() override;
    // The code is ignored.
    void child_value(vhcore::FOUR_CHAR_CODE child_code, vhcore::TYPED_VALUE& value) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    vhcore::TYPED_LIST list;
};

class RECORD_PARSER_STRING_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_STRING_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                 const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_STRING_CONTEXT() override;
    void character_data(const vhcore::STRING& piece) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    // The "value" attribute then the element's text; whole once settled.
    vhcore::STRING text;

protected:
    // Makes `text` whole: end_element does it first.
    void settle_text() { pieces_.settle(text); }

private:
    TEXT_PIECES pieces_;
};

// Only the "value" attribute names the symbol; the element's text is ignored.
class RECORD_PARSER_SYMBOL_CONTEXT : public RECORD_PARSER_STRING_CONTEXT {
public:
    using RECORD_PARSER_STRING_CONTEXT::RECORD_PARSER_STRING_CONTEXT;
    void character_data(const vhcore::STRING& piece) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;
};

class RECORD_PARSER_DATA_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_DATA_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                               const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_DATA_CONTEXT() override;
    void character_data(const vhcore::STRING& piece) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    // The Base64 text, complete in end_element.
    vhcore::STRING text;

private:
    TEXT_PIECES pieces_;
};

// A file item for "path". Record files come from outside, so the item is
// made only for a path that stays inside the working folder (relative, no
// climbing out with "..") or lies under one of the file manager's known
// folders; any other path gives a file-item value without an item.
class RECORD_PARSER_FOLDER_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_FOLDER_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                 const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_FOLDER_CONTEXT() override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    vhcore::TYPED_VALUE value;
};

class RECORD_PARSER_NULL_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    using RECORD_PARSER_CONTEXT::RECORD_PARSER_CONTEXT;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;
};

// Hands on a reference to the variable, resolved whenever it is read.
class RECORD_PARSER_VARIABLE_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_VARIABLE_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                   const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_VARIABLE_CONTEXT() override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    vhcore::SYMBOL name;
};

// The last child's value becomes the variable's (saved) value.
class RECORD_PARSER_SET_VARIABLE_CONTEXT : public RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_SET_VARIABLE_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                       const ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    ~RECORD_PARSER_SET_VARIABLE_CONTEXT() override;
    void child_value(vhcore::FOUR_CHAR_CODE child_code, vhcore::TYPED_VALUE& value) override;
    void end_element(RECORD_PARSER_CONTEXT& parent) override;

    vhcore::SYMBOL name;
    vhcore::TYPED_VALUE value;
};

}  // namespace vhxml
