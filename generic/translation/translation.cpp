#include "generic/translation/translation.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "generic/object/property_record.h"
#include "generic/translation/embedded_data.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

TRANSLATION_MANAGER* manager() { return TRANSLATION_MANAGER::get_instance_pointer(); }

// Ten keys per type for the numbers 1 to 10, made together on first use.
struct PLACEHOLDER_KEY_CACHE {
    std::mutex lock;
    std::map<vhcore::SYMBOL, std::array<vhcore::SYMBOL, 10>> keys;
};

PLACEHOLDER_KEY_CACHE& key_cache() {
    static PLACEHOLDER_KEY_CACHE cache;
    return cache;
}

vhcore::SYMBOL build_key(const vhcore::STRING& type_name, const char* separator, const char* suffix) {
    std::string name(type_name.view());
    name.append(separator);
    name.append(suffix);
    return vhcore::SYMBOL::intern(name.c_str());
}

vhcore::SYMBOL build_numbered_key(const vhcore::SYMBOL& type, uint32_t number) {
    const std::string digits = std::to_string(number);
    return build_key(type.get_name(), "#", digits.c_str());
}

// Formatters print parts of their value through nested texts; two formatters
// that hand a value to each other must still end, so deep nesting prints nothing.
constexpr int32_t maximum_nested_formatting = 16;
thread_local int32_t nested_formatting = 0;

FIRST_LETTER_UPPER_MODIFIER& first_letter_upper_modifier() {
    static FIRST_LETTER_UPPER_MODIFIER* modifier = [] {
        auto* made = new FIRST_LETTER_UPPER_MODIFIER;
        made->add_reference();  // lives as long as the process
        return made;
    }();
    return *modifier;
}

bool is_white_space_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

vhcore::SYMBOL make_placeholder_key(const vhcore::SYMBOL& type, uint32_t number) {
    if (number < 1 || number > 10) return build_numbered_key(type, number);
    PLACEHOLDER_KEY_CACHE& cache = key_cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    auto found = cache.keys.find(type);
    if (found == cache.keys.end()) {
        std::array<vhcore::SYMBOL, 10> made;
        for (uint32_t i = 0; i < 10; ++i) made[i] = build_numbered_key(type, i + 1);
        found = cache.keys.emplace(type, made).first;
    }
    return found->second[number - 1];
}

// ---- binding records

TRANSLATION::VARIANT_BINDING::~VARIANT_BINDING() {
    if (owns_chunks)
        for (PAIR& pair : pairs) delete pair.chunk;
}

TRANSLATION::TRANSLATION(TRANSLATION_ENTRY* entry, const vhcore::STRING& text, int32_t id)
    : entry_(entry), text_(text), id_(id) {
    make_bindings();
}

TRANSLATION::~TRANSLATION() {
    destroy_bindings();
    free_owned_entry();
}

void TRANSLATION::free_owned_entry() {
    if (id_ == -1 && entry_) delete entry_;
    entry_ = nullptr;
}

void TRANSLATION::make_bindings() {
    bindings_ = new std::vector<VARIANT_BINDING>();
    if (!entry_) return;
    const bool from_table = id_ != -1;
    bindings_->reserve(entry_->variants.size());
    for (const TRANSLATION_VARIANT* variant : entry_->variants) {
        VARIANT_BINDING& binding = bindings_->emplace_back();
        binding.unbound = variant->placeholder_count;
        binding.default_form = variant->grammatical_form;
        binding.owns_chunks = from_table;
        binding.pairs.reserve(variant->chunks.size());
        for (CHUNK* chunk : variant->chunks) {
            PAIR& pair = binding.pairs.emplace_back();
            // Table entries are shared: binding writes into its own copies.
            pair.chunk = from_table ? new CHUNK(*chunk) : chunk;
        }
    }
}

void TRANSLATION::destroy_bindings() {
    delete bindings_;
    bindings_ = nullptr;
}

