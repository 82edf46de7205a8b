#include "generic/xml/generic_parser.h"

#include <utility>

#include "generic/logging/log_manager.h"
#include "generic/object/typed_value.h"

namespace vhapplication {
const vhcore::SYMBOL XML_GENERIC_RECORD_RESOURCE_TYPE = vhcore::SYMBOL::intern("xml_resource_generic_data");
}  // namespace vhapplication

namespace vhxml {

using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

GENERIC_PARSER::GENERIC_PARSER(vhcore::BASE_SYMBOL_MANAGER* symbols) : symbols_(symbols) {}

GENERIC_PARSER::~GENERIC_PARSER() = default;

namespace {

bool is_line_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void GENERIC_PARSER::start_element(const STRING& name, const ATTRIBUTES& attributes) {
    // Nodes and text buffers stay for the next element at their depth.
    if (nodes_.size() <= open_) {
        nodes_.push_back(std::make_unique<GENERIC_ELEMENT_NODE>());
        texts_.emplace_back();
    }
    nodes_[open_]->construct(name, attributes, symbols_);
    texts_[open_].clear();
    ++open_;
}

void GENERIC_PARSER::character_data(const STRING& text) {
    if (open_ == 0) return;
    texts_[open_ - 1].append(text.view());
}

void GENERIC_PARSER::end_element(const STRING& name) {
    if (open_ == 0) return;
    --open_;
    GENERIC_ELEMENT_NODE& node = *nodes_[open_];
    // White space at either end goes with the trim anyway; only what is
    // left becomes a STRING (trimmed again for white space beyond ASCII).
    const std::string& gathered = texts_[open_];
    size_t first = 0;
    size_t end = gathered.size();
    while (first < end && is_line_white(gathered[first])) ++first;
    while (end > first && is_line_white(gathered[end - 1])) --end;
    if (first < end) node.text = STRING(std::string_view(gathered).substr(first, end - first));
    RECORD finished;
    node.finish(finished);
    const TYPED_VALUE& element_name = finished.get(GENERIC_ELEMENT_NODE::NAME_CODE);
    if (!element_name.equals_string(name)) {
        VHCORE_LOG(vhcore::root_log_channel, vhcore::LOG_LEVEL_CRITICAL, "The name of the end element (", name,
                   ") does not match the name of the current context ( ", element_name.get_string(), ")");
    }
    if (open_ > 0) {
        nodes_[open_ - 1]->children.push_back_null() = TYPED_VALUE(std::move(finished));
    } else {
        result.assign_moved(finished);
    }
}

}  // namespace vhxml
