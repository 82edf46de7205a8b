#pragma once
// Tactical styles: named families of tactics with templates of the players
// who suit them (attribute and tendency ranges, preferred roles, favoured
// attributes, features of play), read from the record resource
// "tactics/styles". The tactic loader adds each style's tactics.
#include <cstdint>
#include <vector>

#include "database/match_shared/position_codes.h"
#include "database/match_shared/tactical_roles.h"
#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/object/property_record.h"

namespace vhmatchshared {

// Interns the style record's XML names with their codes ("folder" 'fold',
// "text", "hint", "id", "tactical_style_id" 'stID', "attribute_template"
// 'AttT', "tendency_template" 'TenT', "preferred_roles" 'PrRo',
// "features_of_play" 'FtOP', "favoured_attributes" 'FAtr', "min" 'min ',
// "max" 'max '); called before styles are read, again at no cost.
void register_tactical_style_symbols();

struct STYLE_TACTIC_ENTRY {
    vhcore::STRING display_text;
    vhcore::STRING tactic_name;  // the tactic's file name in the style's folder
    FORMATION_LAYOUT formation{-16, -16, -16, -16, -16, -16, -16, -16, -16, -16, -16};
};

struct STYLE_TEMPLATE_ENTRY {
    uint8_t id = 0;
    uint8_t minimum = 0;
    uint8_t maximum = 0;
};

class TACTICAL_STYLE : public vhcore::REFERENCE_COUNTED<TACTICAL_STYLE> {
public:
    std::vector<STYLE_TACTIC_ENTRY> tactics;
    std::vector<STYLE_TEMPLATE_ENTRY> attribute_template;
    std::vector<STYLE_TEMPLATE_ENTRY> tendency_template;
    std::vector<ROLE_SET> preferred_roles;  // one role bit each
    vhcore::TYPED_LIST favoured_attributes;
    vhcore::TYPED_LIST features_of_play;
    vhcore::TYPED_LIST description;
    vhcore::STRING folder;
    vhcore::STRING text;
    vhcore::STRING hint;
    uint32_t tactical_style_id = 0;
    uint8_t id = 255;  // until a record has been read
};

using TACTICAL_STYLE_REFERENCE = vhcore::REFERENCE_COUNTER<TACTICAL_STYLE>;

// A new style read from the record.
TACTICAL_STYLE_REFERENCE make_tactical_style(const vhcore::RECORD& record);
// For each code only its first value counts; a missing value reads as 0, the
// empty text or the empty list.
void read_tactical_style(TACTICAL_STYLE& style, const vhcore::RECORD& record);
// Ascending by tactic name in the installed collation, ignoring case; equal
// names keep their order.
void sort_style_tactics(std::vector<STYLE_TACTIC_ENTRY>::iterator first,
                        std::vector<STYLE_TACTIC_ENTRY>::iterator last);

}  // namespace vhmatchshared