void TRANSLATION::move_assign(TRANSLATION& source) noexcept {
    if (&source == this) return;
    destroy_bindings();
    free_owned_entry();
    bindings_ = std::exchange(source.bindings_, nullptr);
    text_ = std::move(source.text_);
    source.text_.clear();
    entry_ = std::exchange(source.entry_, nullptr);
    id_ = source.id_;
    form_ = source.form_;
}

void TRANSLATION::bind_keys(const vhcore::SYMBOL (&keys)[3], const TRANSLATABLE_REFERENCE& argument,
                            EMBEDDED_DATA_FLAGS flags) {
    if (!bindings_ || !argument) return;
    for (VARIANT_BINDING& binding : *bindings_) {
        if (binding.unbound == 0) continue;
        for (PAIR& pair : binding.pairs) {
            if (pair.argument || !pair.chunk->variable || pair.chunk->key.is_null()) continue;
            const vhcore::SYMBOL& key = pair.chunk->key;
            if (!(key == keys[0] || key == keys[1] || key == keys[2])) continue;
            pair.argument = argument;
            --binding.unbound;
            pair.chunk->variable->embedded_data = flags;
            if (key == keys[2]) ++binding.other_type_matches;
        }
    }
}

TRANSLATION& TRANSLATION::set_argument(uint32_t number, const TRANSLATABLE_REFERENCE& argument,
                                       EMBEDDED_DATA_FLAGS flags) {
    if (!bindings_ || !argument) return *this;
    const vhcore::SYMBOL keys[3] = {make_placeholder_key(argument->get_type(), number),
                                    make_placeholder_key(argument->get_generic_type(), number),
                                    make_placeholder_key(argument->get_other_type(), number)};
    bind_keys(keys, argument, flags);
    return *this;
}

TRANSLATION& TRANSLATION::set_argument(uint32_t number, const vhcore::STRING& text, EMBEDDED_DATA_FLAGS flags) {
    return set_argument(number, make_string_translatable(text), flags);
}

bool TRANSLATION::has_unbound_placeholder() const {
    if (!bindings_) return false;
    for (const VARIANT_BINDING& binding : *bindings_)
        for (const PAIR& pair : binding.pairs)
            if (pair.chunk->variable && !pair.argument) return true;
    return false;
}

namespace {

template <class VISIT>
void for_placeholders_of(std::vector<TRANSLATION::VARIANT_BINDING>* bindings, const vhcore::SYMBOL& type,
                         VISIT visit) {
    if (!bindings) return;
    for (TRANSLATION::VARIANT_BINDING& binding : *bindings)
        for (TRANSLATION::PAIR& pair : binding.pairs)
            if (pair.chunk->variable && pair.chunk->variable->type_name.view() == type.get_name().view())
                visit(*pair.chunk->variable);
}

}  // namespace

void TRANSLATION::set_prefix_key(const vhcore::SYMBOL& type, const vhcore::SYMBOL& key) {
    for_placeholders_of(bindings_, type, [&](VARIABLE& variable) { variable.prefix_word = key; });
}

void TRANSLATION::set_format_number(const vhcore::SYMBOL& type, int32_t number) {
    for_placeholders_of(bindings_, type, [&](VARIABLE& variable) { variable.parameter = number; });
}

// ---- printing one placeholder

