#include "database/services/record_arguments.h"

#include <algorithm>

#include "database/records/record_classes.h"
#include "database/records/record_names.h"
#include "database/services/match_translatables.h"
#include "generic/dates/game/calendar_texts.h"
#include "generic/translation/translation_manager.h"

namespace db {

namespace {

using vhcore::STRING;
using vhcore::SYMBOL;
using vhtranslation::TRANSLATABLE_REFERENCE;
using vhtranslation::TRANSLATION;
using vhtranslation::TRANSLATION_GROUP;
using vhtranslation::TRANSLATION_MANAGER;

// Team list templates by count (2-5, 6-10 with a number, 11 and more):
// short names and long names, first and second wording.
struct TEAM_LIST_TEMPLATES {
    uint32_t two_to_five[4];
    uint32_t six_to_ten;
    uint32_t eleven_or_more;
};
constexpr TEAM_LIST_TEMPLATES SHORT_FIRST{{256834, 256835, 256836, 256837}, 256838, 291398};
constexpr TEAM_LIST_TEMPLATES SHORT_SECOND{{297363, 297364, 297365, 297366}, 297368, 297367};
constexpr TEAM_LIST_TEMPLATES LONG_FIRST{{229286, 229287, 229288, 229289}, 251433, 291399};
constexpr TEAM_LIST_TEMPLATES LONG_SECOND{{297369, 297370, 297371, 297372}, 297374, 297373};
// "and" before the last team of a long list named team by team.
constexpr uint32_t LAST_TEAM_JOINER = 312732;
constexpr uint32_t CITY_LIST_TEMPLATE = 321187;
constexpr uint32_t NATION_LIST_TEMPLATES[] = {283597, 283598, 283599, 283600};
constexpr uint32_t LONG_NATION_LIST_TEMPLATE = 283601;
constexpr size_t MOST_TEAMS_BOUND = 7;
constexpr int32_t PORTUGUESE_FORM = 127;

const SYMBOL& team_list_type() {
    static const SYMBOL type = SYMBOL::intern("team_list");
    return type;
}
const SYMBOL& short_name() {
    static const SYMBOL name = SYMBOL::intern("short");
    return name;
}
// Interned with the unit, before any text uses them.
[[maybe_unused]] const bool names_interned = (team_list_type(), short_name(), true);

bool language_is_portuguese() {
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return false;
    static const SYMBOL portuguese = SYMBOL::intern("portuguese");
    static const SYMBOL brazilian = SYMBOL::intern("portuguese (bra)");
    const SYMBOL language = manager->get_language();
    return language == portuguese || language == brazilian;
}

TRANSLATION translation_by_id(uint32_t id) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    return manager ? manager->get_translation(id) : TRANSLATION();
}

TRANSLATION translation_of_text(const char* text) { return TRANSLATION_MANAGER::make_translation(STRING(text)); }

void write_text(vhcore::STRING_BUILDER& out, TRANSLATION& translation) {
    out.reset(1024);
    out.append_string(translation.get_string(false));
}

void register_team_list_formatters(TRANSLATION_MANAGER& manager) {
    manager.register_formatter(vhtranslation::FORMATTER_REFERENCE(new TEAM_ARRAY_DEFAULT_FORMATTER()));
    manager.register_formatter(vhtranslation::FORMATTER_REFERENCE(new TEAM_ARRAY_SHORT_FORMATTER()));
}

class CITY_ARRAY_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const SYMBOL& get_type() const override;
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override {
        const auto* client = dynamic_cast<const CITY_ARRAY_STRING_CLIENT*>(target.get());
        if (!client) return;
        build_city_list_text(out, client->cities, client->maximum, client->left_out,
                             static_cast<EMBEDDED_DATA_FLAGS>(placeholder.embedded_data));
    }
};

class NATION_ARRAY_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const SYMBOL& get_type() const override;
    int32_t get_grammar_form(const TRANSLATABLE_REFERENCE& target) const override {
        if (language_is_portuguese()) return PORTUGUESE_FORM;
        return target ? target->get_grammar_form() : 0;
    }
    void format(const TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override {
        const auto* client = dynamic_cast<const NATION_ARRAY_STRING_CLIENT*>(target.get());
        if (!client) return;
        build_nation_list_text(out, client->nations, static_cast<int8_t>(client->maximum), client->left_out,
                               static_cast<EMBEDDED_DATA_FLAGS>(placeholder.embedded_data), &placeholder);
    }
};

