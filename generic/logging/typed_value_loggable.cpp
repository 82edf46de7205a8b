#include "generic/logging/typed_value_loggable.h"

#include <new>
#include <string>

#include "generic/core/string_builder.h"
#include "generic/object/typed_value_text.h"

namespace vhcore {

const char* TYPED_VALUE_LOGGABLE::get_text() {
    if (text_) return text_->utf8_text();
    STRING_BUILDER builder;
    write_typed_value_text(value_, builder, std::string_view(), false);
    // Drop the separators a record or list leaves at its end; the newlines
    // stay. The first character is never looked at.
    const std::string_view built = builder.view();
    size_t kept = built.size();
    while (kept > 1 && (built[kept - 1] == '\n' || built[kept - 1] == ',')) --kept;
    std::string text(built.substr(0, kept));
    for (size_t i = kept; i < built.size(); ++i)
        if (built[i] == '\n') text += '\n';
    text_.emplace(STRING(text));
    return text_->utf8_text();
}

LOG_ENTRY* log_append_typed_value(LOG_ENTRY* entry, const TYPED_VALUE& value) {
    bool is_inline = false;
    void* place = log_entry_reserve_piece(entry, (sizeof(TYPED_VALUE_LOGGABLE) + 7) & ~size_t{7}, is_inline);
    TYPED_VALUE_LOGGABLE* piece = new (place) TYPED_VALUE_LOGGABLE(value);
    piece->is_inline = is_inline;
    log_entry_link_piece(entry, piece);
    return entry;
}

}  // namespace vhcore
