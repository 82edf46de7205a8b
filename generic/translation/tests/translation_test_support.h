#pragma once
// Small values and formatters for the translation tests, and a fixture that
// makes the translation manager with them registered.
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "generic/object/property_record.h"
#include "generic/translation/translation_manager.h"

namespace translation_test {

using vhtranslation::FORMATTER;
using vhtranslation::TRANSLATABLE;
using vhtranslation::TRANSLATABLE_REFERENCE;

// A value with named types and a form.
class VALUE final : public TRANSLATABLE {
public:
    VALUE(const char* text, const char* type, const char* generic = "unknown", const char* other = "unknown",
          int32_t form = 0, bool enabled = true)
        : text_(text), type_(vhcore::SYMBOL::intern(type)), generic_(vhcore::SYMBOL::intern(generic)),
          other_(vhcore::SYMBOL::intern(other)), form_(form), enabled_(enabled) {}
    const vhcore::SYMBOL& get_type() const override { return type_; }
    const vhcore::SYMBOL& get_generic_type() const override { return generic_; }
    const vhcore::SYMBOL& get_other_type() const override { return other_; }
    int32_t get_grammar_form() const override { return form_; }
    bool is_enabled() const override { return enabled_; }
    const vhcore::STRING& text() const { return text_; }

private:
    vhcore::STRING text_;
    vhcore::SYMBOL type_, generic_, other_;
    int32_t form_;
    bool enabled_;
};

inline TRANSLATABLE_REFERENCE value(const char* text, const char* type, const char* generic = "unknown",
                                    const char* other = "unknown", int32_t form = 0, bool enabled = true) {
    return TRANSLATABLE_REFERENCE(new VALUE(text, type, generic, other, form, enabled));
}

// Prints "<prefix><text>", and the options after a "/" when there are some.
class PRINTER final : public FORMATTER {
public:
    PRINTER(const char* type, const char* name, const char* prefix = "")
        : type_(vhcore::SYMBOL::intern(type)), name_(vhcore::SYMBOL::intern(name)), prefix_(prefix) {}
    const vhcore::SYMBOL& get_name() const override { return name_; }
    const vhcore::SYMBOL& get_type() const override { return type_; }
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override {
        ++calls;
        out.append(prefix_);
        if (const auto* v = dynamic_cast<const VALUE*>(target.get())) out.append_string(v->text());
        if (!placeholder.options.empty()) {
            out.append_char('/');
            for (const auto& option : placeholder.options) out.append_string(option);
        }
    }
    mutable std::atomic<int> calls{0};

private:
    vhcore::SYMBOL type_, name_;
    std::string prefix_;
};

class TRANSLATION_FIXTURE : public ::testing::Test {
protected:
    void SetUp() override {
        manager = vhtranslation::TRANSLATION_MANAGER::create({});
        for (const auto& [type, name, prefix] : formatters) {
            manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new PRINTER(type, name, prefix)));
        }
    }
    void TearDown() override { vhtranslation::TRANSLATION_MANAGER::destroy(); }

    vhcore::STRING render(const char* text, std::initializer_list<TRANSLATABLE_REFERENCE> arguments = {},
                          bool capitalise = false) {
        vhtranslation::TRANSLATION t = vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(text));
        uint32_t number = 1;
        for (const auto& argument : arguments) t.set_argument(number++, argument);
        return t.get_string(capitalise);
    }

    struct FORMATTER_SPEC {
        const char* type;
        const char* name;
        const char* prefix;
    };
    static constexpr FORMATTER_SPEC formatters[] = {
        {"number", "default", ""},  {"number", "short", "s:"}, {"number", "long", "l:"},
        {"date", "short", "d:"},    {"club", "default", ""},   {"club", "short", "c:"},
        {"male_club", "default", "m:"}, {"female_club", "default", "f:"}, {"cash", "short", "$"},
    };
    vhtranslation::TRANSLATION_MANAGER* manager = nullptr;
};

}  // namespace translation_test