const SYMBOL& city_list_type() {
    static const SYMBOL type = SYMBOL::intern("city_list");
    return type;
}
const SYMBOL& nation_list_type() {
    static const SYMBOL type = SYMBOL::intern("nation_list");
    return type;
}

const SYMBOL& CITY_ARRAY_DEFAULT_FORMATTER::get_type() const { return city_list_type(); }
const SYMBOL& NATION_ARRAY_DEFAULT_FORMATTER::get_type() const { return nation_list_type(); }

template <class FORMATTER_CLASS>
void register_one(TRANSLATION_MANAGER& manager) {
    manager.register_formatter(vhtranslation::FORMATTER_REFERENCE(new FORMATTER_CLASS()));
}

SYMBOL default_key_of(const SYMBOL& type) {
    return vhtranslation::make_formatter_key(type.get_name(), vhtranslation::default_symbol().get_name());
}

// The team a team list takes its grammatical form from; none for none.
const TEAM_BASE* grammar_team(const TEAM_ARRAY_STRING_CLIENT& client) {
    const size_t count = client.teams.size();
    if (count == 0) return nullptr;
    const auto at = [&](size_t n) { return client.reversed ? client.teams[count - 1 - n] : client.teams[n]; };
    const TEAM_BASE* team = at(0);
    if (team == client.left_out && count >= 2) team = at(1);
    return team;
}

// Without the left-out entries; teams also without later repeats.
template <class T>
std::vector<const T*> without_left_out(const std::vector<const T*>& list, const T* left_out, bool drop_repeats) {
    std::vector<const T*> kept;
    kept.reserve(list.size());
    for (const T* entry : list) {
        if (entry == left_out) continue;
        if (drop_repeats && entry && std::find(kept.begin(), kept.end(), entry) != kept.end()) continue;
        kept.push_back(entry);
    }
    return kept;
}

size_t capped(size_t count, int32_t maximum) {
    return maximum > 0 ? std::min(count, static_cast<size_t>(maximum)) : count;
}

// The first record through `first`, then each record up to the one before
// the count's last through `middle`, rendered and joined.
// A non-null grammar symbol goes to the pieces' placeholders of `type`.
template <class T>
STRING join_all_but_last(const char* first, const char* middle, const std::vector<const T*>& records, size_t count,
                         EMBEDDED_DATA_FLAGS flags, const SYMBOL& type = SYMBOL(),
                         const SYMBOL& grammar_symbol = SYMBOL()) {
    STRING joined;
    for (size_t n = 0; n + 1 < count; ++n) {
        TRANSLATION piece = translation_of_text(n == 0 ? first : middle);
        piece.set_argument(1, record_to_translatable(records[n]), flags);
        if (!grammar_symbol.is_null()) piece.set_prefix_key(type, grammar_symbol);
        joined = joined.concatenate(piece.get_string(false));
    }
    return joined;
}

const SYMBOL& team_type() {
    static const SYMBOL type = SYMBOL::intern("team");
    return type;
}
const SYMBOL& nation_type() {
    static const SYMBOL type = SYMBOL::intern("nation");
    return type;
}

// The grammar symbol a list's entries take: the placeholder's, in Portuguese
// only; null otherwise.
SYMBOL portuguese_grammar_symbol(const vhtranslation::VARIABLE* placeholder) {
    if (!placeholder || placeholder->prefix_word.is_null() || !language_is_portuguese()) return SYMBOL();
    return placeholder->prefix_word;
}

// The team placeholders take the format number of the placeholder being
// formatted, and in Portuguese its grammar symbol.
void adjust_to_placeholder(TRANSLATION& text, const vhtranslation::VARIABLE* placeholder) {
    if (!placeholder) return;
    const SYMBOL grammar_symbol = portuguese_grammar_symbol(placeholder);
    if (!grammar_symbol.is_null()) text.set_prefix_key(team_type(), grammar_symbol);
    text.set_format_number(team_type(), placeholder->parameter);
}