void format_placeholder(VARIABLE& variable, const TRANSLATABLE_REFERENCE& argument, const CHUNK& chunk,
                        bool from_table, vhcore::STRING_BUILDER& out) {
    out.reset();
    if (!argument) {
        out.append_string(chunk.key.get_name());
        return;
    }
    TRANSLATABLE_REFERENCE target;
    bool is_wrapper = false;
    argument->get_target(target, is_wrapper);
    if (!target) target = argument;

    if (is_wrapper) {
        const vhcore::STRING& replacement = argument->get_replacement_text(variable.formatter_name);
        if (replacement.c_str() != no_override_text().c_str() && replacement.view() != "NO_OVERRIDE") {
            variable.options.clear();
            if (replacement.is_empty()) {
                variable.formatter_name = default_symbol().get_name();
            } else {
                const bool fraction = variable.type_name.view() == "fraction";
                std::string_view rest = replacement.view();
                bool first = true;
                if (fraction) variable.formatter_name = default_symbol().get_name();
                for (;;) {
                    const size_t dash = rest.find('-');
                    const std::string_view part = rest.substr(0, dash);
                    if (first && !fraction)
                        variable.formatter_name = vhcore::STRING(part);
                    else
                        variable.options.emplace_back(part);
                    first = false;
                    if (dash == std::string_view::npos) break;
                    rest.remove_prefix(dash + 1);
                }
            }
        }
    }

    TRANSLATION_MANAGER* owner = manager();
    FORMATTER_REFERENCE formatter;
    if (owner) {
        formatter = owner->find_formatter(make_formatter_key(target->get_type().get_name(), variable.formatter_name));
        if (!formatter)
            formatter =
                owner->find_formatter(make_formatter_key(target->get_generic_type().get_name(), variable.formatter_name));
    }
    // The registry keeps every formatter alive until the manager goes.
    variable.formatter = formatter.get();
    if (!formatter) {
        out.append_string(chunk.key.get_name());
        out.append_char('-');
        out.append_string(variable.formatter_name);
        return;
    }

    if (nested_formatting >= maximum_nested_formatting) return;
    vhcore::STRING_BUILDER value;
    ++nested_formatting;
    formatter->format(target, variable, value);
    --nested_formatting;
    if (value.is_empty()) return;

    int32_t form = is_wrapper ? argument->get_grammar_form() : GRAMMAR_FORM_ASK_FORMATTER;
    if (form == GRAMMAR_FORM_ASK_FORMATTER) form = formatter->get_grammar_form(target);

    if (owner && !variable.prefix_word.is_null() && form != 127)
        out.append_string(owner->find_prefix_word(variable.prefix_word, form));

    bool embedded = false;
    if (variable.embedded_data == EMBEDDED_DATA_WRAP && formatter->allows_embedded_data()) {
        vhcore::RECORD data;
        if (argument->get_embedded_data(data)) {
            const vhcore::STRING encoded = encode_embedded_data(data);
            if (!encoded.is_empty()) {
                std::string_view shown = value.view();
                while (!shown.empty() && is_white_space_byte(shown.front())) shown.remove_prefix(1);
                while (!shown.empty() && is_white_space_byte(shown.back())) shown.remove_suffix(1);
                out.append_char(EMBEDDED_DATA_MARK);
                out.append_string(encoded);
                out.append_char(EMBEDDED_DATA_SEPARATOR);
                out.append(shown);
                out.append_char(EMBEDDED_DATA_MARK);
                embedded = true;
            }
        }
    }
    if (!embedded) out.append_builder(value);

    if (owner && !variable.suffix_word.is_null() && form != 127)
        out.append_string(owner->find_suffix_word(variable.suffix_word, form));

    if (variable.modifiers)
        for (auto modifier = variable.modifiers->rbegin(); modifier != variable.modifiers->rend(); ++modifier)
            if (*modifier) (*modifier)->format(target, variable, out);

    if (owner && from_table && (owner->get_debug_flags() & TRANSLATION_DEBUG_SHOW_FORM))
        out.append_format("{%d}", static_cast<int>(form));
}

// ---- resolving

