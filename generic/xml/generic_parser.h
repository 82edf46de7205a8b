#pragma once
// vhxml::GENERIC_PARSER reads any well-formed XML document into a plain tree
// of records, one per element (see GENERIC_ELEMENT_NODE for their form):
// 'name', 'atrs', then 'elem' (child records) and 'text' when present.
#include <memory>
#include <string>
#include <vector>

#include "generic/object/generic_element_node.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/xml/xml_parser.h"

namespace vhcore {
class BASE_SYMBOL_MANAGER;
}

namespace vhapplication {
// The resource type whose XML files are read by the generic parser.
extern const vhcore::SYMBOL XML_GENERIC_RECORD_RESOURCE_TYPE;
}  // namespace vhapplication

namespace vhxml {

class GENERIC_PARSER : public XML_PARSER {
public:
    // Attribute names are interned in `symbols` (the global table when null).
    explicit GENERIC_PARSER(vhcore::BASE_SYMBOL_MANAGER* symbols = nullptr);
    ~GENERIC_PARSER() override;

    void start_element(const vhcore::STRING& name, const ATTRIBUTES& attributes) override;
    void character_data(const vhcore::STRING& text) override;
    void end_element(const vhcore::STRING& name) override;

    // The root element's record, set when the root element ends.
    vhcore::RECORD result;

private:
    // The nodes of the open elements, innermost at open_ - 1; the ones
    // past it wait to be used again.
    std::vector<std::unique_ptr<GENERIC_ELEMENT_NODE>> nodes_;
    size_t open_ = 0;
    // The text of each open element (same places), joined here and handed
    // to its node once: a container's text comes in one piece per child.
    std::vector<std::string> texts_;
    vhcore::BASE_SYMBOL_MANAGER* symbols_;
};

}  // namespace vhxml
