#include "generic/application/command_line.h"

#include <cxxopts.hpp>

namespace vhapplication {

// No option is ever registered: the scan only has to accept everything.
struct COMMAND_LINE::OPTION_PARSER {
    cxxopts::Options options{"", ""};
    std::unique_ptr<cxxopts::ParseResult> result;
};

COMMAND_LINE::COMMAND_LINE() : option_parser_(std::make_unique<OPTION_PARSER>()) {}

COMMAND_LINE::~COMMAND_LINE() = default;

void COMMAND_LINE::parse(int32_t argc, const char* const* argv) {
    if (argc <= 0 || !argv) return;
    option_parser_->options.allow_unrecognised_options();
    option_parser_->options.show_positional_help();
    option_parser_->result = std::make_unique<cxxopts::ParseResult>(option_parser_->options.parse(argc, argv));
    for (int32_t i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        std::string text(argv[i]);
        if (option_parser_->result->count(text) != 0) continue;
        std::string unquoted;
        unquoted.reserve(text.size());
        for (char c : text) {
            if (c != '"') unquoted.push_back(c);
        }
        items_.emplace_back(std::string_view(unquoted));
    }
}

const vhcore::STRING& COMMAND_LINE::get_item(uint64_t index) const {
    return index < items_.size() ? items_[index] : vhcore::STRING::empty_string();
}

bool COMMAND_LINE::has_option(const std::string& text) const {
    if (option_parser_->result && option_parser_->result->count(text) != 0) return true;
    for (const vhcore::STRING& item : items_) {
        if (item.view() == text) return true;
    }
    return false;
}

}  // namespace vhapplication
