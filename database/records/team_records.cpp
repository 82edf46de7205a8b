#include "database/records/team_records.h"

namespace db {

int16_t TEAM_CONTAINER::get_first_team_reputation() const {
    const TEAM_BASE* team = get_first_team();
    return team ? team->reputation : 1500;
}

}  // namespace db
