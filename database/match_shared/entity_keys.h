#pragma once
// The four-character keys of the plain helper's entity values.
#include "generic/dates/four_char_code.h"

namespace vhmatchshared::keys {

using vhcore::FOUR_CHAR_CODE;
using vhcore::make_four_char_code;

constexpr FOUR_CHAR_CODE TYPE = make_four_char_code("type");
constexpr FOUR_CHAR_CODE INDEX = make_four_char_code("indx");
constexpr FOUR_CHAR_CODE UNIQUE_ID = make_four_char_code("unid");
constexpr FOUR_CHAR_CODE TEAM_INDEX = make_four_char_code("PTix");
constexpr FOUR_CHAR_CODE FIRST_NAME = make_four_char_code("fsnm");
constexpr FOUR_CHAR_CODE SECOND_NAME = make_four_char_code("scnm");
constexpr FOUR_CHAR_CODE COMMON_NAME = make_four_char_code("cmnm");
constexpr FOUR_CHAR_CODE ETHNICITY = make_four_char_code("Ethn");
constexpr FOUR_CHAR_CODE PERSON_FLAGS = make_four_char_code("PFla");
constexpr FOUR_CHAR_CODE RANDOM_ID = make_four_char_code("RndI");
constexpr FOUR_CHAR_CODE DATE_OF_BIRTH = make_four_char_code("dob ");
constexpr FOUR_CHAR_CODE IS_HUMAN = make_four_char_code("IsHu");
constexpr FOUR_CHAR_CODE IS_FEMALE = make_four_char_code("Pife");
constexpr FOUR_CHAR_CODE FIRST_NAME_ID = make_four_char_code("fnui");
constexpr FOUR_CHAR_CODE SECOND_NAME_ID = make_four_char_code("snui");
constexpr FOUR_CHAR_CODE COMMON_NAME_ID = make_four_char_code("cnui");
constexpr FOUR_CHAR_CODE NAME_TYPE = make_four_char_code("nmty");
constexpr FOUR_CHAR_CODE NAME = make_four_char_code("name");
constexpr FOUR_CHAR_CODE LEVEL = make_four_char_code("levl");
constexpr FOUR_CHAR_CODE SHORT_NAME = make_four_char_code("shnm");
constexpr FOUR_CHAR_CODE CONTINENT_UNIQUE_ID = make_four_char_code("cnun");
constexpr FOUR_CHAR_CODE NATION_UNIQUE_ID = make_four_char_code("ntui");
constexpr FOUR_CHAR_CODE NATION_INDEX = make_four_char_code("ntin");
constexpr FOUR_CHAR_CODE TEAM_TYPE = make_four_char_code("Ttyp");
constexpr FOUR_CHAR_CODE IS_CLUB_TEAM = make_four_char_code("TISC");
constexpr FOUR_CHAR_CODE CONTAINER_INDEX = make_four_char_code("tmin");
constexpr FOUR_CHAR_CODE CONTAINER_UNIQUE_ID = make_four_char_code("tmui");
constexpr FOUR_CHAR_CODE KIT_NAME_1 = make_four_char_code("ktp1");
constexpr FOUR_CHAR_CODE KIT_NAME_2 = make_four_char_code("ktp2");
constexpr FOUR_CHAR_CODE KIT_NAME_3 = make_four_char_code("ktp3");
constexpr FOUR_CHAR_CODE KIT_KTLO = make_four_char_code("ktLO");
constexpr FOUR_CHAR_CODE KIT_BACKGROUND = make_four_char_code("ksbg");
constexpr FOUR_CHAR_CODE KIT_FOREGROUND = make_four_char_code("ksfg");
constexpr FOUR_CHAR_CODE KIT_OUTLINE = make_four_char_code("ksou");
constexpr FOUR_CHAR_CODE KITS = make_four_char_code("kits");
constexpr FOUR_CHAR_CODE KIT_ID = make_four_char_code("ktid");
constexpr FOUR_CHAR_CODE CCDG = make_four_char_code("ccdg");
constexpr FOUR_CHAR_CODE FIXTURE_COMP = make_four_char_code("comp");
constexpr FOUR_CHAR_CODE FIXTURE_MAIN = make_four_char_code("main");
constexpr FOUR_CHAR_CODE FIXTURE_SUBS = make_four_char_code("subs");
constexpr FOUR_CHAR_CODE FIXTURE_EXTR = make_four_char_code("extr");
constexpr FOUR_CHAR_CODE FIXTURE_JOCO = make_four_char_code("joco");

}  // namespace vhmatchshared::keys