void bind_team(TRANSLATION& translation, uint32_t number, const TEAM_BASE* team, const TEAM_LIST_OPTIONS& options) {
    const TRANSLATABLE_REFERENCE value = vhmatch::get_team_translatable(to_match_handle(team));
    if (!options.without_team_type) {
        translation.set_argument(number, value, options.flags);
        return;
    }
    TRANSLATION::ADAPTER_BIND bind(number, translation, options.flags, value);
    bind.set_replacement_text(STRING("short-notype"));
}

void build_each_team(vhcore::STRING_BUILDER& out, const std::vector<const TEAM_BASE*>& teams, size_t count,
                     const TEAM_LIST_OPTIONS& options) {
    const char* single = options.short_names ? (options.without_team_type ? "[%team#1-short-notype]"
                                                                          : "[%team#1-short]")
                                             : (options.without_team_type ? "[%team#1-long-notype]"
                                                                          : "[%team#1-long]");
    for (size_t n = 0; n < count; ++n) {
        if (!out.is_empty()) {
            if (!options.short_names && n + 1 == count) {
                TRANSLATION joiner = translation_by_id(LAST_TEAM_JOINER);
                out.append_char(' ');
                out.append_string(joiner.get_string(false));
            } else {
                out.append(", ");
            }
        }
        TRANSLATION text = translation_of_text(single);
        text.set_argument(1, vhmatch::get_team_translatable(to_match_handle(teams[n])), options.flags);
        adjust_to_placeholder(text, options.placeholder);
        out.append_string(text.get_string(false));
    }
}

}  // namespace

// ---- clients

TEAM_ARRAY_STRING_CLIENT::TEAM_ARRAY_STRING_CLIENT(const std::vector<const TEAM_BASE*>& team_list,
                                                   uint8_t maximum_count, const TEAM_BASE* left_out_team,
                                                   uint8_t reversed_flag, uint8_t without_team_type_flag,
                                                   uint8_t name_every_team_flag, uint8_t second_wording_flag)
    : teams(team_list),
      maximum(maximum_count),
      left_out(left_out_team),
      reversed(reversed_flag),
      without_team_type(without_team_type_flag),
      name_every_team(name_every_team_flag),
      second_wording(second_wording_flag) {
    static const SYMBOL key = default_key_of(team_list_type());
    vhtranslation::register_formatter_family_once(key, &register_team_list_formatters);
}

TEAM_ARRAY_STRING_CLIENT::TEAM_ARRAY_STRING_CLIENT(const TEAM_ARRAY_STRING_CLIENT& other)
    : vhtranslation::POOLED_TRANSLATABLE(other),
      teams(other.teams),
      maximum(other.maximum),
      left_out(other.left_out),
      reversed(other.reversed),
      without_team_type(other.without_team_type),
      name_every_team(other.name_every_team),
      second_wording(other.second_wording) {}

const SYMBOL& TEAM_ARRAY_STRING_CLIENT::get_type() const { return team_list_type(); }

CITY_ARRAY_STRING_CLIENT::CITY_ARRAY_STRING_CLIENT(const std::vector<const CITY*>& city_list, uint8_t maximum_count,
                                                   const CITY* left_out_city)
    : cities(city_list), maximum(maximum_count), left_out(left_out_city) {
    static const SYMBOL key = default_key_of(city_list_type());
    vhtranslation::register_formatter_family_once(key, &register_one<CITY_ARRAY_DEFAULT_FORMATTER>);
}

const SYMBOL& CITY_ARRAY_STRING_CLIENT::get_type() const { return city_list_type(); }

NATION_ARRAY_STRING_CLIENT::NATION_ARRAY_STRING_CLIENT(const std::vector<const NATION*>& nation_list,
                                                       uint8_t maximum_count, const NATION* left_out_nation)
    : nations(nation_list), left_out(left_out_nation), maximum(maximum_count) {
    static const SYMBOL key = default_key_of(nation_list_type());
    vhtranslation::register_formatter_family_once(key, &register_one<NATION_ARRAY_DEFAULT_FORMATTER>);
}

