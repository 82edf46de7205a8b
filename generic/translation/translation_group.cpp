#include "generic/translation/translation_group.h"

#include <string>

#include "generic/translation/embedded_data.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

// ---- groups

TRANSLATION_GROUP::~TRANSLATION_GROUP() { destroy_members(); }

void TRANSLATION_GROUP::destroy_members() {
    for (TRANSLATION* member : members_) delete member;
    members_.clear();
}

void TRANSLATION_GROUP::add_translation(TRANSLATION&& source) {
    auto* member = new TRANSLATION(std::move(source));
    member->form_ = 255;
    members_.push_back(member);
}

void TRANSLATION_GROUP::add_text(const vhcore::STRING& template_text) {
    add_translation(TRANSLATION_MANAGER::make_translation(template_text));
}

void TRANSLATION_GROUP::add_line_break() { add_text(vhcore::STRING("\n")); }
void TRANSLATION_GROUP::add_paragraph_break() { add_text(vhcore::STRING("\n\n")); }
void TRANSLATION_GROUP::add_space() { add_text(vhcore::STRING(" ")); }

void TRANSLATION_GROUP::assign_translation(TRANSLATION&& source) {
    destroy_members();
    add_translation(std::move(source));
}

void TRANSLATION_GROUP::assign_text(const vhcore::STRING& template_text) {
    destroy_members();
    if (!template_text.is_empty()) add_text(template_text);
}

void TRANSLATION_GROUP::bind_keys(const vhcore::SYMBOL (&keys)[3], const TRANSLATABLE_REFERENCE& argument,
                                  EMBEDDED_DATA_FLAGS flags) {
    for (TRANSLATION* member : members_) member->bind_keys(keys, argument, flags);
}

TRANSLATION_GROUP& TRANSLATION_GROUP::set_argument(uint32_t number, const TRANSLATABLE_REFERENCE& argument,
                                                   EMBEDDED_DATA_FLAGS flags) {
    if (!argument) return *this;
    const vhcore::SYMBOL keys[3] = {make_placeholder_key(argument->get_type(), number),
                                    make_placeholder_key(argument->get_generic_type(), number),
                                    make_placeholder_key(argument->get_other_type(), number)};
    bind_keys(keys, argument, flags);
    return *this;
}

TRANSLATION_GROUP& TRANSLATION_GROUP::set_named_argument(const vhcore::STRING& name,
                                                         const TRANSLATABLE_REFERENCE& argument,
                                                         EMBEDDED_DATA_FLAGS flags) {
    if (!argument) return *this;
    auto named = [&name](const vhcore::SYMBOL& type) {
        std::string key(type.get_name().view());
        key.push_back('#');
        key.append(name.view());
        return vhcore::SYMBOL::intern(key.c_str());
    };
    const vhcore::SYMBOL keys[3] = {named(argument->get_type()), named(argument->get_generic_type()),
                                    named(argument->get_other_type())};
    bind_keys(keys, argument, flags);
    return *this;
}

vhcore::STRING TRANSLATION_GROUP::build_string(bool capitalise) {
    TRANSLATION_MANAGER* owner = TRANSLATION_MANAGER::get_instance_pointer();
    const bool language_loaded = owner && !owner->get_language().is_null();
    const bool decorate = owner && owner->get_debug_flags() != 0;
    vhcore::STRING_BUILDER builder;
    bool sentence_start = true;
    for (TRANSLATION* member : members_) {
        if (member->id_ == -1 || language_loaded) {
            member->resolve(capitalise && sentence_start, -1, vhcore::STRING());
            builder.append_string(decorate ? member->add_debug_decorations() : member->text_);
        }
        if (capitalise) {
            std::string_view text = builder.view();
            while (!text.empty() && text.back() == EMBEDDED_DATA_MARK) text.remove_suffix(1);
            sentence_start = !text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?');
        }
    }
    return builder.is_empty() ? vhcore::STRING() : builder.to_string();
}

int TRANSLATION_GROUP::find_placeholder(const vhcore::SYMBOL& key) const {
    int result = 0;
    for (const TRANSLATION* member : members_) {
        if (!member->bindings_) continue;
        bool found = false;
        for (const TRANSLATION::VARIANT_BINDING& binding : *member->bindings_) {
            for (const TRANSLATION::PAIR& pair : binding.pairs) {
                if (pair.chunk->variable && pair.chunk->key == key) {
                    if (!pair.argument) return 1;
                    result = 2;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    return result;
}

// ---- adapters

TRANSLATABLE_ADAPTER::TRANSLATABLE_ADAPTER(const TRANSLATABLE_REFERENCE& wrapped)
    : value(wrapped), replacement_text(no_override_text()) {}

const vhcore::SYMBOL& TRANSLATABLE_ADAPTER::get_type() const {
    if (!type.is_null() || !value) return type.is_null() ? unknown_symbol() : type;
    return value->get_type();
}

const vhcore::SYMBOL& TRANSLATABLE_ADAPTER::get_generic_type() const {
    return value ? value->get_generic_type() : unknown_symbol();
}

const vhcore::SYMBOL& TRANSLATABLE_ADAPTER::get_other_type() const {
    return value ? value->get_other_type() : unknown_symbol();
}

bool TRANSLATABLE_ADAPTER::get_embedded_data(vhcore::RECORD& out) const {
    if (embedded_data.is_empty()) return value ? value->get_embedded_data(out) : false;
    out = embedded_data;
    return true;
}

const vhcore::STRING& TRANSLATABLE_ADAPTER::get_replacement_text(const vhcore::STRING& formatter_name) const {
    if (replacement_condition.is_empty() || replacement_condition.view() == formatter_name.view())
        return replacement_text;
    return no_override_text();
}

void TRANSLATABLE_ADAPTER::get_target(TRANSLATABLE_REFERENCE& target, bool& is_wrapper) const {
    target = value;
    is_wrapper = true;
}

TRANSLATION::ADAPTER_BIND::ADAPTER_BIND(const uint32_t& number, TRANSLATION& target, EMBEDDED_DATA_FLAGS flags,
                                        const TRANSLATABLE_REFERENCE& value)
    : number_(number), translation_(&target), flags_(flags), adapter_(new TRANSLATABLE_ADAPTER(value)) {}

TRANSLATION::ADAPTER_BIND::ADAPTER_BIND(const uint32_t& number, TRANSLATION_GROUP& target,
                                        EMBEDDED_DATA_FLAGS flags, const TRANSLATABLE_REFERENCE& value)
    : number_(number), group_(&target), flags_(flags), adapter_(new TRANSLATABLE_ADAPTER(value)) {}

TRANSLATION::ADAPTER_BIND::~ADAPTER_BIND() {
    EMBEDDED_DATA_FLAGS flags = flags_;
    if (flags == EMBEDDED_DATA_NONE && !adapter_->embedded_data.is_empty()) flags = EMBEDDED_DATA_WRAP;
    const TRANSLATABLE_REFERENCE argument(adapter_.get());
    if (translation_) translation_->set_argument(number_, argument, flags);
    if (group_) group_->set_argument(number_, argument, flags);
}

void TRANSLATION::ADAPTER_BIND::set_embedded_data(const vhcore::RECORD& entries) { adapter_->embedded_data = entries; }

void TRANSLATION::ADAPTER_BIND::set_replacement_text(const vhcore::STRING& text) { adapter_->replacement_text = text; }

void TRANSLATION::ADAPTER_BIND::set_type(const char* name) { adapter_->type = vhcore::SYMBOL::intern(name); }

}  // namespace vhtranslation
