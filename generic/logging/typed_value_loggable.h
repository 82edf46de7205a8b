#pragma once
// The log piece of a typed value: keeps a copy of the value and prints its
// text form when a handler first asks for it.
#include <optional>

#include "generic/logging/log_entry.h"
#include "generic/object/typed_value.h"

namespace vhcore {

class TYPED_VALUE_LOGGABLE final : public LOGGABLE {
public:
    explicit TYPED_VALUE_LOGGABLE(const TYPED_VALUE& value) : value_(value) {}
    // Built on the first call and kept; one thread reads a piece at a time.
    const char* get_text() override;

private:
    std::optional<STRING_UTF16_ADAPTER> text_;
    TYPED_VALUE value_;
};

LOG_ENTRY* log_append_typed_value(LOG_ENTRY* entry, const TYPED_VALUE& value);
inline LOG_ENTRY* log_append(LOG_ENTRY* e, const TYPED_VALUE& v) { return log_append_typed_value(e, v); }

}  // namespace vhcore
