#pragma once
// The small record classes: awards, cities, continents, injuries, media
// sources, languages, derbies, regions, stadiums, stage names, weather,
// player types, currencies, local regions, agreements, removed-record
// markers, colours and the two database description records. Scaffolds: each
// holds what its clean-up releases and the fields the record layer reads, and
// streams only the record header until its class gets its full form.
#include <array>
#include <cstdint>
#include <vector>

#include "database/records/database_record.h"
#include "database/records/record_field.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/game_date.h"

namespace db {

// Texts released in the reverse order of their fields.
template <size_t N>
void release_texts(std::array<vhcore::STRING, N>& texts) {
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) text->clear();
}

template <class T>
void release_plain_list(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

// A class with alternative names and N texts.
template <size_t N>
class NAMED_RECORD : public DATABASE_RECORD {
public:
    ~NAMED_RECORD() override { release_alternative_names(alternative_names); }
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return &alternative_names; }
    void clean_up() {
        release_texts(texts);
        release_alternative_names(alternative_names);
    }

    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;
    std::array<vhcore::STRING, N> texts;
};

// A class whose only owned part is its texts.
template <size_t N>
class TEXT_RECORD : public DATABASE_RECORD {
public:
    void clean_up() { release_texts(texts); }

    std::array<vhcore::STRING, N> texts;
};

class AWARD final : public RECORD_CLASS<AWARD, NAMED_RECORD<2>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "AWARD", .first_page = 2048, .later_pages = 128, .record_type = RECORD_TYPE_AWARD};
    RECORD_FIELD continent;
    RECORD_FIELD nation;
    RECORD_FIELD comp;
    // texts: the name ('AWna') and the short name ('AWsn').
    int16_t reputation = 0;  // 'AWre'
    uint8_t rating = 0;      // 'AWrt'
    uint8_t bracket = 0;     // 'AWbr'
    uint32_t foreground_colour = 0;  // 'AWfc'
    uint32_t background_colour = 0;  // 'AWbc'
    uint32_t trim_colour = 0;        // 'AWtc'
    uint8_t name_gender = 0;
    uint8_t short_name_gender = 0;
};

class CITY final : public RECORD_CLASS<CITY, NAMED_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CITY", .first_page = 512, .later_pages = 512, .record_type = RECORD_TYPE_CITY};
    RECORD_FIELD nation;
    RECORD_FIELD weather;
    RECORD_FIELD language;
    RECORD_FIELD local_region;
    uint8_t name_form = 0;  // the grammatical form of the name
};

// From the general heap.
class CONTINENT final : public RECORD_CLASS<CONTINENT, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_CONTINENT};
    // Set for the continents whose players' potential bands are lowered.
    uint8_t flags = 0;
    ~CONTINENT() override { release_alternative_names(alternative_names); }
    ALTERNATIVE_NAME_LIST** get_alternative_names() override { return &alternative_names; }

    // 'Cnam', 'C3ln', 'Ccty', 'Cfdn', 'Csfn'.
    std::array<vhcore::STRING, 5> texts;
    // The forms of the name, the fourth and the fifth text.
    std::array<uint8_t, 3> forms{};
    ALTERNATIVE_NAME_LIST* alternative_names = nullptr;  // owned
};

class INJURY final : public RECORD_CLASS<INJURY, NAMED_RECORD<2>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "INJURY", .first_page = 100, .later_pages = 100, .record_type = RECORD_TYPE_INJURY};
    std::array<uint8_t, 2> forms{};  // of the name and the short name
};

// A club entry of a media source, from the "MEDIA_CLUB" pool.
struct MEDIA_CLUB {
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MEDIA_CLUB", .first_page = 32, .later_pages = 32};
    vhcore::STRING text;
    DATABASE_RECORD* club = nullptr;
};

