#include "database/match_shared/position_mask.h"

#include <atomic>
#include <bit>

#include "generic/translation/translation_manager.h"
#include "generic/translation/variant.h"

namespace vhmatchshared {

using vhcore::STRING;
using vhcore::STRING_BUILDER;
using vhcore::SYMBOL;
using vhtranslation::TRANSLATABLE_REFERENCE;
using vhtranslation::VARIABLE;
namespace bits = position_bits;

namespace {

std::atomic<decltype(POSITION_TEXT_HOOKS::text)> g_text_hook{nullptr};
std::atomic<decltype(POSITION_TEXT_HOOKS::form)> g_form_hook{nullptr};
std::atomic<decltype(POSITION_TEXT_HOOKS::sentence_text)> g_sentence_text_hook{nullptr};
std::atomic<decltype(POSITION_TEXT_HOOKS::sentence_form)> g_sentence_form_hook{nullptr};

enum FORMAT_WORD { SHORT, LONG, LOWERCASE, GENERAL, ALPHA, NOSIDES, NOBRACKETS, SENTENCE, FORMAT_WORDS };

const SYMBOL& format_word(FORMAT_WORD word) {
    static const SYMBOL words[FORMAT_WORDS] = {
        SYMBOL::intern("short"),  SYMBOL::intern("long"),    SYMBOL::intern("lowercase"),
        SYMBOL::intern("general"), SYMBOL::intern("alpha"),  SYMBOL::intern("nosides"),
        SYMBOL::intern("nobrackets"), SYMBOL::intern("sentence"),
    };
    return words[word];
}

STRING text_of(uint32_t id) { return vhtranslation::render_translation_id(id); }

void append_text(STRING_BUILDER& out, uint32_t id) { out.append_string(text_of(id)); }

enum FORM { FORM_SHORT, FORM_LONG, FORM_ALPHA };

struct OPTIONS {
    FORM form = FORM_LONG;
    bool lowercase = false;
    bool nobrackets = false;
    bool accurate_centre = false;
    bool nosides = false;
};

OPTIONS read_options(const VARIABLE& placeholder) {
    const STRING text = vhtranslation::get_placeholder_options_text(placeholder);
    auto has = [&](const char* word) { return text.contains_literal(vhcore::STRING_LITERAL(word), 0); };
    OPTIONS o;
    o.nobrackets = has("nobrackets");
    o.lowercase = has("lowercase");
    o.accurate_centre = has("accuratecentre");
    o.nosides = has("nosides");
    if (has("short"))
        o.form = FORM_SHORT;
    else if (has("alpha"))
        o.form = FORM_ALPHA;
    return o;
}

enum GROUP { GK, D, WB, DM, M, AM, ST, GROUPS };

struct GROUP_WORDS {
    POSITION_MASK mask;
    uint32_t short_id;
    uint32_t long_id;
    uint32_t lowercase_id;
    const char* alpha;
};

constexpr GROUP_WORDS GROUP_TABLE[GROUPS] = {
    {bits::GROUP_GOALKEEPER, 229432, 229415, 228161, "A"},
    {bits::GROUP_DEFENDER, 229435, 229436, 228165, "C"},
    {bits::GROUP_WING_BACK, 259410, 230084, 259411, "D"},
    {bits::GROUP_DEFENSIVE_MIDFIELDER, 229437, 229427, 228167, "E"},
    {bits::GROUP_MIDFIELDER, 229440, 229441, 228168, "F"},
    {bits::GROUP_ATTACKING_MIDFIELDER, 229438, 229439, 228169, "G"},
    {bits::GROUP_STRIKER, 248769, 229445, 228295, "I"},
};

struct SIDES {
    bool left = false, centre_left = false, centre = false, centre_right = false, right = false;
};

bool has_bit(POSITION_MASK mask, POSITION_MASK bit) { return (mask & bit) != 0; }

// A centre position with its modifiers: without "accuratecentre" the centre
// flag is the bit alone and the pair flags stay off.
void set_centre(SIDES& s, POSITION_MASK mask, POSITION_MASK centre, bool accurate) {
    const bool on = has_bit(mask, centre);
    const bool left = has_bit(mask, bits::CENTRE_LEFT);
    const bool right = has_bit(mask, bits::CENTRE_RIGHT);
    if (!accurate) {
        s.centre = on;
        return;
    }
    s.centre_left = on && left;
    s.centre_right = on && right;
    s.centre = on && !left && !right;
}

SIDES sides_of(GROUP group, POSITION_MASK mask, const OPTIONS& o) {
    SIDES s;
    switch (group) {
    case D:
        s.left = has_bit(mask, bits::DEFENDER_LEFT);
        s.right = has_bit(mask, bits::DEFENDER_RIGHT);
        set_centre(s, mask, bits::DEFENDER_CENTRE, o.accurate_centre);
        break;
    case WB:
        s.left = has_bit(mask, bits::WING_BACK_LEFT);
        s.right = has_bit(mask, bits::WING_BACK_RIGHT);
        break;
    case DM:
        if (o.accurate_centre) set_centre(s, mask, bits::DEFENSIVE_MIDFIELDER, true);
        break;
    case M:
        s.left = has_bit(mask, bits::MIDFIELDER_LEFT);
        s.right = has_bit(mask, bits::MIDFIELDER_RIGHT);
        set_centre(s, mask, bits::MIDFIELDER_CENTRE, o.accurate_centre);
        break;
    case AM:
        s.left = has_bit(mask, bits::ATTACKING_MIDFIELDER_LEFT);
        s.right = has_bit(mask, bits::ATTACKING_MIDFIELDER_RIGHT);
        set_centre(s, mask, bits::ATTACKING_MIDFIELDER_CENTRE, o.accurate_centre);
        break;
    case ST:
        s.left = has_bit(mask, bits::STRIKER_LEFT);
        s.right = has_bit(mask, bits::STRIKER_RIGHT);
        set_centre(s, mask, bits::STRIKER_CENTRE, o.accurate_centre);
        break;
    default:
        break;
    }
    return s;
}

void append_position_sides(const SIDES& s, const OPTIONS& o, STRING_BUILDER& out) {
    STRING_BUILDER list;
    const bool lower = o.lowercase;
    switch (o.form) {
    case FORM_SHORT:
        if (s.centre_left) { append_text(list, 229448); append_text(list, 229447); }
        if (s.centre_right) { append_text(list, 229448); append_text(list, 229446); }
        if (s.right) append_text(list, 229446);
        if (s.left) append_text(list, 229447);
        if (s.centre) append_text(list, 229448);
        break;
    case FORM_LONG: {
        auto side = [&](uint32_t id) {
            if (!list.is_empty()) list.append(", ", 2);
            append_text(list, id);
        };
        if (s.centre_left) { append_text(list, 229449); list.append_char(' '); append_text(list, 229418); }
        if (s.centre_right) { append_text(list, 229449); list.append_char(' '); append_text(list, 229419); }
        if (s.right) side(lower ? 255128 : 229419);
        if (s.left) side(lower ? 255129 : 229418);
        if (s.centre) side(lower ? 298267 : 229449);
        break;
    }
    case FORM_ALPHA:
        if (s.right) list.append_char('A');
        if (s.left) list.append_char('B');
        if (s.centre) list.append_char('C');
        break;
    }
    // An empty list adds nothing, in every form: a lower-case text must not
    // gain a leading blank.
    if (list.is_empty()) return;
    if (lower) {
        STRING_BUILDER joined;
        joined.append_builder(list);
        joined.append_char(' ');
        joined.append_builder(out);
        out = std::move(joined);
    } else if (o.nobrackets) {
        if (o.form == FORM_LONG && !out.is_empty()) out.append_char(' ');
        out.append_builder(list);
    } else {
        out.append(" (", 2);
        out.append_builder(list);
        out.append_char(')');
    }
}

bool same(POSITION_MASK mask, POSITION_MASK a, POSITION_MASK b) { return has_bit(mask, a) == has_bit(mask, b); }

// Whether `group` gives up its side list to the next written group.
bool merges_into_next(GROUP group, POSITION_MASK m) {
    const bool wb = m & bits::GROUP_WING_BACK, dm = m & bits::GROUP_DEFENSIVE_MIDFIELDER;
    const bool mid = m & bits::GROUP_MIDFIELDER, am = m & bits::GROUP_ATTACKING_MIDFIELDER;
    switch (group) {
    case D:
        if (wb) return same(m, bits::DEFENDER_LEFT, bits::WING_BACK_LEFT) &&
                       same(m, bits::DEFENDER_RIGHT, bits::WING_BACK_RIGHT) && !has_bit(m, bits::DEFENDER_CENTRE);
        if (mid && !dm)
            return same(m, bits::DEFENDER_LEFT, bits::MIDFIELDER_LEFT) &&
                   same(m, bits::DEFENDER_RIGHT, bits::MIDFIELDER_RIGHT) &&
                   same(m, bits::DEFENDER_CENTRE, bits::MIDFIELDER_CENTRE);
        if (am && !dm && !mid)
            return same(m, bits::DEFENDER_LEFT, bits::ATTACKING_MIDFIELDER_LEFT) &&
                   same(m, bits::DEFENDER_RIGHT, bits::ATTACKING_MIDFIELDER_RIGHT) &&
                   same(m, bits::DEFENDER_CENTRE, bits::ATTACKING_MIDFIELDER_CENTRE);
        return false;
    case WB:
        if (dm) return false;
        if (mid)
            return same(m, bits::WING_BACK_LEFT, bits::MIDFIELDER_LEFT) &&
                   same(m, bits::WING_BACK_RIGHT, bits::MIDFIELDER_RIGHT) && !has_bit(m, bits::MIDFIELDER_CENTRE);
        if (am)
            return same(m, bits::WING_BACK_LEFT, bits::ATTACKING_MIDFIELDER_LEFT) &&
                   same(m, bits::WING_BACK_RIGHT, bits::ATTACKING_MIDFIELDER_RIGHT) &&
                   !has_bit(m, bits::ATTACKING_MIDFIELDER_CENTRE);
        return false;
    case M:
        return am && same(m, bits::MIDFIELDER_LEFT, bits::ATTACKING_MIDFIELDER_LEFT) &&
               same(m, bits::MIDFIELDER_RIGHT, bits::ATTACKING_MIDFIELDER_RIGHT) &&
               same(m, bits::MIDFIELDER_CENTRE, bits::ATTACKING_MIDFIELDER_CENTRE);
    default:
        return false;
    }
}

void append_group_word(GROUP group, const OPTIONS& o, STRING_BUILDER& out) {
    const GROUP_WORDS& w = GROUP_TABLE[group];
    switch (o.form) {
    case FORM_SHORT: append_text(out, w.short_id); break;
    case FORM_LONG: append_text(out, o.lowercase ? w.lowercase_id : w.long_id); break;
    case FORM_ALPHA: out.append(w.alpha); break;
    }
}

const POSITION_MASK_TRANSLATABLE* position_of(const TRANSLATABLE_REFERENCE& target) {
    return dynamic_cast<const POSITION_MASK_TRANSLATABLE*>(target.get());
}

void register_family(vhtranslation::TRANSLATION_MANAGER& manager) {
    using vhtranslation::FORMATTER_REFERENCE;
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new POSITION_MASK_DEFAULT_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_GENERAL_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_LOWERCASE_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_SHORT_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_LONG_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_NO_BRACKETS_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_ALPHA_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_SENTENCE_FORMATTER()),
        FORMATTER_REFERENCE(new POSITION_MASK_NO_SIDES_FORMATTER()),
    };
    for (const FORMATTER_REFERENCE& formatter : formatters) manager.register_formatter(formatter);
}

}  // namespace

