#pragma once
// A message template on its way to the screen: obtained by id or made from a
// template, its placeholders bound to values, then resolved once into text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/translation/translatable.h"
#include "generic/translation/variant.h"

namespace vhtranslation {

class TRANSLATION_GROUP;

class TRANSLATION {
public:
    struct PAIR {
        CHUNK* chunk = nullptr;
        TRANSLATABLE_REFERENCE argument;
    };
    struct VARIANT_BINDING {
        std::vector<PAIR> pairs;
        int32_t unbound = 0;
        int32_t other_type_matches = 0;
        uint8_t default_form = 255;
        bool owns_chunks = false;
        ~VARIANT_BINDING();
    };
    class ADAPTER_BIND;

    TRANSLATION() = default;
    // Takes the entry: owned when id is -1, borrowed from the table otherwise.
    TRANSLATION(TRANSLATION_ENTRY* entry, const vhcore::STRING& text, int32_t id);
    TRANSLATION(TRANSLATION&& source) noexcept { move_assign(source); }
    TRANSLATION& operator=(TRANSLATION&& source) noexcept { move_assign(source); return *this; }
    TRANSLATION(const TRANSLATION&) = delete;
    TRANSLATION& operator=(const TRANSLATION&) = delete;
    ~TRANSLATION();

    void move_assign(TRANSLATION& source) noexcept;
    TRANSLATION& set_argument(uint32_t number, const TRANSLATABLE_REFERENCE& argument,
                              EMBEDDED_DATA_FLAGS flags = EMBEDDED_DATA_NONE);
    TRANSLATION& set_argument(uint32_t number, const vhcore::STRING& text,
                              EMBEDDED_DATA_FLAGS flags = EMBEDDED_DATA_NONE);
    void resolve(bool capitalise, int32_t grammar_index, const vhcore::STRING& grammar_type);
    vhcore::STRING get_string(bool capitalise = false);
    vhcore::TYPED_VALUE get_typed_value();
    vhcore::STRING add_debug_decorations() const;
    const vhcore::STRING& get_text() const { return text_; }
    bool has_unbound_placeholder() const;
    void set_prefix_key(const vhcore::SYMBOL& type, const vhcore::SYMBOL& key);
    // The number a format text ends with, on every placeholder of the type.
    void set_format_number(const vhcore::SYMBOL& type, int32_t number);
    uint8_t get_form() const { return form_; }
    int32_t get_id() const { return id_; }
    bool is_resolved() const { return bindings_ == nullptr; }

private:
    friend class TRANSLATION_GROUP;
    void make_bindings();
    void destroy_bindings();
    void free_owned_entry();
    // Binding step shared with groups: the three keys of one argument (the
    // third is the other-type key).
    void bind_keys(const vhcore::SYMBOL (&keys)[3], const TRANSLATABLE_REFERENCE& argument,
                   EMBEDDED_DATA_FLAGS flags);

    TRANSLATION_ENTRY* entry_ = nullptr;
    vhcore::STRING text_;
    std::vector<VARIANT_BINDING>* bindings_ = nullptr;
    int32_t id_ = -1;
    uint8_t form_ = 255;
};

// Prints `argument` for a placeholder chunk into `out` (emptied first).
void format_placeholder(VARIABLE& variable, const TRANSLATABLE_REFERENCE& argument, const CHUNK& chunk,
                        bool from_table, vhcore::STRING_BUILDER& out);

// The placeholder key of a type name and a number (cached for 1 to 10).
vhcore::SYMBOL make_placeholder_key(const vhcore::SYMBOL& type, uint32_t number);

// The text of one value through the named formatter.
void format_translatable(const TRANSLATABLE_REFERENCE& value, vhcore::STRING& out,
                         const vhcore::STRING& formatter_name, EMBEDDED_DATA_FLAGS flags = EMBEDDED_DATA_NONE,
                         bool check_formatter = false, bool capitalise = false);

// Drops translators' notes in brackets; "[%" and "[/" stay.
vhcore::STRING remove_bracketed_comments(const vhcore::STRING& text);

// Puts the first letter of the output in upper case unless the value refuses it.
class FIRST_LETTER_UPPER_MODIFIER final : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    const vhcore::SYMBOL& get_type() const override;
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

}  // namespace vhtranslation
