#pragma once
// A distance in the user's units: long distances in miles or kilometres,
// short ones in yards or metres, as the settings "long_distance_scale" and
// "short_distance_scale" choose, with singular and plural wording.
#include <cstdint>

#include "generic/object/symbol.h"
#include "generic/translation/translatable.h"

namespace vhmatchshared {

const vhcore::SYMBOL& distance_type_symbol();          // "distance"
const vhcore::SYMBOL& long_distance_scale_setting();   // "long_distance_scale" ('ldsc')
const vhcore::SYMBOL& short_distance_scale_setting();  // "short_distance_scale" ('sdsc')

// Scales of the two settings; 3 and values above 4 print nothing.
enum DISTANCE_SCALE : uint32_t { SCALE_MILES = 0, SCALE_YARDS = 1, SCALE_KILOMETRES = 2, SCALE_METRES = 4 };

// Units: 2 a long distance in the long scale, 4 a short distance in the
// short scale, 3 (and above 4) a long distance in miles; 0 and 1 print
// nothing.
class DISTANCE_TRANSLATABLE final : public vhtranslation::TRANSLATABLE {
public:
    // The first distance made with a translation manager registers the three
    // distance formatters with it.
    DISTANCE_TRANSLATABLE(float distance, uint8_t unit, bool fixed_form, uint8_t variant);
    const vhcore::SYMBOL& get_type() const override { return distance_type_symbol(); }

    float distance;  // kilometres for a long distance, metres for a short one
    bool fixed_form;
    uint8_t variant;  // 1 to 3 pick other wordings of long distances
    uint8_t unit;
};

// The text a distance prints as: the translation id (0: no text) and the
// numbers bound to placeholder 1.
struct DISTANCE_TEXT {
    uint32_t id = 0;
    bool bind_whole = false;
    bool whole_grouped = false;
    uint16_t whole = 0;
    bool bind_real = false;
    float real = 0.0f;
};
// `scale` as read from the unit's setting (miles for units 3 and above 4).
DISTANCE_TEXT choose_distance_text(const DISTANCE_TRANSLATABLE& distance, bool singular, uint32_t scale);
// The scale of a unit, read from the settings each time.
uint32_t read_distance_scale(uint8_t unit);

class DISTANCE_DEFAULT_FORMATTER : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return distance_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;

protected:
    virtual bool is_singular() const { return false; }
};

class DISTANCE_PLURAL_FORMATTER final : public DISTANCE_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
};

class DISTANCE_SINGULAR_FORMATTER final : public DISTANCE_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;

protected:
    bool is_singular() const override { return true; }
};

}  // namespace vhmatchshared
