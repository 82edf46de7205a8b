#include "database/match_shared/distance_translatable.h"

#include "generic/application/settings_manager.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation_manager.h"

namespace vhmatchshared {

using vhcore::SYMBOL;

namespace {

constexpr float MILES_PER_KILOMETRE = 0.6213712f;
constexpr float METRES_PER_YARD = 0.9144f;

void register_family(vhtranslation::TRANSLATION_MANAGER& manager) {
    using vhtranslation::FORMATTER_REFERENCE;
    manager.register_formatter(FORMATTER_REFERENCE(new DISTANCE_DEFAULT_FORMATTER()));
    manager.register_formatter(FORMATTER_REFERENCE(new DISTANCE_PLURAL_FORMATTER()));
    manager.register_formatter(FORMATTER_REFERENCE(new DISTANCE_SINGULAR_FORMATTER()));
}

uint32_t read_setting(const SYMBOL& key, uint32_t default_value) {
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer();
    if (!settings) return default_value;
    vhcore::TYPED_VALUE value;
    settings->read_setting(vhcore::NULL_SYMBOL, key, value, vhcore::TYPED_VALUE(default_value), false);
    return static_cast<uint32_t>(value.get_unsigned());
}

}  // namespace

const SYMBOL& distance_type_symbol() {
    static const SYMBOL symbol = SYMBOL::intern("distance");
    return symbol;
}

const SYMBOL& long_distance_scale_setting() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("long_distance_scale", vhcore::make_four_char_code("ldsc"));
    return symbol;
}

const SYMBOL& short_distance_scale_setting() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("short_distance_scale", vhcore::make_four_char_code("sdsc"));
    return symbol;
}

DISTANCE_TRANSLATABLE::DISTANCE_TRANSLATABLE(float distance_value, uint8_t unit_value, bool fixed, uint8_t variant_value)
    : distance(distance_value), fixed_form(fixed), variant(variant_value), unit(unit_value) {
    static const SYMBOL key = vhtranslation::make_formatter_key(distance_type_symbol().get_name(),
                                                                vhtranslation::default_symbol().get_name());
    vhtranslation::register_formatter_family_once(key, &register_family);
}

uint32_t read_distance_scale(uint8_t unit) {
    if (unit == 2) return read_setting(long_distance_scale_setting(), SCALE_KILOMETRES);
    if (unit == 4) return read_setting(short_distance_scale_setting(), SCALE_METRES);
    return SCALE_MILES;
}

DISTANCE_TEXT choose_distance_text(const DISTANCE_TRANSLATABLE& d, bool singular, uint32_t scale) {
    DISTANCE_TEXT text;
    switch (scale) {
    case SCALE_MILES:
    case SCALE_KILOMETRES: {
        const bool miles = scale == SCALE_MILES;
        const float converted = miles ? d.distance * MILES_PER_KILOMETRE : d.distance;
        text.real = converted;
        text.bind_real = true;
        text.whole = static_cast<uint16_t>(static_cast<int64_t>(converted));
        if (d.fixed_form) {
            text.id = d.variant == 2 ? (miles ? 345674 : 345676)
                      : d.variant == 3 ? (miles ? 345678 : 345680)
                                       : (miles ? 313827 : 313825);
        } else if (d.variant == 1) {
            text.id = miles ? 313826 : 313824;
        } else if (d.variant == 2) {
            text.id = miles ? 345675 : 345673;
        } else if (d.variant == 3) {
            text.id = miles ? 345679 : 345677;
        } else {
            text.id = text.whole == 1 ? (miles ? 329595 : 329594)
                      : singular      ? (miles ? 331010 : 331008)
                                      : (miles ? 331011 : 331009);
            text.bind_whole = true;
            text.whole_grouped = !miles;
        }
        break;
    }
    case SCALE_YARDS: {
        text.whole = static_cast<uint16_t>(static_cast<int64_t>(d.distance / METRES_PER_YARD + 0.5f));
        text.bind_whole = true;
        if (d.fixed_form)
            text.id = 257158;
        else if (text.whole == 1 || singular)
            text.id = 337045;
        else if (text.whole >= 2)
            text.id = 337046;
        break;
    }
    case SCALE_METRES: {
        text.whole = static_cast<uint16_t>(static_cast<int64_t>(d.distance));
        text.bind_whole = true;
        if (d.fixed_form)
            text.id = 257157;
        else if (d.distance == 1.0f || singular)
            text.id = 337043;
        else if (d.distance > 1.0f)
            text.id = 337044;
        break;
    }
    default:
        break;
    }
    return text;
}

void DISTANCE_DEFAULT_FORMATTER::format(const vhtranslation::TRANSLATABLE_REFERENCE& target,
                                        const vhtranslation::VARIABLE&, vhcore::STRING_BUILDER& out) const {
    const DISTANCE_TRANSLATABLE* distance = dynamic_cast<const DISTANCE_TRANSLATABLE*>(target.get());
    if (!distance || distance->unit < 2) return;
    const DISTANCE_TEXT chosen = choose_distance_text(*distance, is_singular(), read_distance_scale(distance->unit));
    vhcore::STRING text;
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (chosen.id != 0 && manager) {
        vhtranslation::TRANSLATION translation = manager->get_translation(chosen.id);
        if (chosen.bind_whole) {
            auto* whole = new vhtranslation::INTEGER_TRANSLATABLE(chosen.whole);
            whole->grouping = chosen.whole_grouped ? 1 : 0;
            translation.set_argument(1, vhtranslation::TRANSLATABLE_REFERENCE(whole));
        }
        if (chosen.bind_real) {
            auto* real = new vhtranslation::REAL_TRANSLATABLE(chosen.real);
            real->grouping = 1;
            translation.set_argument(1, vhtranslation::TRANSLATABLE_REFERENCE(real));
        }
        text = translation.get_string(false);
    }
    out.reset(1024);
    out.append_string(text);
}

const SYMBOL& DISTANCE_PLURAL_FORMATTER::get_name() const {
    static const SYMBOL symbol = SYMBOL::intern("plural");
    return symbol;
}

const SYMBOL& DISTANCE_SINGULAR_FORMATTER::get_name() const {
    static const SYMBOL symbol = SYMBOL::intern("singular");
    return symbol;
}

}  // namespace vhmatchshared
