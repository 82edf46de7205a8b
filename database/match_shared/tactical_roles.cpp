#include "database/match_shared/tactical_roles.h"

#include "database/match_shared/match_database_helper.h"
#include "generic/translation/translation_group.h"
#include "generic/translation/translation_manager.h"

namespace vhmatchshared {

using vhcore::STRING;
using vhcore::SYMBOL;

namespace {

struct ROLE_TEXT {
    uint8_t bit;
    uint32_t id;
    uint32_t alternative_id;
};

// In priority order: the first bit of a set that is found names it.
constexpr ROLE_TEXT ROLE_TEXTS[] = {
    {0, 297433, 317877},  {1, 297434, 317878},  {2, 297435, 317879},  {3, 297436, 317880},
    {4, 297437, 317881},  {5, 297438, 317882},  {6, 297439, 317883},  {7, 297440, 317884},
    {27, 297441, 317885}, {49, 438378, 438377}, {9, 297442, 317886},  {10, 297443, 317887},
    {11, 297444, 317888}, {12, 297445, 327139}, {14, 297447, 317891}, {24, 297448, 317892},
    {51, 540030, 540029}, {15, 297449, 317893}, {28, 297450, 317894}, {16, 297451, 317895},
    {47, 438380, 438379}, {48, 438382, 438381}, {50, 438384, 438383}, {17, 297452, 317896},
    {18, 538908, 540031}, {19, 297454, 317898}, {20, 297455, 317899}, {29, 468615, 468614},
    {30, 297457, 317901}, {31, 468617, 468616}, {32, 297459, 317903}, {33, 540032, 327140},
    {35, 355384, 355383}, {39, 355634, 355633}, {36, 466769, 468618}, {38, 355286, 355265},
    {37, 355331, 355319}, {42, 539146, 540033}, {40, 355345, 355341}, {41, 355654, 355643},
    {43, 376664, 376656}, {44, 376495, 376481}, {45, 376559, 376557}, {46, 376566, 376558},
};

struct DUTY_TEXT {
    uint8_t bit;
    uint32_t one_letter;
    uint32_t two_letter;
    uint32_t plain;
};

constexpr DUTY_TEXT DUTY_TEXTS[] = {
    {21, 301318, 383294, 297461}, {25, 313589, 383649, 297462}, {26, 313588, 383285, 297463},
    {22, 301319, 383656, 297464}, {23, 301320, 383254, 297465}, {34, 351933, 351933, 300963},
};

STRING text_of(uint32_t id) { return vhtranslation::render_translation_id(id); }

const DUTY_TEXT* find_duty(ROLE_SET roles) {
    for (const DUTY_TEXT& duty : DUTY_TEXTS) {
        if (roles & role_bit(duty.bit)) return &duty;
    }
    return nullptr;
}

uint32_t duty_id(const DUTY_TEXT& duty, const STRING& format) {
    if (format.contains_literal(vhcore::STRING_LITERAL("one_letter"), 0)) return duty.one_letter;
    if (format.contains_literal(vhcore::STRING_LITERAL("two_letter"), 0)) return duty.two_letter;
    return duty.plain;
}

void register_family(vhtranslation::TRANSLATION_MANAGER& manager) {
    manager.register_formatter(vhtranslation::FORMATTER_REFERENCE(new TACTICAL_ROLE_DEFAULT_FORMATTER()));
}

}  // namespace

const SYMBOL& tactical_role_type_symbol() {
    static const SYMBOL symbol = SYMBOL::intern("tactical_role");
    return symbol;
}

bool get_tactical_role_name(ROLE_SET roles, STRING& out, bool alternative_form) {
    out.clear();
    for (const ROLE_TEXT& role : ROLE_TEXTS) {
        if (roles & role_bit(role.bit)) {
            out = text_of(alternative_form ? role.alternative_id : role.id);
            break;
        }
    }
    return !out.is_empty();
}

bool get_tactical_duty_name(ROLE_SET roles, STRING& out, const STRING& format, int32_t sub_duty) {
    out.clear();
    const DUTY_TEXT* duty = find_duty(roles);
    if (!duty) return false;
    out = text_of(duty_id(*duty, format));
    if (duty->bit == DUTY_WITH_SUB_DUTY && sub_duty != 0) {
        const int named = sub_duty == 1 || sub_duty == 2 ? DUTY_DEFEND
                          : sub_duty >= 3 && sub_duty <= 5 ? DUTY_SUPPORT
                                                           : DUTY_ATTACK;
        STRING sub_text;
        get_tactical_duty_name(role_bit(named), sub_text, format, 0);
        vhtranslation::TRANSLATION_GROUP group;
        make_bracketed_text_group(group);
        bind_group_string_argument(group, 1, sub_text, 0);
        out.append_string(group.build_string(false));
    }
    return !out.is_empty();
}

void collect_tactical_role_names(ROLE_SET roles, std::vector<STRING>& names, std::vector<ROLE_SET>& bits,
                                 bool alternative_form) {
    for (int bit = 0; bit < 64; ++bit) {
        const ROLE_SET single = role_bit(bit);
        if (!(roles & single & ROLE_BITS_MASK)) continue;
        STRING name;
        if (!get_tactical_role_name(single, name, alternative_form)) continue;
        names.push_back(name);
        bits.push_back(single);
    }
}

void collect_tactical_duty_names(ROLE_SET roles, std::vector<STRING>& names, std::vector<ROLE_SET>& bits,
                                 const STRING& format) {
    for (int bit = 0; bit < 64; ++bit) {
        const ROLE_SET single = role_bit(bit);
        if (!(roles & single & DUTY_BITS_MASK)) continue;
        STRING name;
        if (!get_tactical_duty_name(single, name, format, 0)) continue;
        names.push_back(name);
        bits.push_back(single);
    }
}

void make_bracketed_text_group(vhtranslation::TRANSLATION_GROUP& group) {
    group.add_translation(vhtranslation::TRANSLATION_MANAGER::make_translation(STRING(" ([%string#1])")));
}

void bind_group_string_argument(vhtranslation::TRANSLATION_GROUP& group, uint32_t number, const STRING& text,
                                uint32_t modifier_index) {
    // The groups of this program bind without modifier slots.
    (void)modifier_index;
    group.set_argument(number, vhtranslation::make_string_translatable(text));
}

TACTICAL_ROLE::TACTICAL_ROLE(ROLE_SET role_set) : roles(role_set) {
    static const SYMBOL key = vhtranslation::make_formatter_key(tactical_role_type_symbol().get_name(),
                                                                vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_family);
}

int32_t TACTICAL_ROLE_DEFAULT_FORMATTER::get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const {
    const TACTICAL_ROLE* role = dynamic_cast<const TACTICAL_ROLE*>(target.get());
    if (I_DATABASE_HELPERS* helper = get_match_database_helper()) {
        return role ? helper->get_tactical_role_grammar_form(role->roles) : 0;
    }
    const vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    return manager && manager->get_language() == SYMBOL::intern("spanish") ? 1 : 0;
}

void TACTICAL_ROLE_DEFAULT_FORMATTER::format(const vhtranslation::TRANSLATABLE_REFERENCE& target,
                                             const vhtranslation::VARIABLE&, vhcore::STRING_BUILDER& out) const {
    const TACTICAL_ROLE* role = dynamic_cast<const TACTICAL_ROLE*>(target.get());
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    if (!role || !helper) return;
    const STRING text = helper->get_tactical_role_text(role->roles);
    out.reset(1024);
    out.append_string(text);
}

}  // namespace vhmatchshared
