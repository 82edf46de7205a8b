#include "database/sample_world/world_records.h"

#include <iterator>
#include <string>

namespace db::sample {

namespace {

// Fills a made record's own fields; the header is set by the caller.
using vhcore::STRING;

using MAKER = void (*)(WORLD& world, DATABASE_RECORD& record, uint32_t index);
using COUNT = uint32_t (*)(const WORLD_SCALE& scale);

struct TABLE_PLAN {
    int32_t type;
    uint8_t kind;
    COUNT count;
    MAKER maker;
};

template <class T>
T& as(DATABASE_RECORD& record) {
    return dynamic_cast<T&>(record);
}

template <class T>
T* pick(WORLD& world, const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[world.random.next_below(static_cast<uint32_t>(from.size()))];
}

// ---- one maker per record class

void make_continent(WORLD& world, DATABASE_RECORD& record, uint32_t) { world.continents.push_back(&record); }

void make_container(WORLD& world, TEAM_CONTAINER& container, uint32_t index);

void make_nation(WORLD& world, DATABASE_RECORD& record, uint32_t index) {
    NATION& nation = as<NATION>(record);
    if (!world.continents.empty()) nation.continent = world.continents[index % world.continents.size()];
    world.nations.push_back(&nation);
    make_container(world, nation, index);
}

void make_city(WORLD& world, DATABASE_RECORD& record, uint32_t index) {
    CITY& city = as<CITY>(record);
    if (!world.nations.empty()) city.nation.set(world.nations[index % world.nations.size()]);
    world.cities.push_back(&city);
}

void make_stadium(WORLD& world, DATABASE_RECORD& record, uint32_t) {
    STADIUM& stadium = as<STADIUM>(record);
    stadium.city = pick(world, world.cities);
    stadium.capacity = static_cast<int32_t>(2000 + world.random.next_below(60000));
    world.stadiums.push_back(&stadium);
}

// A fictional name from a few syllables, drawn from the world's generator.
STRING made_up_name(WORLD& world, const char* suffix) {
    static constexpr const char* FIRST[] = {"Har", "Vel", "Cor", "Bran", "Ost", "Mir", "Tal", "Quen", "Dun", "Ash"};
    static constexpr const char* SECOND[] = {"row", "mere", "by", "ford", "holm", "wick", "stead", "moor", "vale"};
    std::string text = FIRST[world.random.next_below(std::size(FIRST))];
    text += SECOND[world.random.next_below(std::size(SECOND))];
    text += suffix;
    return STRING(text.c_str());
}

uint32_t made_up_colour(WORLD& world) { return 0xFF000000u | world.random.next_below(0x1000000); }

// Home and away kits for every year and a third kit for the year 2022.
void make_kits(WORLD& world, TEAM_CONTAINER_IN_GAME_DATA& data) {
    for (uint8_t kit_index = 0; kit_index < 3; ++kit_index) {
        for (uint8_t part = 1; part <= 3; ++part) {
            TEAM_KIT_FOR_YEAR kit;
            // Colours travel as five bits a channel: draw them that way.
            kit.kit.foreground = made_up_colour(world) & 0xFFF8F8F8u;
            kit.kit.background = made_up_colour(world) & 0xFFF8F8F8u;
            kit.kit.outline = BLACK_COLOUR;
            kit.kit.number_colour = WHITE_COLOUR & 0xFFF8F8F8u;
            kit.kit.number_outline = BLACK_COLOUR;
            kit.kit.style = static_cast<uint8_t>(1 + world.random.next_below(8));
            kit.kit_index = kit_index;
            kit.kit_part_and_style = part;
            kit.year = kit_index == 2 ? 2022 : 0;
            data.add_kit_copy(kit);
        }
    }
}

// The container part clubs and nations share: names, forms, relationships,
// alternative stadiums and the in-game section.
void make_container(WORLD& world, TEAM_CONTAINER& container, uint32_t index) {
    container.name = made_up_name(world, container.container_kind == TEAM_CONTAINER::KIND_NATION ? "ia" : " Town");
    container.short_name = made_up_name(world, "");
    container.long_name_form = static_cast<uint8_t>(world.random.next_below(4));
    container.short_name_form = static_cast<uint8_t>(world.random.next_below(4));
    container.nickname_form = static_cast<uint8_t>(world.random.next_below(4));
    RELATIONSHIP value;
    value.data[2] = 51;
    value.data[3] = static_cast<uint8_t>(world.random.next_below(20));
    value.value = static_cast<int64_t>(world.random.next_below(1000000));
    container.relationships.push_back(value);
    if (!world.nations.empty() && index % 3 == 0) {
        RELATIONSHIP rival;
        rival.data[2] = RELATIONSHIP::TARGET_NATION;
        rival.data[3] = 2;
        rival.record = world.nations[world.random.next_below(static_cast<uint32_t>(world.nations.size()))];
        container.relationships.push_back(rival);
    }
    if (index % 10 == 0) {
        container.alternative_stadiums = std::make_unique<std::vector<ALTERNATIVE_STADIUM*>>();
        ALTERNATIVE_STADIUM* entry = allocate_record<ALTERNATIVE_STADIUM>();
        if (!world.stadiums.empty()) entry->stadium = pick(world, world.stadiums);
        entry->year = 2022;
        entry->category = 1;
        entry->start_date = cvdate::VH_DATE::from_parts(200, 2022);
        entry->end_date = cvdate::VH_DATE::from_parts(120, 2023);
        container.alternative_stadiums->push_back(entry);
    }
    container.create_in_game_data();
    TEAM_CONTAINER_IN_GAME_DATA& data = *container.in_game_data;
    if (container.container_kind == TEAM_CONTAINER::KIND_NATION) data.nickname = made_up_name(world, "ers");
    data.attendance = static_cast<int32_t>(1000 + world.random.next_below(60000));
    data.minimum_attendance = data.attendance / 2;
    data.maximum_attendance = data.attendance * 3 / 2;
    data.preferred_byte = static_cast<uint8_t>(world.random.next_below(5));
    data.background_colour = made_up_colour(world);
    data.text_colour = WHITE_COLOUR;
    make_kits(world, data);
}

void make_club(WORLD& world, DATABASE_RECORD& record, uint32_t index) {
    CLUB& club = as<CLUB>(record);
    if (!world.nations.empty()) club.nation = world.nations[index % world.nations.size()];
    make_container(world, club, index);
    world.clubs.push_back(&club);
}

void make_comp(WORLD& world, DATABASE_RECORD& record, uint32_t index) {
    COMP& comp = as<COMP>(record);
    if (!world.nations.empty()) comp.nation = world.nations[index % world.nations.size()];
    comp.level = static_cast<uint8_t>(index % 4);
    comp.reputation = static_cast<int16_t>(world.random.next_below(10000));
    world.comps.push_back(&comp);
}

// The teams, in this order: every club's first team, every nation's first
// team, one more team per club (reserves, B team, under 21 or under 18 in
// turn) and every nation's under-21 team.
bool is_national_team_index(const WORLD& world, uint32_t index) {
    const auto clubs = static_cast<uint32_t>(world.clubs.size());
    const auto nations = static_cast<uint32_t>(world.nations.size());
    return (index >= clubs && index < clubs + nations) || index >= 2 * clubs + nations;
}

void make_team(WORLD& world, DATABASE_RECORD& record, uint32_t index) {
    static constexpr uint8_t EXTRA_TYPES[] = {TEAM_TYPE_RESERVE, 3, 10, 12};
    TEAM& team = as<TEAM>(record);
    const auto clubs = static_cast<uint32_t>(world.clubs.size());
    const auto nations = static_cast<uint32_t>(world.nations.size());
    TEAM_CONTAINER* container = nullptr;
    uint8_t type = TEAM_TYPE_FIRST;
    if (index < clubs) {
        container = world.clubs[index];
    } else if (index < clubs + nations) {
        container = world.nations[index - clubs];
    } else if (index < 2 * clubs + nations) {
        container = world.clubs[index - clubs - nations];
        type = EXTRA_TYPES[(index - clubs - nations) % std::size(EXTRA_TYPES)];
    } else {
        container = world.nations[index - 2 * clubs - nations];
        type = 10;
    }
    team.container = container;
    team.container_kind = container->container_kind;
    team.team_type = type;
    team.generated = type == TEAM_TYPE_FIRST ? 0 : 1;
    team.status_flags = TEAM::STATUS_MADE_ACTIVE;
    team.stadium = pick(world, world.stadiums);
    if (type == TEAM_TYPE_FIRST) {
        // No division yet: a club team keeps one only when its club's
        // nation link comes back, and clubs do not stream their own fields.
        team.reputation = static_cast<int16_t>(1 + world.random.next_below(10000));
    } else {
        team.reputation = static_cast<int16_t>(team.derive_reputation());
        team.store_maximum_age(static_cast<int8_t>(get_team_type_age_limit(type)));
        if (type == 3) team.long_name = container->name.concatenate(STRING(" B"));
    }
    team.extra_byte_1 = static_cast<uint8_t>(world.random.next_below(256));
    container->insert_team(team);
    team.create_in_game_data();
    team.in_game_data->reference_reputation = team.reputation;
    for (uint32_t n = 0; n < 1 + world.random.next_below(4); ++n)
        team.in_game_data->push_recent_value(world.random.next_below(100));
}

// Classes whose records carry nothing beyond their header yet.
void make_plain(WORLD&, DATABASE_RECORD&, uint32_t) {}

uint32_t continents(const WORLD_SCALE& s) { return s.continents; }
uint32_t nations(const WORLD_SCALE& s) { return s.nations; }
uint32_t regions(const WORLD_SCALE& s) { return s.regions; }
uint32_t local_regions(const WORLD_SCALE& s) { return s.local_regions; }
uint32_t cities(const WORLD_SCALE& s) { return s.cities; }
uint32_t clubs(const WORLD_SCALE& s) { return s.clubs; }
uint32_t teams(const WORLD_SCALE& s) { return 2 * (s.clubs + s.nations); }
uint32_t comps(const WORLD_SCALE& s) { return s.comps; }
uint32_t stadiums(const WORLD_SCALE& s) { return s.stadiums; }
uint32_t small_tables(const WORLD_SCALE& s) { return s.small_tables; }
uint32_t start_records(const WORLD_SCALE& s) { return s.start_records; }

// In the order the records are made: a maker may use what earlier ones made.
constexpr TABLE_PLAN PLAN[] = {
    {RECORD_TYPE_CONTINENT, 0, &continents, &make_continent},
    {RECORD_TYPE_REGION, 0, &regions, &make_plain},
    {RECORD_TYPE_NATION, 0, &nations, &make_nation},
    {RECORD_TYPE_LOCAL_REGION, 0, &local_regions, &make_plain},
    {RECORD_TYPE_CITY, 0, &cities, &make_city},
    {RECORD_TYPE_CURRENCY, 0, &small_tables, &make_plain},
    {RECORD_TYPE_LANGUAGE, 0, &small_tables, &make_plain},
    {RECORD_TYPE_WEATHER, 0, &small_tables, &make_plain},
    {RECORD_TYPE_INJURY, 0, &small_tables, &make_plain},
    {RECORD_TYPE_STAGE_NAME, 0, &small_tables, &make_plain},
    {RECORD_TYPE_PLAYER_TYPE, 0, &small_tables, &make_plain},
    {RECORD_TYPE_AGREEMENT, 0, &small_tables, &make_plain},
    {RECORD_TYPE_STADIUM, 0, &stadiums, &make_stadium},
    {RECORD_TYPE_CLUB, 0, &clubs, &make_club},
    {RECORD_TYPE_COMP, 0, &comps, &make_comp},
    {RECORD_TYPE_TEAM, TEAM::spec.class_byte, &teams, &make_team},
    {RECORD_TYPE_AWARD, 0, &small_tables, &make_plain},
    {RECORD_TYPE_MEDIA_SOURCE, 0, &small_tables, &make_plain},
    {RECORD_TYPE_DERBY, 0, &small_tables, &make_plain},
    {RECORD_TYPE_STADIUM_CHANGE, 0, &start_records, &make_plain},
    {RECORD_TYPE_COMP_HISTORY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_LOAN, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_FUTURE_TRANSFER, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_CLUB_DEBT, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_AWARD_HISTORY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_INJURY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MANAGER_HOF, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_BAN, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_RETIREMENT, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_WEEKLY_WAGE_CONTRIBUTION, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_PERSON_HISTORY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_PLAYER_HAPPINESS, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_CLUB_STAFF_JOB_STATUS, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MONTHLY_INSTALLMENT, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_DRAFT_TRANSFER, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_NEWGEN_PARAMETER, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_NEWGEN_PARAMETER_2, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_NEWGEN_PARAMETER_3, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_NEWGEN_PARAMETER_4, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_CLUB_TRANSFER_PREFERENCE, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_CONFIDENCE, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_AVERAGE_POINTS, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_RECORD, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_RECORD_SECOND, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MLS_TRADED_SLOT, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MLS_GENERAL_ALLOCATION_MONEY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MLS_TARGETED_ALLOCATION_MONEY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_RESERVE_TEAM, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_SERIE_A_FREED_NON_EU_SLOT, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_MEDIA_EXPECTATIONS, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_VISION_OBJECTIVE, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_TEAM_CUP_HISTORY, 0, &start_records, &make_plain},
    {RECORD_TYPE_STARTING_TEAM_LEAGUE_HISTORY, 0, &start_records, &make_plain},
};

void add_made(WORLD& world, DATABASE_TABLE_BASE& table, DATABASE_RECORD* record, int32_t type, uint32_t index,
              MAKER maker) {
    record->unique_id = first_unique_id(type) + static_cast<int32_t>(index);
    // Original ids are drawn per record, so that keys are not all plain;
    // they stay in the fictional range too.
    record->random_id = static_cast<int32_t>(600000000 + world.random.next_below(300000000));
    maker(world, *record, index);
    table.add_record(record);
}

// The persons of the basic people file: basic persons, the kind byte of a
// player, a non-player or both.
void make_persons(WORLD& world) {
    DATABASE_TABLE_BASE* persons = world.database.get_table(RECORD_TYPE_PERSON);
    for (uint32_t index = 0; index < world.options.scale.persons; ++index) {
        BASIC_PERSON* person = BASIC_PERSON::create();
        person->person_kind = static_cast<uint8_t>(1 + world.random.next_below(3));
        add_made(world, *persons, person, RECORD_TYPE_PERSON, index, &make_plain);
    }
    // The players the player table keeps share the ids of the first persons.
    DATABASE_TABLE_BASE* players = world.database.get_actual_player_table();
    for (uint32_t index = 0; index < world.options.scale.players; ++index) {
        ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
        player->current_reputation = static_cast<uint16_t>(world.random.next_below(10000));
        add_made(world, *players, player, RECORD_TYPE_PERSON, index, &make_plain);
    }
}

}  // namespace

void make_world_records(WORLD& world) {
    for (const TABLE_PLAN& plan : PLAN) {
        DATABASE_TABLE_BASE* table = world.database.get_table(static_cast<uint32_t>(plan.type));
        if (!table) continue;
        const uint32_t count = plan.count(world.options.scale);
        for (uint32_t index = 0; index < count; ++index) {
            DATABASE_RECORD* record = create_record(plan.type, plan.kind);
            if (!record) break;
            if (plan.type == RECORD_TYPE_TEAM && is_national_team_index(world, index)) {
                record->destroy(1);
                record = create_record(plan.type, NATIONAL_TEAM::spec.class_byte);
            }
            add_made(world, *table, record, plan.type, index, plan.maker);
        }
    }
    make_persons(world);
    // Every fifth club keeps two of the first persons on its staff lists.
    DATABASE_TABLE_BASE* persons = world.database.get_table(RECORD_TYPE_PERSON);
    for (size_t index = 0; persons && index < world.clubs.size(); index += 5) {
        auto* first = dynamic_cast<PERSON*>(persons->get_record(static_cast<int32_t>(index % persons->get_count())));
        auto* second =
            dynamic_cast<PERSON*>(persons->get_record(static_cast<int32_t>((index + 1) % persons->get_count())));
        if (first) world.clubs[index]->staff_list_1.push_back(first);
        if (second) world.clubs[index]->staff_list_3.push_back(second);
    }
}

}  // namespace db::sample
