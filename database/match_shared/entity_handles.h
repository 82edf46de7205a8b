#pragma once
// The match side names every database entity by an opaque handle. The plain
// helper's handles are its cached values; the database's helper hands out its
// live records. One handle type per kind keeps a person from being passed
// where a team is asked for, and lets the helper's getters overload by kind.
namespace vhmatchshared {

struct PERSON_ENTITY;
struct TEAM_ENTITY;
struct COMP_ENTITY;
struct STAGE_NAME_ENTITY;
struct STADIUM_ENTITY;
struct CITY_ENTITY;
struct LANGUAGE_ENTITY;
struct INJURY_ENTITY;
struct FIXTURE_NAME_ENTITY;

using PERSON_HANDLE = PERSON_ENTITY*;
using TEAM_HANDLE = TEAM_ENTITY*;
using COMP_HANDLE = COMP_ENTITY*;
using STAGE_NAME_HANDLE = STAGE_NAME_ENTITY*;
using STADIUM_HANDLE = STADIUM_ENTITY*;
using CITY_HANDLE = CITY_ENTITY*;
using LANGUAGE_HANDLE = LANGUAGE_ENTITY*;
using INJURY_HANDLE = INJURY_ENTITY*;
using FIXTURE_NAME_HANDLE = FIXTURE_NAME_ENTITY*;

}  // namespace vhmatchshared
