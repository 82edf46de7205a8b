#pragma once
// Names of teams: a team without a name of its own is named after its club
// or nation and its type, in the form a caller asks for. The result is a
// translation with the club or nation bound as argument 1.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/translation/translation.h"

namespace db {

class DATABASE_RECORD;
class TEAM_BASE;
class TEAM_CONTAINER;

// Name forms of get_team_name_translation.
enum TEAM_NAME_FORM : uint8_t {
    TEAM_NAME_PLAIN = 0,
    TEAM_NAME_TYPE_ONLY = 1,        // "typeonly"
    TEAM_NAME_TYPE_ONLY_ABB = 2,    // "typeonly_abb"
    TEAM_NAME_SHORT = 3,            // "short"
    TEAM_NAME_SHORT_ABB = 4,        // "short_abb"
    TEAM_NAME_SIX_LETTER = 5,       // "six_letter" (three letters for a nation)
    TEAM_NAME_LONG = 6,             // "long"
    TEAM_NAME_TYPE_THREE_LETTER = 7,  // "typeonly_3letter"
    TEAM_NAME_NO_TYPE = 8,          // "notype"
};

// The name of a team of `team_type` (0 with `ignore_type`) of `container`
// in `form`; `nation` picks the nations' texts (also when the container is
// one); `number` goes into the "short" or "long" placeholder (0: none).
// `out` is cleared first and answered. Types without a name give an empty
// translation, still bound to the container.
vhtranslation::TRANSLATION& get_team_name_translation(vhtranslation::TRANSLATION& out, int32_t team_type,
                                                      const TEAM_CONTAINER* container, uint8_t form, bool ignore_type,
                                                      bool nation, int32_t number);
// "[%club#1" or "[%nation#1", then "-", the format text and the number
// (when either is given; the number only when not 0), then "]".
vhcore::STRING make_container_name_template_text(bool nation, const char* format_text, int32_t number);
vhtranslation::TRANSLATION make_container_name_template(bool nation, const char* format_text, int32_t number);
// Binds placeholder 2 to the record's translatable, or to an empty one.
void bind_record_argument_2(vhtranslation::TRANSLATION& translation, const DATABASE_RECORD* record);

// The label of a team or container property (`variant` picks the second
// wording); empty for other codes and for the three codes whose labels come
// from the shared label list.
vhcore::STRING get_team_property_label(uint32_t property, bool variant);

// True when a's short name sorts before b's.
bool compare_team_short_names(const TEAM_BASE* a, const TEAM_BASE* b);
// By the team-type order: a sort predicate.
bool team_type_order_less(const TEAM_BASE* a, const TEAM_BASE* b);

}  // namespace db
