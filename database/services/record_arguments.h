#pragma once
// Records in translated texts: the operations that bind a record, a team, a
// fixture name, a list of teams, cities or nations, a wage or a season into
// argument n of a translation (or of every member of a translation group),
// the list clients with their formatters, and the list text builders.
//
// A missing record binds the stand-in that has only the type "unknown", so a
// typed placeholder such as "[%comp#1]" stays unbound and the rest of the
// text still renders. Lists are copied: the caller may change or free its
// vector at once.
#include <cstdint>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_group.h"

namespace db {

class CITY;
class DATABASE_RECORD;
class FIXTURE_NAME;
class NATION;
class TEAM_BASE;

using vhtranslation::EMBEDDED_DATA_FLAGS;

// ---- list clients

// The text of a list of teams (type "team_list"). A maximum of 0 or of
// 128-255 (negative as a signed byte) names every team.
class TEAM_ARRAY_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // The first client made with a translation manager registers the two
    // team list formatters with it.
    TEAM_ARRAY_STRING_CLIENT(const std::vector<const TEAM_BASE*>& team_list, uint8_t maximum_count,
                             const TEAM_BASE* left_out_team, uint8_t reversed_flag, uint8_t without_team_type_flag,
                             uint8_t name_every_team_flag, uint8_t second_wording_flag);
    TEAM_ARRAY_STRING_CLIENT(const TEAM_ARRAY_STRING_CLIENT& other);
    const vhcore::SYMBOL& get_type() const override;

    std::vector<const TEAM_BASE*> teams;
    uint8_t maximum = 0;
    const TEAM_BASE* left_out = nullptr;
    uint8_t reversed = 0;           // the list is read from its end
    uint8_t without_team_type = 0;  // names without their team type
    uint8_t name_every_team = 0;    // long lists name each team
    uint8_t second_wording = 0;     // the second set of list templates
};

// The text of a list of cities (type "city_list"); a maximum of 0 names all.
class CITY_ARRAY_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    CITY_ARRAY_STRING_CLIENT(const std::vector<const CITY*>& city_list, uint8_t maximum_count,
                             const CITY* left_out_city);
    const vhcore::SYMBOL& get_type() const override;

    std::vector<const CITY*> cities;
    uint8_t maximum = 0;
    const CITY* left_out = nullptr;
};

// The text of a list of nations (type "nation_list"); a maximum from 1 to
// 127 caps the list, any other value names all.
class NATION_ARRAY_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    NATION_ARRAY_STRING_CLIENT(const std::vector<const NATION*>& nation_list, uint8_t maximum_count,
                               const NATION* left_out_nation);
    const vhcore::SYMBOL& get_type() const override;

    std::vector<const NATION*> nations;
    const NATION* left_out = nullptr;
    uint8_t maximum = 0;
};

// A weekly wage amount (type "wage"); its formatters come with the wage
// texts, until then a wage prints nothing.
class WAGE final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    static constexpr int32_t WAGE_FLAGS = 50;         // the wage with its period text
    static constexpr int32_t AMOUNT_FLAGS = 18;       // the amount alone
    WAGE(double weekly_amount, int32_t wage_flags) : amount(weekly_amount), flags(wage_flags) {}
    const vhcore::SYMBOL& get_type() const override;

    double amount;
    int32_t flags;
};

// ---- team list formatters

class TEAM_ARRAY_DEFAULT_FORMATTER : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override;
    // 127 in Portuguese; else the long-name form of the list's first team
    // (the last when reversed; the next one when that is the left-out team).
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;

protected:
    virtual bool uses_short_names() const { return false; }
};

class TEAM_ARRAY_SHORT_FORMATTER final : public TEAM_ARRAY_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;  // "short"
    // As the default one, with the short name's form: 0 for a team without
    // club or nation, else its short name's form when it has a short name,
    // else its club's or nation's.
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;

protected:
    bool uses_short_names() const override { return true; }
};

// ---- list text builders

struct TEAM_LIST_OPTIONS {
    int32_t maximum = 0;  // 0 or negative: every team
    const TEAM_BASE* left_out = nullptr;
    bool short_names = false;
    bool name_every_team = false;
    bool without_team_type = false;
    bool second_wording = false;
    EMBEDDED_DATA_FLAGS flags = vhtranslation::EMBEDDED_DATA_NONE;
    // The placeholder being formatted, if any: its format number goes to
    // every team placeholder, and in Portuguese its grammar symbol too.
    const vhtranslation::VARIABLE* placeholder = nullptr;
};

