#pragma once
// Crash settings read from a plain map, for the tests that set up crash
// reporting.
#include <map>
#include <string>

#include "generic/diagnostics/crash_reporter.h"

namespace vhbreakpad::testing {

struct MAP_CRASH_SETTINGS : CRASH_SETTINGS {
    std::map<std::string, std::string> values;
    bool get_bool_or_default(vhcore::SYMBOL key, bool default_value) override {
        auto at = values.find(std::string(key.get_name().view()));
        return at == values.end() ? default_value : at->second == "true";
    }
    vhcore::STRING get_string_or_default(vhcore::SYMBOL key, const vhcore::STRING& default_value) override {
        auto at = values.find(std::string(key.get_name().view()));
        return at == values.end() ? default_value : vhcore::STRING(at->second);
    }
};

}  // namespace vhbreakpad::testing
