#include "generic/object/typed_value_text.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "generic/core/call_stack.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/typed_value.h"

namespace vhcore {

namespace {

constexpr std::string_view STEP = "  ";

void append_view(STRING_BUILDER& builder, std::string_view text) {
    builder.append(text.data(), static_cast<int32_t>(text.size()));
}

void append_entry_name(STRING_BUILDER& builder, FOUR_CHAR_CODE code) {
    SYMBOL symbol;
    if (get_symbol_manager().find_by_code(code, symbol)) {
        builder.append_string(symbol.get_name());
        return;
    }
    builder.append_char('"');
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<uint8_t>(code >> shift);
        builder.append_char(byte < 0x20 || byte > 0x7F ? '?' : static_cast<char>(byte));
    }
    builder.append_char('"');
}

STRING pointer_text(const TYPED_VALUE& value) {
    const auto address = static_cast<uint64_t>(value.payload);
    STRING name = get_type_name_at_address(address);
    if (!name.is_empty()) return name;
    // Sixteen upper-case digits: the shape the system's logs have always had.
    return STRING::format("Pointer<0x%016" PRIX64 ">", address);
}

// An unsigned number that reads as a four-character code also shows the code.
void append_code_form(STRING_BUILDER& builder, uint32_t number) {
    const STRING code = make_code_string(number);
    if (code.length() != 4) return;
    for (char c : code.view())
        if (static_cast<uint8_t>(c) < 0x20) return;
    builder.append("  ('", 4);
    builder.append_string(code);
    builder.append("')", 2);
}

void write_text(const TYPED_VALUE& value, STRING_BUILDER& builder, std::string_view indent, bool nested) {
    const uint8_t kind = value.get_kind();
    if (kind == TYPED_KIND_RECORD || kind == TYPED_KIND_LIST) {
        const std::string deeper = std::string(indent) + std::string(STEP);
        if (builder.is_empty()) builder.append_char('\n');
        append_view(builder, indent);
        builder.append(kind == TYPED_KIND_RECORD ? "{\n" : "[\n", 2);
        if (kind == TYPED_KIND_RECORD) {
            const RECORD& record = value.get_record();
            for (const RECORD::ENTRY& entry : record) {
                append_view(builder, indent);
                append_view(builder, STEP);
                append_entry_name(builder, entry.code);
                builder.append_char(':');
                write_text(record.get(entry.code), builder, deeper, true);
            }
        } else {
            const TYPED_LIST& list = value.get_list();
            for (uint32_t i = 0; i < list.size(); ++i) write_text(list.at(i), builder, deeper, true);
        }
        builder.close_text_block(kind == TYPED_KIND_RECORD ? "}" : "]",
                                 STRING_LITERAL(indent.data(), static_cast<int32_t>(indent.size())));
        return;
    }
    const STRING text = kind == TYPED_KIND_POINTER ? pointer_text(value) : value.get_string();
    if (!nested) {
        builder.append_string(text);
        return;
    }
    builder.append_char('"');
    builder.append_string(text);
    if (kind == TYPED_KIND_UNSIGNED) append_code_form(builder, static_cast<uint32_t>(value.get_unsigned()));
    builder.append("\",\n", 3);
}

}  // namespace

void write_typed_value_text(const TYPED_VALUE& value, STRING_BUILDER& builder, std::string_view indent, bool nested) {
    write_text(value, builder, indent, nested);
}

}  // namespace vhcore
