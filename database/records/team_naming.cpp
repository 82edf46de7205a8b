// Names of teams from their type and their club or nation, and the small
// helpers that order teams.
#include "database/records/team_naming.h"

#include <string>

#include "database/match_shared/match_translatables.h"
#include "database/records/record_names.h"
#include "database/records/team_records.h"
#include "generic/core/unicode.h"
#include "generic/translation/translation_manager.h"

namespace db {

namespace {

// Cells of the naming table: a text id of the language file, or one of
// these.
constexpr int32_t SHORT_TEMPLATE = -1;   // the container's "short" template
constexpr int32_t LONG_TEMPLATE = -2;    // the container's "long" template
constexpr int32_t LEAGUE_BODY = -3;      // the body's competition, else 355242
constexpr int32_t CODE_TEMPLATE = -4;    // six letters for a club, three for a nation
constexpr int32_t CLUB_SHORT = -5;       // "[%club#1-short]", whatever the container
constexpr int32_t QUOTED = -6;           // the types' own words (types 4-7)
constexpr int32_t NO_TEXT = -7;

constexpr int32_t LEAGUE_BODY_FALL_BACK_ID = 355242;
constexpr uint8_t FORMS = 9;

struct NAME_ROW {
    int32_t club[FORMS];
};

constexpr int32_t S = SHORT_TEMPLATE;
constexpr int32_t L = LONG_TEMPLATE;
constexpr int32_t C = LEAGUE_BODY;
constexpr int32_t Q = QUOTED;
constexpr int32_t N = NO_TEXT;

#define SAME(id) {id, id, id, id, id, id, id, id, id}
// By team type 0-45, the club's texts of forms 0-8.
constexpr NAME_ROW CLUB_ROWS[46] = {
    {{229194, S, 363728, S, S, CODE_TEMPLATE, L, 381942, S}},
    {{229290, 227338, 363719, 229221, 229207, 229232, 229255, 227336, 229290}},
    {{229196, 229196, 229196, 229196, 229203, 229238, 229256, 381945, 229196}},
    {{339587, 339587, 339589, 229204, 229204, 229239, 229257, 339589, 339587}},
    {SAME(Q)}, {SAME(Q)}, {SAME(Q)}, {SAME(Q)},
    {SAME(355546)},
    {{229281, 229195, 229280, 229222, 229208, 229233, 229267, 229280, 229281}},
    {{229282, 227355, 227353, 229223, 229209, 229234, 229268, 227353, 229282}},
    {{229284, 227346, 227344, 229225, 229211, 229236, 229270, 227344, 229284}},
    {{229285, 227342, 227340, 229226, 229212, 229237, 229271, 227340, 229285}},
    {{229198, 229198, 229198, 229205, 229205, 229240, 229258, 381946, 229198}},
    {{229291, 229199, 229291, 229199, 229199, 229241, 229259, 381941, 229291}},
    {{229292, 229200, 229292, 229200, 229200, 229242, 229260, 381949, 229292}},
    {{229292, 229213, 229292, 229213, 229213, 229243, 229261, 381943, 229292}},
    {{229293, 229214, 229293, 229214, 229214, 229244, 229262, 381944, 229293}},
    {{229283, 227351, 227349, 229224, 229210, 229235, 229269, 227349, 229283}},
    {SAME(N)},
    {SAME(CLUB_SHORT)},
    {{281438, 281434, 496414, 281435, 281435, 281436, 281437, 281417, 281438}},
    {{321235, 321235, 321235, 321236, 321236, 382433, 321238, 381964, 321235}},
    {{326328, 288938, 326328, 326328, 288942, 288946, 288950, 381955, 326328}},
    {{326329, 288939, 326329, 326329, 288943, 288947, 288951, 381956, 326329}},
    {{326330, 288940, 326330, 326330, 288944, 288948, 288952, 381957, 326330}},
    {{326331, 288941, 326331, 326331, 288945, 288949, 288953, 381958, 326331}},
    {SAME(339846)},
    {SAME(339847)},
    {{331994, 331997, 331995, 332029, 332028, 332023, 332025, 331995, 331994}},
    {{331952, 331954, 363719, 332027, 332026, 332022, 332024, 227336, 331952}},
    {SAME(496415)},
    {SAME(C)},
    {{353063, 353067, 353064, 353139, 353138, 353136, 353137, 353064, 353063}},
    {SAME(375215)},
    {SAME(412824)},
    {{463699, 463697, 463696, 454793, 463698, 454794, 454795, 463696, 463699}},
    {{463703, 463701, 463700, 454796, 463702, 454797, 454798, 463700, 463703}},
    {SAME(N)}, {SAME(N)}, {SAME(N)}, {SAME(N)}, {SAME(N)},
    {{511107, 511102, 511101, 511103, 511104, 511105, 511106, 511101, 511107}},
    {{516292, 516292, 516292, 516289, 516289, 516290, 516291, 516288, 516292}},
    {SAME(554478)},
};
#undef SAME

// Where a nation's text differs from a club's: form 0 of the first team,
// form 2 of the first team, and forms 3-6 of these types.
struct NATION_CELLS {
    uint8_t team_type;
    int32_t forms_3_to_6[4];
};
constexpr NATION_CELLS NATION_ROWS[] = {
    {3, {229215, 229215, 229249, 229272}},  {9, {229227, 229216, 229250, 229273}},
    {10, {229228, 229217, 229251, 229274}}, {11, {229230, 229219, 229253, 229276}},
    {12, {229231, 229220, 229254, 229277}}, {18, {229229, 229218, 229252, 229275}},
    {29, {332069, 332068, 332066, 332067}}, {33, {353148, 353147, 353145, 353146}},
};

int32_t name_cell(int32_t team_type, uint8_t form, bool nation) {
    if (team_type < 0 || team_type >= 46 || form >= FORMS) return NO_TEXT;
    if (nation) {
        if (team_type == 0 && form == 0) return 229279;
        if (team_type == 0 && form == 2) return 229278;
        if (form >= 3 && form <= 6)
            for (const NATION_CELLS& row : NATION_ROWS)
                if (row.team_type == team_type) return row.forms_3_to_6[form - 3];
    }
    return CLUB_ROWS[team_type].club[form];
}

// The words of types 4-7: the word alone for forms 1, 3, 4, 5 and 7.
vhcore::STRING quoted_text(int32_t team_type, uint8_t form) {
    static constexpr const char* WORDS[] = {"Nemeziz", "Predator", "Copa", "X"};
    const std::string word = WORDS[team_type - 4];
    const bool word_alone = form == 1 || form == 3 || form == 4 || form == 5 || form == 7;
    return vhcore::STRING((word_alone ? word : "Team " + word).c_str());
}

vhtranslation::TRANSLATION translation_of_id(int32_t id) {
    auto* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    return manager ? manager->get_translation(static_cast<uint32_t>(id)) : vhtranslation::TRANSLATION();
}

vhtranslation::TRANSLATION from_template(const char* text) {
    return vhtranslation::TRANSLATION_MANAGER::make_translation(vhcore::STRING(text));
}

vhcore::STRING short_name_text(const TEAM_BASE* team) {
    auto* handle = static_cast<vhmatchshared::TEAM_HANDLE>(static_cast<void*>(const_cast<TEAM_BASE*>(team)));
    vhcore::STRING text;
    vhtranslation::format_translatable(team ? vhmatch::get_team_translatable(handle)
                                            : vhtranslation::TRANSLATABLE_REFERENCE(new DUMMY_TRANSLATABLE()),
                                       text, vhcore::STRING("short"));
    return text;
}

}  // namespace

vhcore::STRING make_container_name_template_text(bool nation, const char* format_text, int32_t number) {
    std::string text = nation ? "[%nation#1" : "[%club#1";
    const bool has_format = format_text && *format_text;
    if (has_format || number != 0) {
        text += "-";
        if (has_format) text += format_text;
        if (number != 0) text += std::to_string(number);
    }
    text += "]";
    return vhcore::STRING(text.c_str());
}

vhtranslation::TRANSLATION make_container_name_template(bool nation, const char* format_text, int32_t number) {
    return vhtranslation::TRANSLATION_MANAGER::make_translation(
        make_container_name_template_text(nation, format_text, number));
}

void bind_record_argument_2(vhtranslation::TRANSLATION& translation, const DATABASE_RECORD* record) {
    translation.set_argument(2, record_to_translatable(record));
}

vhtranslation::TRANSLATION& get_team_name_translation(vhtranslation::TRANSLATION& out, int32_t team_type,
                                                      const TEAM_CONTAINER* container, uint8_t form, bool ignore_type,
                                                      bool nation, int32_t number) {
    out = vhtranslation::TRANSLATION();
    const int32_t type = ignore_type ? 0 : team_type;
    nation = nation || (container && container->container_kind == TEAM_CONTAINER::KIND_NATION);
    const int32_t cell = name_cell(type, form, nation);
    switch (cell) {
        case NO_TEXT:
            break;
        case SHORT_TEMPLATE:
            // The number sits in the placeholder's own text.
            out = make_container_name_template(nation, "short", number);
            break;
        case LONG_TEMPLATE:
            out = make_container_name_template(nation, "long", number);
            break;
        case CODE_TEMPLATE:
            out = from_template(nation ? "[%nation#1-3letter]" : "[%club#1-6letter]");
            break;
        case CLUB_SHORT:
            out = from_template("[%club#1-short]");
            break;
        case QUOTED:
            out = vhtranslation::TRANSLATION_MANAGER::make_translation(quoted_text(type, form));
            break;
        case LEAGUE_BODY: {
            const auto* body = dynamic_cast<const LEAGUE_BODY_CLUB*>(container);
            if (body && body->is_league_body() && body->comp.get()) {
                out = from_template("[%comp#2-short]");
                bind_record_argument_2(out, body->comp.get());
            } else {
                out = translation_of_id(LEAGUE_BODY_FALL_BACK_ID);
            }
            break;
        }
        default:
            out = translation_of_id(cell);
            break;
    }
    if (container) out.set_argument(1, container->get_translatable());
    return out;
}

vhcore::STRING get_team_property_label(uint32_t property, bool variant) {
    struct LABEL {
        const char code[5];
        int32_t first;
        int32_t second;
    };
    static constexpr LABEL LABELS[] = {
        {"Catd", 308772, 308771}, {"TCmg", 227981, 227981}, {"Ttsl", 227981, 227981}, {"TIMa", 447992, 447992},
        {"TITr", 447991, 447991}, {"Tava", 252899, 252898}, {"Tdiv", 252891, 252890}, {"Tdna", 229390, 229390},
        {"Tfrm", 283775, 283775}, {"Tlgc", 252897, 252896}, {"Tsgc", 252897, 252896}, {"Tlgs", 252895, 252894},
        {"Tsgs", 252895, 252894}, {"Tlna", 259910, 259910}, {"Tnam", 259910, 259910}, {"Tsna", 259910, 259910},
        {"Torc", 227871, 227870}, {"Tpos", 252893, 252892}, {"Tsml", 256844, 256843}, {"Tsmw", 256846, 256845},
        {"Tspc", 283774, 283773}, {"Tspl", 256840, 256839}, {"Tspw", 256842, 256841}, {"Tsta", 252901, 252900},
        {"Tstc", 252903, 252902}, {"Tstu", 252903, 252902}, {"Toyc", 227869, 227868},
    };
    for (const LABEL& label : LABELS) {
        if (vhcore::make_four_char_code(label.code) != property) continue;
        return translation_of_id(variant ? label.second : label.first).get_string();
    }
    return vhcore::STRING();
}

bool compare_team_short_names(const TEAM_BASE* a, const TEAM_BASE* b) {
    return vhcore::compare_utf8(short_name_text(a).c_str(), short_name_text(b).c_str()) < 0;
}

bool team_type_order_less(const TEAM_BASE* a, const TEAM_BASE* b) {
    return get_team_type_order(a->team_type) < get_team_type_order(b->team_type);
}

}  // namespace db