class MEDIA_SOURCE final : public RECORD_CLASS<MEDIA_SOURCE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "MEDIA_SOURCE",
                                            .first_page = 64,
                                            .later_pages = 64,
                                            .record_type = RECORD_TYPE_MEDIA_SOURCE};
    ~MEDIA_SOURCE() override { clean_up(); }
    void clean_up();
    // A new club entry owned by the source.
    MEDIA_CLUB* add_club_entry(const vhcore::STRING& text, DATABASE_RECORD* club);

    std::vector<MEDIA_CLUB*> clubs;
    vhcore::STRING name;
    std::vector<uint8_t> bytes;
    std::vector<DATABASE_RECORD*> comps;
    std::vector<DATABASE_RECORD*> local_regions;
    std::vector<DATABASE_RECORD*> nations;
    DATABASE_RECORD* city = nullptr;
    DATABASE_RECORD* continent = nullptr;
    uint8_t byte_field = 0;
    // Set on a source the game made while it ran.
    uint8_t recreated = 0;
    uint8_t name_form = 0;  // of the name ('Mnam')
};

// Usable unless its unique id lies in 1,000,000 - 1,000,004.
class LANGUAGE final : public RECORD_CLASS<LANGUAGE, TEXT_RECORD<2>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "LANGUAGE", .first_page = 32, .later_pages = 32, .record_type = RECORD_TYPE_LANGUAGE};
    bool is_usable() const override { return static_cast<uint32_t>(unique_id - 1000000) >= 5; }

    RECORD_FIELD nation;  // the nation the language belongs to
};

class DERBY final : public RECORD_CLASS<DERBY, NAMED_RECORD<4>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "DERBY", .first_page = 128, .later_pages = 128, .record_type = RECORD_TYPE_DERBY};
    std::array<uint8_t, 4> forms{};  // of the four texts
};

class REGION final : public RECORD_CLASS<REGION, NAMED_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "REGION", .first_page = 30, .later_pages = 30, .record_type = RECORD_TYPE_REGION};
    // Per name kind, the run of its nations' names in the sorted person-name
    // list (-1: none).
    std::array<int32_t, 3> name_starts{-1, -1, -1};
    std::array<int32_t, 3> name_counts{0, 0, 0};
    // Name weights of kinds 0 and 1, negative until computed.
    std::array<int32_t, 2> cached_name_weights{-1, -1};
};

class STADIUM final : public RECORD_CLASS<STADIUM, NAMED_RECORD<2>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "STADIUM", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_STADIUM};
    // Flag word bit 0x10: a stadium reference carries the name and city.
    static constexpr uint16_t FLAG_DESCRIBED = 0x10;
    // Flag word bit 10: its stadium texts carry their flag.
    static constexpr uint16_t TEXT_FLAG = 0x400;

    // Name-flag bit 2: the stadium is shown by its alternative name.
    static constexpr uint8_t NAME_FLAG_USE_ALTERNATIVE = 0x04;

    const vhcore::STRING& get_name() const { return texts[0]; }  // 'Snam'
    // texts[1]: the second name, used in continental competitions.
    // The name it is shown by: the alternative one when flagged and not empty.
    const vhcore::STRING& get_displayed_name() const {
        return (name_flags & NAME_FLAG_USE_ALTERNATIVE) && !alternative_name.is_empty() ? alternative_name : texts[0];
    }
    vhcore::STRING alternative_name;
    uint8_t name_flags = 0;
    uint8_t name_gender = 0;
    int32_t capacity = 0;  // 'Scpc'
    DATABASE_RECORD* city = nullptr;  // 'Scti'
    uint16_t flag_word = 0;
    uint8_t byte_field = 0;
};

// A team's move to another stadium on a date.
class STADIUM_CHANGE final : public RECORD_CLASS<STADIUM_CHANGE, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "STADIUM_CHANGE", .first_page = 16, .later_pages = 16};

    RECORD_FIELD team;               // 'Smot'
    RECORD_FIELD old_stadium;        // 'Sold'
    RECORD_FIELD new_stadium;        // 'Snew'
    RECORD_FIELD further_stadium;    // 'Salt'
    cvdate::VH_DATE change_date;
    cvdate::VH_DATE second_date;
    int32_t attendance = 0;          // 'atte'
    int32_t second_figure = 0;       // 'ests'
    // The club's figures before the change; -1 when they were not changed.
    int32_t previous_attendance = -1;
    int32_t previous_second_figure = -1;
    uint8_t flag = 0;
};