const SYMBOL& NATION_ARRAY_STRING_CLIENT::get_type() const { return nation_list_type(); }

const SYMBOL& WAGE::get_type() const {
    static const SYMBOL type = SYMBOL::intern("wage");
    return type;
}

// ---- team list formatters

const SYMBOL& TEAM_ARRAY_DEFAULT_FORMATTER::get_type() const { return team_list_type(); }

int32_t TEAM_ARRAY_DEFAULT_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    if (language_is_portuguese()) return PORTUGUESE_FORM;
    const auto* client = dynamic_cast<const TEAM_ARRAY_STRING_CLIENT*>(target.get());
    const TEAM_BASE* team = client ? grammar_team(*client) : nullptr;
    return team ? team->get_name_form(false) : 0;
}

void TEAM_ARRAY_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target,
                                          const vhtranslation::VARIABLE& placeholder,
                                          vhcore::STRING_BUILDER& out) const {
    const auto* client = dynamic_cast<const TEAM_ARRAY_STRING_CLIENT*>(target.get());
    if (!client) return;
    std::vector<const TEAM_BASE*> teams = client->teams;
    if (client->reversed) std::reverse(teams.begin(), teams.end());
    TEAM_LIST_OPTIONS options;
    options.maximum = static_cast<int8_t>(client->maximum);
    options.left_out = client->left_out;
    options.short_names = uses_short_names();
    options.name_every_team = client->name_every_team != 0;
    options.without_team_type = client->without_team_type != 0;
    options.second_wording = client->second_wording != 0;
    options.flags = static_cast<EMBEDDED_DATA_FLAGS>(placeholder.embedded_data);
    options.placeholder = &placeholder;
    build_team_list_text(out, teams, options);
}

const SYMBOL& TEAM_ARRAY_SHORT_FORMATTER::get_name() const { return short_name(); }

int32_t TEAM_ARRAY_SHORT_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    if (language_is_portuguese()) return PORTUGUESE_FORM;
    const auto* client = dynamic_cast<const TEAM_ARRAY_STRING_CLIENT*>(target.get());
    const TEAM_BASE* team = client ? grammar_team(*client) : nullptr;
    return team ? team->get_name_form(true) : 0;
}

// ---- builders

void build_team_list_text(vhcore::STRING_BUILDER& out, const std::vector<const TEAM_BASE*>& teams,
                          const TEAM_LIST_OPTIONS& options) {
    const std::vector<const TEAM_BASE*> kept = without_left_out(teams, options.left_out, true);
    if (kept.empty()) {
        out.reset(1024);
        return;
    }
    const size_t count = capped(kept.size(), options.maximum);
    if (count >= 6 && options.name_every_team) {
        build_each_team(out, kept, count, options);
        return;
    }
    TRANSLATION text;
    if (count == 1) {
        text = translation_of_text(options.short_names ? "[%team#1-short]" : "[%team#1]");
    } else {
        const TEAM_LIST_TEMPLATES& templates = options.short_names
                                                   ? (options.second_wording ? SHORT_SECOND : SHORT_FIRST)
                                                   : (options.second_wording ? LONG_SECOND : LONG_FIRST);
        if (count <= 5) {
            text = translation_by_id(templates.two_to_five[count - 2]);
        } else if (count <= 10) {
            text = translation_by_id(templates.six_to_ten);
            text.set_argument(1, TRANSLATABLE_REFERENCE(
                                     new vhtranslation::INTEGER_TRANSLATABLE(static_cast<int64_t>(count) - 4)));
        } else {
            text = translation_by_id(templates.eleven_or_more);
        }
    }
    const size_t bound = std::min(count, MOST_TEAMS_BOUND);
    for (size_t n = 0; n < bound; ++n) bind_team(text, static_cast<uint32_t>(n + 1), kept[n], options);
    adjust_to_placeholder(text, options.placeholder);
    write_text(out, text);
}