const SYMBOL& position_type_symbol() {
    static const SYMBOL symbol = SYMBOL::intern("position");
    return symbol;
}

const SYMBOL& new_position_type_symbol() {
    static const SYMBOL symbol = SYMBOL::intern("new_position");
    return symbol;
}

const SYMBOL& general_format_symbol() { return format_word(GENERAL); }
const SYMBOL& nosides_format_symbol() { return format_word(NOSIDES); }

void register_position_format_words() {
    position_type_symbol();
    new_position_type_symbol();
    format_word(SHORT);
}

void set_position_text_hooks(const POSITION_TEXT_HOOKS& hooks) {
    g_text_hook.store(hooks.text, std::memory_order_release);
    g_form_hook.store(hooks.form, std::memory_order_release);
    g_sentence_text_hook.store(hooks.sentence_text, std::memory_order_release);
    g_sentence_form_hook.store(hooks.sentence_form, std::memory_order_release);
}

POSITION_TEXT_HOOKS get_position_text_hooks() {
    POSITION_TEXT_HOOKS hooks;
    hooks.text = g_text_hook.load(std::memory_order_acquire);
    hooks.form = g_form_hook.load(std::memory_order_acquire);
    hooks.sentence_text = g_sentence_text_hook.load(std::memory_order_acquire);
    hooks.sentence_form = g_sentence_form_hook.load(std::memory_order_acquire);
    return hooks;
}

