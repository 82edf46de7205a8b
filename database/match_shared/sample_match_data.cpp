#include "database/match_shared/sample_match_data.h"

#include <string>
#include <vector>

#include "database/match_shared/match_constants.h"
#include "database/match_shared/tactic_file.h"
#include "generic/files/path_text.h"

namespace vhmatchshared {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::STRING;
using vhmatch::TACTIC;

namespace {

struct SAMPLE_TACTIC {
    const char* file_name;
    const char* name;
    uint8_t formation;
    int32_t first_setting;
    int32_t second_setting;
};

struct SAMPLE_STYLE {
    uint8_t index;
    int32_t style_id;
    const char* folder;
    const char* text;
    const char* hint;
    const char* features;
    std::vector<SAMPLE_TACTIC> tactics;
};

// Fictional styles of the sample world; ids in the sample's own range.
const std::vector<SAMPLE_STYLE>& sample_styles() {
    static const std::vector<SAMPLE_STYLE> styles = {
        {0, 600000101, "harbour_press", "Harbour Press", "Win the ball high and strike before the defence settles.",
         "pressing",
         {{"high_line", "High Line", 3, 2, 6},
          {"wide_trap", "Wide Trap", 4, 2, 6},
          {"narrow_diamond", "Narrow Diamond", 7, 3, 5},
          {"back_three", "Back Three", 9, 2, 6}}},
        {1, 600000102, "lantern_build", "Lantern Build-Up", "Keep the ball and wait for the gap to open.",
         "possession",
         {{"patient_circulation", "Patient Circulation", 4, 3, 4},
          {"single_pivot", "Single Pivot", 15, 3, 4},
          {"wing_overloads", "Wing Overloads", 6, 4, 4}}},
        {2, 600000103, "ridge_direct", "Ridge Direct", "Play early into the channels and attack the second ball.",
         "direct",
         {{"channel_runs", "Channel Runs", 3, 1, 5},
          {"compact_block", "Compact Block", 20, 1, 3},
          {"five_at_the_back", "Five at the Back", 38, 2, 3}}},
    };
    return styles;
}

bool write_text(FILE_ITEM* folder, const char* relative_path, const std::string& text) {
    FILE_ITEM_REFERENCE file = folder->create_item_at_path(STRING(relative_path));
    if (!file) return false;
    vhcore::OUTPUT_STREAM_REFERENCE stream = file->open_output_stream(vhcore::OPEN_MODE_REPLACE);
    if (!stream) return false;
    stream->write(text.data(), static_cast<int64_t>(text.size()));
    return stream->flush() == vhcore::STREAM_STATUS_GOOD && stream->is_good();
}

std::string styles_xml() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- The tactical styles of the fictional sample world. -->\n"
        "<record>\n  <list id=\"styles\">\n";
    for (const SAMPLE_STYLE& style : sample_styles()) {
        xml += "    <record>\n";
        xml += "      <integer id=\"id\" value=\"" + std::to_string(style.index) + "\"/>\n";
        xml += "      <integer id=\"tactical_style_id\" value=\"" + std::to_string(style.style_id) + "\"/>\n";
        xml += std::string("      <string id=\"folder\" value=\"") + style.folder + "\"/>\n";
        xml += std::string("      <string id=\"text\" value=\"") + style.text + "\"/>\n";
        xml += std::string("      <string id=\"hint\" value=\"") + style.hint + "\"/>\n";
        xml += "      <list id=\"attribute_template\">\n";
        for (int n = 0; n < 2; ++n) {
            xml += "        <record><integer id=\"id\" value=\"" + std::to_string(10 + 7 * style.index + n) +
                   "\"/><integer id=\"min\" value=\"" + std::to_string(40 + 5 * n) +
                   "\"/><integer id=\"max\" value=\"" + std::to_string(90 - 5 * n) + "\"/></record>\n";
        }
        xml += "      </list>\n";
        xml += "      <list id=\"preferred_roles\"><integer value=\"" + std::to_string(5 + style.index) +
               "\"/><integer value=\"" + std::to_string(9 + style.index) + "\"/></list>\n";
        xml += std::string("      <list id=\"features_of_play\"><string value=\"") + style.features +
               "\"/></list>\n";
        xml += "    </record>\n";
    }
    xml += "  </list>\n</record>\n";
    return xml;
}

// A tactic of the style: the formation's slots and set pieces, its name and
// settings, and, in each style's first tactic, a named corner routine with
// one slot chosen by hand.
void make_sample_tactic(TACTIC& tactic, const SAMPLE_STYLE& style, const SAMPLE_TACTIC& sample, bool first) {
    tactic.set_from_formation(sample.formation, true, true, false);
    tactic.header.name = STRING(sample.name);
    tactic.header.style_id = style.style_id;
    tactic.header.first_setting = sample.first_setting;
    tactic.header.second_setting = sample.second_setting;
    for (uint32_t index = style.index; index <= 80; index += 9) tactic.header.position_set.set(index, true);
    tactic.title = tactic.build_title([&] {
        FORMATION_SETUP setup;
        get_formation_setup(setup, sample.formation);
        return setup;
    }(), true);
    tactic.texts[0] = STRING(style.text);
    if (!first) return;
    vhmatch::SET_PIECE_ROUTINE_POINTER routine =
        vhmatch::copy_set_piece_routine(tactic.routines.default_routine(vhmatch::ATTACK_CORNER, 0));
    routine->name = STRING("Near post");
    routine->set_instruction(9, 6);
    routine->manual_mask = 1 << 9;
    routine->set_strategy(1);
    tactic.routines.stored_routines(vhmatch::ATTACK_CORNER, 0).push_back(std::move(routine));
    tactic.code_lists[1].push_back({1, 2, 600000001u + style.index});
}

const char* const HAIR_CONFIG_JSON = R"([
    {"file": "S_1", "tags": ["newgen", "staff", "starting_db"], "chance": 3},
    {"file": "S_2", "tags": ["newgen", "starting_db", "african"], "chance": 2},
    {"file": "M_3", "tags": ["newgen", "staff"], "chance": 2},
    {"file": "M_4", "tags": ["newgen", "female"], "chance": 1},
    {"file": "L_5", "tags": ["newgen", "staff", "female", "override_medium"], "chance": 1},
    {"file": "L_6", "tags": ["starting_db", "asian"], "chance": 0.5},
    {"file": "C_7", "tags": ["cap", "staff"], "chance": 0.25},
    {"file": "S_11", "tags": ["facial_hair", "newgen", "staff", "starting_db"], "chance": 2},
    {"file": "B_12", "tags": ["facial_hair", "newgen", "staff"], "chance": 1.5},
    {"file": "G_13", "tags": ["facial_hair", "newgen", "starting_db"], "chance": 1},
    {"file": "M_14", "tags": ["facial_hair", "staff", "override_short"], "chance": 0.5},
    {"file": "H_15", "tags": ["facial_hair", "newgen", "african_only"], "chance": 1},
    {"file": "E_21", "tags": ["eyebrow", "newgen", "staff", "starting_db"]},
    {"file": "E_22", "tags": ["eye_lashes", "newgen", "female"]}
]
)";

