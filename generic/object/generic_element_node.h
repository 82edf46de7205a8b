#pragma once
// The node the generic XML parser keeps for each open element: it collects
// the element's name, attributes, finished child elements and character
// data, and on the element's end becomes one record:
//   'name' the element name (text); 'atrs' a record of one text per
//   attribute, keyed by the code of the attribute name's symbol; 'elem' the
//   list of child records (only when there are children); 'text' the
//   trimmed character data (only when not empty).
#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/xml_attribute_list.h"

namespace vhcore {
class BASE_SYMBOL_MANAGER;
}

namespace vhxml {

class GENERIC_ELEMENT_NODE {
public:
    static constexpr vhcore::FOUR_CHAR_CODE NAME_CODE = vhcore::make_four_char_code("name");
    static constexpr vhcore::FOUR_CHAR_CODE ATTRIBUTES_CODE = vhcore::make_four_char_code("atrs");
    static constexpr vhcore::FOUR_CHAR_CODE ELEMENTS_CODE = vhcore::make_four_char_code("elem");
    static constexpr vhcore::FOUR_CHAR_CODE TEXT_CODE = vhcore::make_four_char_code("text");

    // Starts the record of an element. Attribute names are interned in
    // `symbols` (the global table when null); a repeated name keeps its last
    // value.
    void construct(const vhcore::STRING& name, const XML_ATTRIBUTE_LIST& attributes,
                   vhcore::BASE_SYMBOL_MANAGER* symbols = nullptr);
    // Completes the record and moves it into `out`; the node's record is left
    // empty.
    void finish(vhcore::RECORD& out);

    vhcore::RECORD record;
    // The finished child elements, in document order (the parser appends).
    vhcore::TYPED_LIST children;
    // The character data so far (the parser appends).
    vhcore::STRING text;
};

}  // namespace vhxml
