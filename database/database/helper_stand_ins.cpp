#include "database/database/helper_stand_ins.h"

#include <utility>

#include "database/database/database.h"
#include "database/records/human_part.h"
#include "database/records/record_hook.h"

namespace db {

namespace {

constexpr const char* HELPER_NAMES[] = {
    "EXTERN_ACTUAL_NON_PLAYER", "EXTERN_ACTUAL_PERSON", "EXTERN_ACTUAL_PLAYER", "EXTERN_AGENT_PLAYER_DEMANDS",
    "EXTERN_AWARD", "EXTERN_BASIC_GOAL_DESCRIPTION", "EXTERN_CLUB", "EXTERN_CLUB_FINANCE",
    "EXTERN_CLUB_FINANCE_BASE", "EXTERN_CLUB_COMPETITION_VISION_OBJECTIVE", "EXTERN_CLUB_VISION",
    "EXTERN_CLUB_VISION_OBJECTIVE", "EXTERN_COMP", "EXTERN_CONTINENT", "EXTERN_CONTRACT", "EXTERN_DATABASE_RECORD",
    "EXTERN_FULL_CONTRACT", "EXTERN_FIXTURE_NAME", "EXTERN_FIXTURE_RECORD", "EXTERN_HUMAN_NON_PLAYER",
    "EXTERN_INTERNATIONAL_PLAYER_DATA", "EXTERN_JOB_INTERVIEW", "EXTERN_MEDIA_SOURCE", "EXTERN_NATION",
    "EXTERN_NATIONAL_TEAM", "EXTERN_OFFICIAL", "EXTERN_PERSON", "EXTERN_PERSON_SEARCH", "EXTERN_PLAYER",
    "EXTERN_PERSON_STATUS_FLAGS", "EXTERN_RETIRED_PERSON", "EXTERN_SCORELINE", "EXTERN_SCOUTED_PERSON",
    "EXTERN_SCOUTED_PERSON_TAG", "EXTERN_STAFF_NUMBERS", "EXTERN_STADIUM", "EXTERN_TEAM_PITCH_LIMITS",
    "EXTERN_TEAM", "EXTERN_TEAM_BASE", "EXTERN_TEAM_CONTAINER", "EXTERN_VIRTUAL_PLAYER",
};
static_assert(std::size(HELPER_NAMES) == DATABASE_HELPER_CODES.size());

// A helper that answers nothing. The record hook's stand-in is a plain
// record hook, so the record layer finds it in its slot.
template <size_t INDEX>
class HELPER_STAND_IN final
    : public std::conditional_t<INDEX == 15, EXTERN_DATABASE_RECORD, vhcore::PERSISTENT_PROPERTIED> {
public:
    static const vhcore::PERSISTENT_CLASS_INFO& class_info() {
        static const vhcore::CLASS_INFO_TEMPLATE<HELPER_STAND_IN> info(DATABASE_HELPER_CODES[INDEX],
                                                                       DATABASE_HOOK_FAMILY, HELPER_NAMES[INDEX]);
        return info;
    }
    const vhcore::PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
    bool get_property(vhcore::FOUR_CHAR_CODE, vhcore::TYPED_VALUE&) const override { return false; }
    bool set_property(vhcore::FOUR_CHAR_CODE, const vhcore::TYPED_VALUE&) override { return false; }
};

template <size_t... INDEXES>
void register_all(std::index_sequence<INDEXES...>) {
    // The human service has its own headless class in the record layer.
    (((DATABASE_HELPER_CODES[INDEXES] == HUMAN_SERVICE_CLASS_CODE)
          ? void()
          : vhcore::PERSISTENT_CLASS_INFO::register_class(HELPER_STAND_IN<INDEXES>::class_info())),
     ...);
}

}  // namespace

void register_database_helper_stand_ins() {
    vhcore::PERSISTENT_CLASS_INFO::register_class(EXTERN_HUMAN_NON_PLAYER::class_info());
    register_all(std::make_index_sequence<DATABASE_HELPER_CODES.size()>());
}

}  // namespace db
