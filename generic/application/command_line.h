#pragma once
// The program's arguments, kept for the whole run. Nothing is interpreted
// here: every argument after the program path becomes an item (with its
// double quotes removed), and callers ask whether a switch is present or
// which item stands at a position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhapplication {

class COMMAND_LINE : public vhcore::MANUAL_SINGLETON<COMMAND_LINE> {
public:
    COMMAND_LINE();
    virtual ~COMMAND_LINE();
    COMMAND_LINE(const COMMAND_LINE&) = delete;
    COMMAND_LINE& operator=(const COMMAND_LINE&) = delete;

    // argv holds argc UTF-8 texts, argv[0] the program path. Items of an
    // earlier parse are kept; the new ones follow.
    void parse(int32_t argc, const char* const* argv);

    uint64_t get_item_count() const { return items_.size(); }
    // The shared empty string past the end.
    const vhcore::STRING& get_item(uint64_t index) const;
    // Whole items only, byte for byte (case matters).
    bool has_option(const std::string& text) const;

    std::vector<vhcore::STRING>::const_iterator begin() const { return items_.begin(); }
    std::vector<vhcore::STRING>::const_iterator end() const { return items_.end(); }

    struct OPTION_PARSER;

private:
    std::vector<vhcore::STRING> items_;
    std::unique_ptr<OPTION_PARSER> option_parser_;
};

}  // namespace vhapplication