const char* const HAIR_COLOURS_JSON = R"([
    {"name": "head_hairs", "data": [
        {"name": "Raven", "rgb": [24, 20, 18]},
        {"name": "Chestnut", "rgb": [92, 56, 34]},
        {"name": "Wheat", "rgb": [214, 182, 120]},
        {"name": "Copper", "rgb": [168, 74, 36]},
        {"name": "Ash", "rgb": [160, 156, 150]}
    ]},
    {"name": "ui_head_hairs", "data": [
        {"name": "Dark", "rgb": [40, 32, 28]},
        {"name": "Light", "rgb": [200, 170, 120]}
    ]},
    {"name": "facial_hairs", "data": [
        {"name": "Raven", "rgb": [30, 24, 20]},
        {"name": "Copper", "rgb": [150, 70, 40]}
    ]}
]
)";

}  // namespace

bool write_sample_tactics(FILE_ITEM* resources_root, FILE_ITEM* match_folder) {
    if (!resources_root || !match_folder) return false;
    if (!write_text(resources_root, "tactics\\styles.xml", styles_xml())) return false;
    const FILE_ITEM_REFERENCE tactics = match_folder->create_child_item(match_file_names().tactics_folder);
    if (!tactics) return false;
    for (const SAMPLE_STYLE& style : sample_styles()) {
        const FILE_ITEM_REFERENCE folder = tactics->create_child_item(STRING(style.folder));
        if (!folder) return false;
        bool first = true;
        for (const SAMPLE_TACTIC& sample : style.tactics) {
            TACTIC tactic(vhmatch::CURRENT_VERSION_STAMP, true);
            make_sample_tactic(tactic, style, sample, first);
            first = false;
            if (!vhmatch::save_tactic_file(tactic, folder.get(), STRING(sample.file_name))) return false;
        }
        vhmatch::STRATEGY_FILE strategy;
        strategy.value = 1;
        strategy.style_id = style.style_id;
        strategy.header.name = STRING(style.text);
        strategy.header.style_id = style.style_id;
        strategy.header.first_setting = style.tactics.front().first_setting;
        strategy.header.second_setting = style.tactics.front().second_setting;
        if (!vhmatch::save_strategy_file(strategy, tactics.get(), STRING(style.folder))) return false;
    }
    return true;
}

bool write_sample_hair_configuration(FILE_ITEM* resources_root) {
    if (!resources_root) return false;
    return write_text(resources_root, "configs\\hair_config.json", HAIR_CONFIG_JSON) &&
           write_text(resources_root, "configs\\colours\\hair.json", HAIR_COLOURS_JSON);
}

bool write_sample_match_data(FILE_ITEM* data_folder) {
    if (!data_folder) return false;
    const FILE_ITEM_REFERENCE resources = data_folder->create_child_item(STRING("resources"));
    const FILE_ITEM_REFERENCE match = data_folder->create_child_item(STRING("match"));
    return write_sample_tactics(resources.get(), match.get()) && write_sample_hair_configuration(resources.get());
}

}  // namespace vhmatchshared