void TRANSLATION::resolve(bool capitalise, int32_t grammar_index, const vhcore::STRING& grammar_type) {
    if (!bindings_) return;
    text_.clear();
    if (bindings_->empty()) {
        destroy_bindings();
        return;
    }
    // Fewest unbound placeholders first, then fewest other-type matches, then
    // the earlier variant.
    VARIANT_BINDING* chosen = &bindings_->front();
    for (VARIANT_BINDING& binding : *bindings_) {
        if (binding.unbound < chosen->unbound ||
            (binding.unbound == chosen->unbound && binding.other_type_matches < chosen->other_type_matches))
            chosen = &binding;
    }

    const bool from_table = id_ != -1;
    vhcore::STRING_BUILDER builder;
    vhcore::STRING_BUILDER value;
    int32_t ordinal = -1;
    bool last_was_empty = false;
    for (PAIR& pair : chosen->pairs) {
        CHUNK& chunk = *pair.chunk;
        if (VARIABLE* variable = chunk.variable) {
            if (capitalise && (builder.is_empty() || builder.view().back() == '\n'))
                variable->insert_first_modifier(&first_letter_upper_modifier());
            format_placeholder(*variable, pair.argument, chunk, from_table, value);
            if (form_ == 255 && pair.argument) {
                ++ordinal;
                if (ordinal == grammar_index || variable->type_name.view() == grammar_type.view())
                    variable->grammar_source = 1;
                if (variable->grammar_source) {
                    TRANSLATABLE_REFERENCE target;
                    bool is_wrapper = false;
                    pair.argument->get_target(target, is_wrapper);
                    if (!target) target = pair.argument;
                    int32_t form = is_wrapper ? pair.argument->get_grammar_form() : GRAMMAR_FORM_ASK_FORMATTER;
                    if (form == GRAMMAR_FORM_ASK_FORMATTER) {
                        if (variable->formatter)
                            form = variable->formatter->get_grammar_form(target);
                        else
                            form = -1;
                    }
                    if (form >= 0) form_ = static_cast<uint8_t>(form);
                }
            }
            builder.append_builder(value);
            last_was_empty = value.is_empty();
        } else {
            const int32_t before = builder.length();
            builder.append_string(chunk.text);
            if (last_was_empty && !chunk.text.is_empty() && chunk.text.c_str()[0] == ' ' &&
                (before == 0 || builder.c_str()[before - 1] == ' '))
                builder.erase(before, before);
            last_was_empty = false;
        }
    }
    if (last_was_empty && !builder.is_empty() && builder.view().back() == ' ')
        builder.erase(builder.length() - 1, builder.length() - 1);

    text_ = builder.is_empty() ? vhcore::STRING() : builder.to_string();
    if (form_ == 255) form_ = chosen->default_form;
    destroy_bindings();
}

vhcore::STRING TRANSLATION::get_string(bool capitalise) {
    TRANSLATION_MANAGER* owner = manager();
    if (id_ != -1 && (!owner || owner->get_language().is_null())) return vhcore::STRING();
    resolve(capitalise, -1, vhcore::STRING());
    if (owner && owner->get_debug_flags() != 0) return add_debug_decorations();
    return text_;
}

vhcore::TYPED_VALUE TRANSLATION::get_typed_value() { return vhcore::TYPED_VALUE(get_string(false)); }

vhcore::STRING TRANSLATION::add_debug_decorations() const {
    TRANSLATION_MANAGER* owner = manager();
    const uint32_t flags = owner ? owner->get_debug_flags() : 0;
    std::string result(text_.view());
    if ((flags & TRANSLATION_DEBUG_SHOW_ID) && entry_ && id_ != -1) result += " (id: " + std::to_string(id_) + ")";
    if (flags & TRANSLATION_DEBUG_PSEUDO) {
        std::string pseudo = "+++";
        for (const char c : result) {
            pseudo.push_back(c);
            const char* partner = nullptr;
            switch (c) {
                case 'A': partner = "\xC3\x80"; break;
                case 'E': partner = "\xC3\x8B"; break;
                case 'I': partner = "\xC3\x8E"; break;
                case 'O': partner = "\xC5\x90"; break;
                case 'U': partner = "\xC3\x9A"; break;
                case 'a': partner = "\xC3\xA0"; break;
                case 'e': partner = "\xC3\xAB"; break;
                case 'i': partner = "\xC3\xAE"; break;
                case 'o': partner = "\xC5\x91"; break;
                case 'u': partner = "\xC3\xBA"; break;
                default: break;
            }
            if (partner) pseudo += partner;
        }
        pseudo += "@@@";
        result.swap(pseudo);
    }
    return result.empty() ? vhcore::STRING() : vhcore::STRING(std::string_view(result));
}

