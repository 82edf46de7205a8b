#pragma once
// What the match side needs of the fixture engine's player ratings: the
// roles a position allows, the duties a role allows, and the ability of an
// attribute block with its position weights and versatility. The engine
// installs its services once at start-up; until then formations get no
// roles and abilities cannot be computed.
#include <cstdint>

#include "database/match_shared/position_mask.h"
#include "database/match_shared/tactical_roles.h"

namespace vhmatchshared {

// 69 signed bytes: 15 position ratings (1-20) then 54 attributes (1-100).
struct PLAYER_ATTRIBUTE_BLOCK {
    int8_t values[69] = {};
};

constexpr uint8_t NO_POSITION_INDEX = 255;

struct POSITION_ATTRIBUTE_WEIGHTS {
    float weights[69] = {};
};

class ROLE_ABILITY_SERVICES {
public:
    virtual ~ROLE_ABILITY_SERVICES() = default;
    // The roles a player may take at a position; 0 for a mask without one.
    virtual ROLE_SET get_position_roles(POSITION_MASK mask, bool formation_mode, int32_t centre_back_count) const = 0;
    // The duty bits a role (one role bit) allows.
    virtual ROLE_SET get_role_duties(ROLE_SET role) const = 0;
    // 1 to 200; with a position index, the ability for that position alone.
    virtual int32_t compute_attribute_ability(const PLAYER_ATTRIBUTE_BLOCK& block, int32_t length_value,
                                              uint8_t position_index) const = 0;
    // Weights of the block's positions rated 10 or more (255: all), or of one
    // position as if rated 20.
    virtual void get_position_attribute_weights(const PLAYER_ATTRIBUTE_BLOCK& block, POSITION_ATTRIBUTE_WEIGHTS& out,
                                                uint8_t position_index) const = 0;
    // The versatility term 0 to 100.
    virtual int32_t get_position_flexibility(int32_t rating_sum, POSITION_MASK positions, int32_t& group_count,
                                             int32_t& side_count) const = 0;
};

// Not owned; null removes them.
void install_role_ability_services(const ROLE_ABILITY_SERVICES* services);
const ROLE_ABILITY_SERVICES* get_role_ability_services();

}  // namespace vhmatchshared