POSITION_MASK_TRANSLATABLE::POSITION_MASK_TRANSLATABLE(POSITION_MASK position_mask) : mask(position_mask) {
    static const SYMBOL key = vhtranslation::make_formatter_key(position_type_symbol().get_name(),
                                                                vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_family);
}

TRANSLATABLE_REFERENCE make_position_mask_translatable(POSITION_MASK mask) {
    return TRANSLATABLE_REFERENCE(new POSITION_MASK_TRANSLATABLE(mask));
}

void format_position_mask(const POSITION_MASK_TRANSLATABLE& position, const VARIABLE& placeholder,
                          STRING_BUILDER& out) {
    position.grammatical_form = 0;
    const POSITION_MASK mask = position.mask;
    if (mask == 0) return;
    const OPTIONS o = read_options(placeholder);

    bool previous_merged = false;
    const GROUP first = has_bit(mask, bits::GOALKEEPER) ? GK : D;
    const GROUP last = first == GK ? GK : ST;
    for (int g = first; g <= last; ++g) {
        const GROUP group = static_cast<GROUP>(g);
        if (!(mask & GROUP_TABLE[group].mask)) continue;
        const bool merge_next = group != GK && merges_into_next(group, mask);
        if (!out.is_empty() && o.form != FORM_ALPHA) {
            if (previous_merged && !(group == M && o.form == FORM_LONG))
                out.append_char('/');
            else
                out.append(", ", 2);
        }
        append_group_word(group, o, out);
        if (!merge_next && !o.nosides) append_position_sides(sides_of(group, mask, o), o, out);
        previous_merged = merge_next;
    }

    if (o.form == FORM_LONG && o.nosides && std::popcount(mask) == 1) {
        const POSITION_TEXT_HOOKS hooks = get_position_text_hooks();
        if (hooks.text) {
            STRING text;
            hooks.text(text, mask, placeholder, nosides_format_symbol());
            out.reset();
            out.append_string(text);
        }
        if (!o.lowercase && !out.is_empty()) out.to_title_case();
        if (hooks.form) position.grammatical_form = hooks.form(mask, nosides_format_symbol());
    }
}

