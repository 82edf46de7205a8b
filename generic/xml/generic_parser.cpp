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
    auto node = std::make_unique<GENERIC_ELEMENT_NODE>();
    node->construct(name, attributes, symbols_);
    open_elements_.push_back(std::move(node));
    // The buffers stay for the next element at this depth.
    if (texts_.size() < open_elements_.size()) texts_.resize(open_elements_.size());
    texts_[open_elements_.size() - 1].clear();
}

void GENERIC_PARSER::character_data(const STRING& text) {
    if (open_elements_.empty()) return;
    texts_[open_elements_.size() - 1].append(text.view());
}

void GENERIC_PARSER::end_element(const STRING& name) {
    if (open_elements_.empty()) return;
    std::unique_ptr<GENERIC_ELEMENT_NODE> node = std::move(open_elements_.back());
    open_elements_.pop_back();
    // White space at either end goes with the trim anyway; only what is
    // left becomes a STRING (trimmed again for white space beyond ASCII).
    const std::string& gathered = texts_[open_elements_.size()];
    size_t first = 0;
    size_t end = gathered.size();
    while (first < end && is_line_white(gathered[first])) ++first;
    while (end > first && is_line_white(gathered[end - 1])) --end;
    if (first < end) node->text = STRING(std::string_view(gathered).substr(first, end - first));
    RECORD finished;
    node->finish(finished);
    const STRING element_name = finished.get(GENERIC_ELEMENT_NODE::NAME_CODE).get_string();
    if (!(element_name == name)) {
        VHCORE_LOG(vhcore::root_log_channel, vhcore::LOG_LEVEL_CRITICAL, "The name of the end element (", name,
                   ") does not match the name of the current context ( ", element_name, ")");
    }
    if (!open_elements_.empty()) {
        open_elements_.back()->children.push_back_moved(TYPED_VALUE(std::move(finished)));
    } else {
        result.assign_moved(finished);
    }
}

}  // namespace vhxml