// ---- making and one-value texts

TRANSLATION TRANSLATION_MANAGER::make_translation(const vhcore::STRING& template_text) {
    return TRANSLATION(new TRANSLATION_ENTRY(template_text), template_text, -1);
}

void format_translatable(const TRANSLATABLE_REFERENCE& value, vhcore::STRING& out, const vhcore::STRING& formatter_name,
                         EMBEDDED_DATA_FLAGS flags, bool check_formatter, bool capitalise) {
    out.clear();
    if (!value) return;
    const vhcore::STRING& type = value->get_type().get_name();
    vhcore::STRING name = formatter_name;
    TRANSLATION_MANAGER* owner = manager();
    if (check_formatter && !name.is_empty()) {
        const bool known = owner && (owner->has_formatter(make_formatter_key(type, name)) ||
                                     owner->has_formatter(make_formatter_key(value->get_generic_type().get_name(), name)));
        if (!known) name.clear();
    }
    std::string text = "[%";
    text.append(type.view());
    text.append("#1");
    if (!name.is_empty()) {
        text.push_back('-');
        text.append(name.view());
    }
    text.push_back(']');
    TRANSLATION translation = TRANSLATION_MANAGER::make_translation(vhcore::STRING(std::string_view(text)));
    translation.set_argument(1, value, flags);
    translation.resolve(capitalise, -1, vhcore::STRING());
    out = (owner && owner->get_debug_flags() != 0) ? translation.add_debug_decorations() : translation.get_text();
}

vhcore::STRING remove_bracketed_comments(const vhcore::STRING& text) {
    const std::string_view source = text.view();
    std::string kept;
    bool removed = false;
    size_t copied = 0;  // start of the text not yet copied
    size_t at = 0;
    while (at < source.size()) {
        const size_t open = source.find('[', at);
        if (open == std::string_view::npos) break;
        const char next = open + 1 < source.size() ? source[open + 1] : '\0';
        if (next == '[') {
            kept.append(source.substr(copied, open - copied));
            copied = open + 1;
            at = open + 1;
            removed = true;
            continue;
        }
        if (next == '%' || next == '/') {
            at = open + 1;
            continue;
        }
        const size_t close = source.find(']', open + 1);
        if (close == std::string_view::npos) break;
        kept.append(source.substr(copied, open - copied));
        copied = close + 1;
        at = close + 1;
        removed = true;
    }
    if (!removed) return text;
    kept.append(source.substr(copied));
    return kept.empty() ? vhcore::STRING() : vhcore::STRING(std::string_view(kept));
}

// ---- capitalising

const vhcore::SYMBOL& FIRST_LETTER_UPPER_MODIFIER::get_name() const {
    static const vhcore::SYMBOL name = vhcore::SYMBOL::intern("upper");
    return name;
}

const vhcore::SYMBOL& FIRST_LETTER_UPPER_MODIFIER::get_type() const { return default_symbol(); }

void FIRST_LETTER_UPPER_MODIFIER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                         vhcore::STRING_BUILDER& out) const {
    (void)placeholder;
    if (out.is_empty() || (target && !target->is_enabled())) return;
    // Link data comes first: the visible text starts after its separator.
    int32_t character = 0;
    if (out.c_str()[0] == EMBEDDED_DATA_MARK) {
        const size_t separator = out.view().find(EMBEDDED_DATA_SEPARATOR);
        if (separator == std::string_view::npos) return;
        character = vhcore::STRING(out.view().substr(0, separator + 1)).character_count();
    }
    out.upper_case_character_at(character, true);
}

}  // namespace vhtranslation