void POSITION_MASK_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                             STRING_BUILDER& out) const {
    if (const POSITION_MASK_TRANSLATABLE* position = position_of(target))
        format_position_mask(*position, placeholder, out);
}

const SYMBOL& POSITION_MASK_SHORT_FORMATTER::get_name() const { return format_word(SHORT); }
const SYMBOL& POSITION_MASK_LONG_FORMATTER::get_name() const { return format_word(LONG); }
const SYMBOL& POSITION_MASK_NO_BRACKETS_FORMATTER::get_name() const { return format_word(NOBRACKETS); }
const SYMBOL& POSITION_MASK_ALPHA_FORMATTER::get_name() const { return format_word(ALPHA); }
const SYMBOL& POSITION_MASK_NO_SIDES_FORMATTER::get_name() const { return format_word(NOSIDES); }
const SYMBOL& POSITION_MASK_GENERAL_FORMATTER::get_name() const { return format_word(GENERAL); }
const SYMBOL& POSITION_MASK_LOWERCASE_FORMATTER::get_name() const { return format_word(LOWERCASE); }
const SYMBOL& POSITION_MASK_SENTENCE_FORMATTER::get_name() const { return format_word(SENTENCE); }

int32_t POSITION_MASK_GENERAL_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    const auto hook = g_form_hook.load(std::memory_order_acquire);
    if (position && hook) {
        if (const uint32_t form = hook(position->mask, general_format_symbol())) return static_cast<int32_t>(form);
    }
    return POSITION_MASK_DEFAULT_FORMATTER::get_grammar_form(target);
}

void POSITION_MASK_GENERAL_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                             STRING_BUILDER& out) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    if (!position) return;
    if (const auto hook = g_text_hook.load(std::memory_order_acquire)) {
        STRING text;
        hook(text, position->mask, placeholder, general_format_symbol());
        out.reset();
        out.append_string(text);
        return;
    }
    format_position_mask(*position, placeholder, out);
}

int32_t POSITION_MASK_LOWERCASE_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    const auto hook = g_form_hook.load(std::memory_order_acquire);
    if (!position || !hook) return 0;
    return static_cast<int32_t>(hook(position->mask, vhcore::NULL_SYMBOL));
}

void POSITION_MASK_LOWERCASE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                               STRING_BUILDER& out) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    if (!position) return;
    if (const auto hook = g_text_hook.load(std::memory_order_acquire)) {
        STRING text;
        hook(text, position->mask, placeholder, vhcore::NULL_SYMBOL);
        out.append_string(text);
    } else {
        format_position_mask(*position, placeholder, out);
    }
    if (out.is_empty()) append_text(out, 228160);
    const vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    const bool german = manager && manager->get_language() == SYMBOL::intern("german");
    if (!german) out.to_lower(true);
}

int32_t POSITION_MASK_SENTENCE_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    const auto hook = g_sentence_form_hook.load(std::memory_order_acquire);
    if (position && hook) {
        if (const uint32_t form = hook(position->mask)) return static_cast<int32_t>(form);
    }
    return POSITION_MASK_DEFAULT_FORMATTER::get_grammar_form(target);
}

void POSITION_MASK_SENTENCE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                              STRING_BUILDER& out) const {
    const POSITION_MASK_TRANSLATABLE* position = position_of(target);
    if (!position) return;
    if (const auto hook = g_sentence_text_hook.load(std::memory_order_acquire)) {
        STRING text;
        hook(text, position->mask, placeholder.parameter, out);
        out.append_string(text);
        return;
    }
    format_position_mask(*position, placeholder, out);
}

}  // namespace vhmatchshared
