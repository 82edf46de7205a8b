#pragma once
// The XML vocabulary of rule and database-change files: readable property
// names and the four-character codes that records hold them under.
#include <cstddef>
#include <span>

#include "generic/dates/four_char_code.h"

namespace vhxml {

struct XML_NAME {
    const char* name;
    vhcore::FOUR_CHAR_CODE code;
};

// Every pair, in registration order. Names and codes each occur once.
std::span<const XML_NAME> get_xml_name_table();

// Enters every pair into the global symbol table: the name's symbol carries
// the code and the code maps back to the symbol. Repeating it changes nothing.
void register_xml_symbols();

}  // namespace vhxml