// Drops the left-out team and repeated teams (missing entries stay), then
// writes one team through "[%team#1]" ("[%team#1-short]"), two to five and
// longer lists through their templates with the first seven teams bound,
// or with name_every_team a list of six or more team by team.
void build_team_list_text(vhcore::STRING_BUILDER& out, const std::vector<const TEAM_BASE*>& teams,
                          const TEAM_LIST_OPTIONS& options);
// Drops the left-out city, then names one city or joins several; answers the
// number named.
int32_t build_city_list_text(vhcore::STRING_BUILDER& out, const std::vector<const CITY*>& cities, int32_t maximum,
                             const CITY* left_out, EMBEDDED_DATA_FLAGS flags);
// In Portuguese the grammar symbol of the placeholder being formatted (when
// given) goes to every nation placeholder of the texts it builds.
void build_nation_list_text(vhcore::STRING_BUILDER& out, const std::vector<const NATION*>& nations, int32_t maximum,
                            const NATION* left_out, EMBEDDED_DATA_FLAGS flags,
                            const vhtranslation::VARIABLE* placeholder = nullptr);

// ---- binding operations

void add_record_argument(vhtranslation::TRANSLATION& translation, uint8_t number, const DATABASE_RECORD* record,
                         EMBEDDED_DATA_FLAGS flags);
void add_record_group_argument(vhtranslation::TRANSLATION_GROUP& group, uint8_t number, const DATABASE_RECORD* record,
                               EMBEDDED_DATA_FLAGS flags);
// With a type name (given only with a record) the record answers to that
// type, as a record shown through "[%comp#1]".
void add_record_translation_argument(vhtranslation::TRANSLATION& translation, uint8_t number,
                                     const DATABASE_RECORD* record, EMBEDDED_DATA_FLAGS flags,
                                     const char* type_name);
void add_record_group_translation_argument(vhtranslation::TRANSLATION_GROUP& group, uint8_t number,
                                           const DATABASE_RECORD* record, EMBEDDED_DATA_FLAGS flags,
                                           const char* type_name);
// A fixture-name translatable, also of a null record.
void add_fixture_name_argument(vhtranslation::TRANSLATION& translation, uint8_t number,
                               const FIXTURE_NAME* fixture_name, EMBEDDED_DATA_FLAGS flags, const char* type_name);
void add_fixture_name_group_argument(vhtranslation::TRANSLATION_GROUP& group, uint8_t number,
                                     const FIXTURE_NAME* fixture_name, EMBEDDED_DATA_FLAGS flags,
                                     const char* type_name);
void add_team_translation_argument(vhtranslation::TRANSLATION& translation, uint8_t number, const TEAM_BASE* team,
                                   EMBEDDED_DATA_FLAGS flags);
// Every team, none left out, all flags off.
void add_team_list_argument(vhtranslation::TRANSLATION& translation, uint8_t number,
                            const std::vector<const TEAM_BASE*>& teams, EMBEDDED_DATA_FLAGS flags);
// A copy of the client, with one reference, bound and released.
void bind_team_list_client(vhtranslation::TRANSLATION& translation, uint8_t number,
                           const TEAM_ARRAY_STRING_CLIENT& client, EMBEDDED_DATA_FLAGS flags);
void add_city_list_argument(vhtranslation::TRANSLATION& translation, uint8_t number,
                            const std::vector<const CITY*>& cities, EMBEDDED_DATA_FLAGS flags, uint8_t maximum,
                            const CITY* left_out);
void add_nation_list_argument(vhtranslation::TRANSLATION& translation, uint8_t number,
                              const std::vector<const NATION*>& nations, EMBEDDED_DATA_FLAGS flags, uint8_t maximum,
                              const NATION* left_out);
void add_nation_list_group_argument(vhtranslation::TRANSLATION_GROUP& group, uint8_t number,
                                    const std::vector<const NATION*>& nations, EMBEDDED_DATA_FLAGS flags,
                                    uint8_t maximum, const NATION* left_out);
// Wage flags 50 (with the period) and 18 (the amount); flags byte 0.
void add_wage_argument(vhtranslation::TRANSLATION& translation, uint8_t number, double amount);
void add_wage_amount_argument(vhtranslation::TRANSLATION& translation, uint8_t number, double amount);
void add_wage_amount_group_argument(vhtranslation::TRANSLATION_GROUP& group, uint8_t number, double amount);
// The season first year - first year + years_to_add; flags byte 0.
void add_season_argument(vhtranslation::TRANSLATION& translation, uint8_t number, uint16_t first_year,
                         uint8_t years_to_add, uint8_t short_first_year);
void add_season_years_argument(vhtranslation::TRANSLATION& translation, uint8_t number, uint16_t first_year,
                               uint16_t second_year, uint8_t short_first_year);

}  // namespace db