class STAGE_NAME final : public RECORD_CLASS<STAGE_NAME, NAMED_RECORD<3>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "STAGE_NAME", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_STAGE_NAME};
    std::array<uint8_t, 3> forms{};  // of the three names
};

class WEATHER final : public RECORD_CLASS<WEATHER, TEXT_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "WEATHER", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_WEATHER};
};

class PLAYER_TYPE final : public RECORD_CLASS<PLAYER_TYPE, NAMED_RECORD<0>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "PLAYER_TYPE",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .record_type = RECORD_TYPE_PLAYER_TYPE};
    // The grammatical form (a stored value with bit 7 set reads 127) and a
    // second form byte.
    std::array<uint8_t, 2> forms{};
};

class CURRENCY_RECORD final : public RECORD_CLASS<CURRENCY_RECORD, TEXT_RECORD<4>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "CURRENCY_RECORD", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_CURRENCY};
    void clean_up() {
        release_texts(texts);
        release_plain_list(values);
    }
    std::vector<int32_t> values;
};

// An entry of a local region's language list.
struct LOCAL_REGION_LANGUAGE {
    RECORD_FIELD language;
    uint8_t share = 0;
};

class LOCAL_REGION final : public RECORD_CLASS<LOCAL_REGION, NAMED_RECORD<2>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "LOCAL_REGION",
                                            .first_page = 256,
                                            .later_pages = 256,
                                            .record_type = RECORD_TYPE_LOCAL_REGION};
    void clean_up() {
        NAMED_RECORD<2>::clean_up();
        release_plain_list(values);
        release_plain_list(languages);
    }
    std::vector<int32_t> values;
    RECORD_FIELD nation;
    std::vector<LOCAL_REGION_LANGUAGE> languages;
    RECORD_FIELD weather;
    // Set: names tied to the region are drawn only when it is asked for.
    uint8_t flags = 0;
    std::array<uint8_t, 2> forms{};  // of the name and the short name
};

class AGREEMENT final : public RECORD_CLASS<AGREEMENT, NAMED_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "AGREEMENT", .first_page = 64, .later_pages = 64, .record_type = RECORD_TYPE_AGREEMENT};
    uint8_t name_form = 0;
};

// The marker of a record removed from the database; its name is its text.
class REMOVED_RECORD final : public RECORD_CLASS<REMOVED_RECORD, TEXT_RECORD<1>> {
public:
    static constexpr RECORD_CLASS_SPEC spec{.pool_name = "REMOVED_RECORD",
                                            .first_page = 1024,
                                            .later_pages = 1024,
                                            .frees_pages_when_empty = true,
                                            .record_type = RECORD_TYPE_REMOVED_RECORD};
    vhtranslation::TRANSLATABLE_REFERENCE get_translatable() const override;
    const vhcore::STRING& get_name() const { return texts[0]; }

    // Set by the language tables from the name entry that made the record.
    int32_t removed_record_value = -1;
};

class RGB_COLOUR final : public RECORD_CLASS<RGB_COLOUR, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "RGB_COLOUR", .first_page = 1024, .later_pages = 1024, .record_type = RECORD_TYPE_RGB_COLOUR};
};

// The game's and the application's description of the database, one record each.
class GAME_DATABASE_RECORD final : public RECORD_CLASS<GAME_DATABASE_RECORD, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
};

// Runs one change-file command text; true when it reported no problem.
using CHANGE_COMMAND_RUNNER = bool (*)(const vhcore::STRING& text);
// The change-file language installs it; without one 'comm' is refused.
void install_change_command_runner(CHANGE_COMMAND_RUNNER runner);

class APP_DATABASE_RECORD final : public RECORD_CLASS<APP_DATABASE_RECORD, DATABASE_RECORD> {
public:
    static constexpr RECORD_CLASS_SPEC spec{};
    // 'comm': the text is run as one change-file command; the set succeeds
    // when the command reported no problem.
    bool set_property(FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value) override;
};

}  // namespace db
