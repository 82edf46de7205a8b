#pragma once
// Resource names, interned in a table of their own (never given codes).
#include "generic/object/symbol.h"

namespace vhapplication {

class RESOURCE_ID {
public:
    constexpr RESOURCE_ID() noexcept = default;

    static RESOURCE_ID from_c_string(const char* text);
    static RESOURCE_ID from_string(const vhcore::STRING& text);

    const vhcore::STRING& get_name() const { return symbol_.get_name(); }
    const char* c_str() const { return symbol_.c_str(); }
    bool is_null() const { return symbol_.is_null(); }
    bool operator==(const RESOURCE_ID& o) const { return symbol_ == o.symbol_; }
    bool operator<(const RESOURCE_ID& o) const { return symbol_ < o.symbol_; }

private:
    explicit RESOURCE_ID(vhcore::SYMBOL s) : symbol_(s) {}
    vhcore::SYMBOL symbol_;
};

}  // namespace vhapplication
