#pragma once
// The match engine's physics and shot-model data as far as the editor knows
// them: the ball-flight tables (".bta") with their resource type, the
// resource paths of the ball physics and the physical constraints, the
// expected-goals model folder and keys, and the match distance arrays that
// the match side releases at teardown. Filling them belongs to the engine.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/object/resource_id.h"
#include "generic/object/symbol.h"
#include "generic/resources/text_resource.h"

namespace vhphys {

// Ball tables: a stream resource type over ".bta" files ("Ball Tables").
struct FILE_TYPE_BALLISTICS {
    static constexpr const char* type_name = "Ball Tables";
    static constexpr const char* extension = ".bta";
};
using BALL_TABLES_RESOURCE_TYPE = vhapplication::STREAM_RESOURCE_TYPE_TEMPLATE<FILE_TYPE_BALLISTICS>;

}  // namespace vhphys

namespace vhmatchshared {

struct MATCH_PHYSICS_NAMES {
    vhcore::STRING ball_path;                            // "physics/ball"
    vhapplication::RESOURCE_ID physical_constraints;     // "physics/physical_constraints"
    vhcore::STRING expected_goals_models;                // "expected_goals/models"
    vhcore::SYMBOL version_number, coefficients, shot_type, intercept;
};
const MATCH_PHYSICS_NAMES& match_physics_names();

// 1600 bytes of distances (pool "MATCH_DISTANCE_ARRAY", 30 per page).
struct MATCH_DISTANCE_ARRAY {
    uint8_t bytes[1600];

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

// What the engine keeps of its distance data: the arrays, two buffers and a
// buffer owned through a further object.
struct MATCH_DISTANCE_DATA {
    std::vector<MATCH_DISTANCE_ARRAY*> arrays;
    std::vector<uint8_t>* first_buffer = nullptr;
    std::vector<uint8_t>* second_buffer = nullptr;
    struct OWNER {
        std::vector<uint8_t> buffer;
    }* owner = nullptr;
    bool initialised = false;
};
MATCH_DISTANCE_DATA& match_distance_data();
// With the data initialised: frees both buffers, returns every array to its
// pool, clears the flag and deletes the owner with its buffer. Otherwise
// nothing.
void release_match_distance_data();

}  // namespace vhmatchshared