int32_t build_city_list_text(vhcore::STRING_BUILDER& out, const std::vector<const CITY*>& cities, int32_t maximum,
                             const CITY* left_out, EMBEDDED_DATA_FLAGS flags) {
    const std::vector<const CITY*> kept = without_left_out(cities, left_out, false);
    out.reset(1024);
    if (kept.empty()) return 0;
    const size_t count = capped(kept.size(), maximum);
    if (count == 1) {
        TRANSLATION single = translation_of_text("[%city#1]");
        single.set_argument(1, record_to_translatable(kept[0]), flags);
        write_text(out, single);
        return 1;
    }
    TRANSLATION text = translation_by_id(CITY_LIST_TEMPLATE);
    text.set_argument(1, join_all_but_last("[%city#1]", ", [%city#1]", kept, count, flags));
    text.set_argument(1, record_to_translatable(kept[count - 1]), flags);
    write_text(out, text);
    return static_cast<int32_t>(count);
}

void build_nation_list_text(vhcore::STRING_BUILDER& out, const std::vector<const NATION*>& nations, int32_t maximum,
                            const NATION* left_out, EMBEDDED_DATA_FLAGS flags,
                            const vhtranslation::VARIABLE* placeholder) {
    out.reset(1024);
    const std::vector<const NATION*> kept = without_left_out(nations, left_out, false);
    if (kept.empty()) return;
    const size_t count = capped(kept.size(), maximum);
    const SYMBOL grammar_symbol = portuguese_grammar_symbol(placeholder);
    TRANSLATION text;
    if (count == 1) {
        text = translation_of_text("[%nation#1]");
        text.set_argument(1, record_to_translatable(kept[0]), flags);
    } else if (count <= 5) {
        text = translation_by_id(NATION_LIST_TEMPLATES[count - 2]);
        for (size_t n = 0; n < count; ++n) text.set_argument(static_cast<uint32_t>(n + 1), record_to_translatable(kept[n]), flags);
    } else {
        text = translation_by_id(LONG_NATION_LIST_TEMPLATE);
        text.set_argument(1, join_all_but_last("[%nation#1]", ", [%nation#1]", kept, count, flags, nation_type(),
                                               grammar_symbol));
        // The last nation of the whole list, whatever the cap.
        text.set_argument(1, record_to_translatable(kept.back()), flags);
    }
    if (!grammar_symbol.is_null()) text.set_prefix_key(nation_type(), grammar_symbol);
    write_text(out, text);
}

// ---- binding

namespace {

TRANSLATABLE_REFERENCE record_value(const DATABASE_RECORD* record) { return record_to_translatable(record); }

template <class TARGET>
void bind_typed(TARGET& target, uint8_t number, const TRANSLATABLE_REFERENCE& value, EMBEDDED_DATA_FLAGS flags,
                const char* type_name) {
    if (!type_name) {
        target.set_argument(number, value, flags);
        return;
    }
    TRANSLATION::ADAPTER_BIND bind(number, target, flags, value);
    bind.set_type(type_name);
}

}  // namespace

void add_record_argument(TRANSLATION& translation, uint8_t number, const DATABASE_RECORD* record,
                         EMBEDDED_DATA_FLAGS flags) {
    translation.set_argument(number, record_value(record), flags);
}

void add_record_group_argument(TRANSLATION_GROUP& group, uint8_t number, const DATABASE_RECORD* record,
                               EMBEDDED_DATA_FLAGS flags) {
    group.set_argument(number, record_value(record), flags);
}

void add_record_translation_argument(TRANSLATION& translation, uint8_t number, const DATABASE_RECORD* record,
                                     EMBEDDED_DATA_FLAGS flags, const char* type_name) {
    bind_typed(translation, number, record_value(record), flags, record ? type_name : nullptr);
}

void add_record_group_translation_argument(TRANSLATION_GROUP& group, uint8_t number, const DATABASE_RECORD* record,
                                           EMBEDDED_DATA_FLAGS flags, const char* type_name) {
    bind_typed(group, number, record_value(record), flags, record ? type_name : nullptr);
}

void add_fixture_name_argument(TRANSLATION& translation, uint8_t number, const FIXTURE_NAME* fixture_name,
                               EMBEDDED_DATA_FLAGS flags, const char* type_name) {
    bind_typed(translation, number, TRANSLATABLE_REFERENCE(new FIXTURE_NAME_TRANSLATABLE(fixture_name)), flags,
               type_name);
}

