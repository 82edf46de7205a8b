#pragma once
// Several translations printed one after the other, and the wrapper that adds
// link data, a replacement formatter, a type or a fixed form to a value.
#include <cstdint>
#include <vector>

#include "generic/object/property_record.h"
#include "generic/translation/translation.h"

namespace vhtranslation {

class TRANSLATION_GROUP {
public:
    TRANSLATION_GROUP() = default;
    TRANSLATION_GROUP(const TRANSLATION_GROUP&) = delete;
    TRANSLATION_GROUP& operator=(const TRANSLATION_GROUP&) = delete;
    ~TRANSLATION_GROUP();

    void add_translation(TRANSLATION&& source);
    void add_text(const vhcore::STRING& template_text);
    void add_line_break();
    void add_paragraph_break();
    void add_space();
    void assign_translation(TRANSLATION&& source);
    // An empty template leaves the group empty.
    void assign_text(const vhcore::STRING& template_text);

    TRANSLATION_GROUP& set_argument(uint32_t number, const TRANSLATABLE_REFERENCE& argument,
                                    EMBEDDED_DATA_FLAGS flags = EMBEDDED_DATA_NONE);
    TRANSLATION_GROUP& set_named_argument(const vhcore::STRING& name, const TRANSLATABLE_REFERENCE& argument,
                                          EMBEDDED_DATA_FLAGS flags = EMBEDDED_DATA_NONE);

    // With capitalise, each member that starts a sentence starts with a capital.
    vhcore::STRING build_string(bool capitalise);
    vhcore::STRING get_string() { return build_string(false); }
    vhcore::TYPED_VALUE get_typed_value() { return vhcore::TYPED_VALUE(build_string(false)); }
    bool is_not_empty() const { return !members_.empty(); }
    // 0: no unprinted member has the key; 1: a member's first such placeholder
    // is unbound; 2: every one found is bound.
    int find_placeholder(const vhcore::SYMBOL& key) const;

private:
    void destroy_members();
    void bind_keys(const vhcore::SYMBOL (&keys)[3], const TRANSLATABLE_REFERENCE& argument,
                   EMBEDDED_DATA_FLAGS flags);

    std::vector<TRANSLATION*> members_;
};

class TRANSLATABLE_ADAPTER final : public TRANSLATABLE {
public:
    explicit TRANSLATABLE_ADAPTER(const TRANSLATABLE_REFERENCE& value);

    const vhcore::SYMBOL& get_type() const override;
    const vhcore::SYMBOL& get_generic_type() const override;
    const vhcore::SYMBOL& get_other_type() const override;
    int32_t get_grammar_form() const override { return grammatical_form; }
    bool get_embedded_data(vhcore::RECORD& out) const override;
    bool is_enabled() const override { return !value || value->is_enabled(); }
    const vhcore::STRING& get_replacement_text(const vhcore::STRING& formatter_name) const override;
    void get_target(TRANSLATABLE_REFERENCE& target, bool& is_wrapper) const override;

    TRANSLATABLE_REFERENCE value;
    vhcore::RECORD embedded_data;
    vhcore::SYMBOL type;  // null: the wrapped value's type
    vhcore::STRING replacement_text;
    vhcore::STRING replacement_condition;  // empty: every formatter name
    int32_t grammatical_form = GRAMMAR_FORM_ASK_FORMATTER;
};

// Wraps a value in an adapter whose extras the caller sets; binds it into the
// target when it goes out of scope.
class TRANSLATION::ADAPTER_BIND {
public:
    ADAPTER_BIND(const uint32_t& number, TRANSLATION& target, EMBEDDED_DATA_FLAGS flags,
                 const TRANSLATABLE_REFERENCE& value);
    ADAPTER_BIND(const uint32_t& number, TRANSLATION_GROUP& target, EMBEDDED_DATA_FLAGS flags,
                 const TRANSLATABLE_REFERENCE& value);
    ADAPTER_BIND(const ADAPTER_BIND&) = delete;
    ADAPTER_BIND& operator=(const ADAPTER_BIND&) = delete;
    ~ADAPTER_BIND();

    void set_embedded_data(const vhcore::RECORD& entries);
    void set_replacement_text(const vhcore::STRING& text);
    void set_type(const char* name);
    TRANSLATABLE_ADAPTER& get_adapter() { return *adapter_; }

private:
    uint32_t number_;
    TRANSLATION* translation_ = nullptr;
    TRANSLATION_GROUP* group_ = nullptr;
    EMBEDDED_DATA_FLAGS flags_;
    vhcore::REFERENCE_COUNTER<TRANSLATABLE_ADAPTER> adapter_;
};

}  // namespace vhtranslation