void add_fixture_name_group_argument(TRANSLATION_GROUP& group, uint8_t number, const FIXTURE_NAME* fixture_name,
                                     EMBEDDED_DATA_FLAGS flags, const char* type_name) {
    bind_typed(group, number, TRANSLATABLE_REFERENCE(new FIXTURE_NAME_TRANSLATABLE(fixture_name)), flags,
               type_name);
}

void add_team_translation_argument(TRANSLATION& translation, uint8_t number, const TEAM_BASE* team,
                                   EMBEDDED_DATA_FLAGS flags) {
    translation.set_argument(number, vhmatch::get_team_translatable(to_match_handle(team)), flags);
}

void add_team_list_argument(TRANSLATION& translation, uint8_t number, const std::vector<const TEAM_BASE*>& teams,
                            EMBEDDED_DATA_FLAGS flags) {
    const TEAM_ARRAY_STRING_CLIENT client(teams, 0, nullptr, 0, 0, 0, 0);
    bind_team_list_client(translation, number, client, flags);
}

void bind_team_list_client(TRANSLATION& translation, uint8_t number, const TEAM_ARRAY_STRING_CLIENT& client,
                           EMBEDDED_DATA_FLAGS flags) {
    translation.set_argument(number, TRANSLATABLE_REFERENCE(new TEAM_ARRAY_STRING_CLIENT(client)), flags);
}

void add_city_list_argument(TRANSLATION& translation, uint8_t number, const std::vector<const CITY*>& cities,
                            EMBEDDED_DATA_FLAGS flags, uint8_t maximum, const CITY* left_out) {
    translation.set_argument(number, TRANSLATABLE_REFERENCE(new CITY_ARRAY_STRING_CLIENT(cities, maximum, left_out)),
                             flags);
}

void add_nation_list_argument(TRANSLATION& translation, uint8_t number, const std::vector<const NATION*>& nations,
                              EMBEDDED_DATA_FLAGS flags, uint8_t maximum, const NATION* left_out) {
    translation.set_argument(
        number, TRANSLATABLE_REFERENCE(new NATION_ARRAY_STRING_CLIENT(nations, maximum, left_out)), flags);
}

void add_nation_list_group_argument(TRANSLATION_GROUP& group, uint8_t number,
                                    const std::vector<const NATION*>& nations, EMBEDDED_DATA_FLAGS flags,
                                    uint8_t maximum, const NATION* left_out) {
    group.set_argument(number, TRANSLATABLE_REFERENCE(new NATION_ARRAY_STRING_CLIENT(nations, maximum, left_out)),
                       flags);
}

void add_wage_argument(TRANSLATION& translation, uint8_t number, double amount) {
    translation.set_argument(number, TRANSLATABLE_REFERENCE(new WAGE(amount, WAGE::WAGE_FLAGS)));
}

void add_wage_amount_argument(TRANSLATION& translation, uint8_t number, double amount) {
    translation.set_argument(number, TRANSLATABLE_REFERENCE(new WAGE(amount, WAGE::AMOUNT_FLAGS)));
}

void add_wage_amount_group_argument(TRANSLATION_GROUP& group, uint8_t number, double amount) {
    group.set_argument(number, TRANSLATABLE_REFERENCE(new WAGE(amount, WAGE::AMOUNT_FLAGS)));
}

void add_season_argument(TRANSLATION& translation, uint8_t number, uint16_t first_year, uint8_t years_to_add,
                         uint8_t short_first_year) {
    add_season_years_argument(translation, number, first_year, static_cast<uint16_t>(first_year + years_to_add),
                              short_first_year);
}

void add_season_years_argument(TRANSLATION& translation, uint8_t number, uint16_t first_year, uint16_t second_year,
                               uint8_t short_first_year) {
    auto* season = new cvdate::RODADUZO_SEASON_STRING_CLIENT(first_year, false, short_first_year != 0, false);
    season->second_year = second_year;
    translation.set_argument(number, TRANSLATABLE_REFERENCE(season));
}

}  // namespace db
