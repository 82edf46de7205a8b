#include "database/match_shared/hair_configuration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "generic/json/json_value.h"
#include "generic/object/random_number_generator.h"
#include "generic/resources/json_resource.h"
#include "generic/resources/resource_manager.h"

namespace vhmatchshared {

using vhcore::JSON_VALUE;

namespace {

const char* const HAIR_CONFIG_PATH = "configs/hair_config";
const char* const HAIR_COLOURS_PATH = "configs/colours/hair";

struct TAG_FLAG {
    std::string_view tag;
    uint32_t flag;
};
constexpr TAG_FLAG TAG_FLAGS[] = {
    {"newgen", HAIR_NEWGEN},   {"staff", HAIR_STAFF},   {"starting_db", HAIR_STARTING_DB},
    {"african", HAIR_AFRICAN}, {"african_only", HAIR_AFRICAN_ONLY}, {"female", HAIR_FEMALE},
    {"asian", HAIR_ASIAN},
};

// A text member: a string, or a boolean as "true" / "false"; false for
// anything else.
bool read_text(const JSON_VALUE& value, std::string_view& out) {
    if (value.is_string()) {
        out = std::string_view(value.get_string_data(), value.get_string_length());
        return true;
    }
    if (value.is_bool()) {
        out = value.get_bool_or(false) ? "true" : "false";
        return true;
    }
    return false;
}

uint8_t letter_value(char letter, std::string_view letters) {
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    const size_t at = letters.find(upper);
    return at == std::string_view::npos ? 0 : static_cast<uint8_t>(at + 1);
}

JSON_VALUE fetch_json(const char* path) {
    JSON_VALUE value;
    vhapplication::RESOURCE_MANAGER* manager = vhapplication::RESOURCE_MANAGER::get_instance_pointer();
    if (!manager) return value;
    const vhapplication::JSON_RESOURCE_REFERENCE resource =
        vhapplication::get_json_resource(*manager, vhapplication::RESOURCE_ID::from_c_string(path));
    if (resource) value = resource->value;
    return value;
}

HAIR_COLOUR unknown_colour() {
    HAIR_COLOUR colour;
    colour.name = vhcore::STRING("Unknown");
    return colour;
}

bool suits(const HAIR_ITEM& item, bool female, uint32_t use) {
    if (item.flags & HAIR_AFRICAN_ONLY) return false;
    if (((item.flags & HAIR_FEMALE) != 0) != female) return false;
    return (item.flags & use) != 0;
}

std::mutex& creation_lock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

}  // namespace

bool is_newgen_hair_item(const HAIR_ITEM& item, bool female) { return suits(item, female, HAIR_NEWGEN); }
bool is_staff_hair_item(const HAIR_ITEM& item, bool female) { return suits(item, female, HAIR_STAFF); }
bool is_starting_db_hair_item(const HAIR_ITEM& item, bool female) { return suits(item, female, HAIR_STARTING_DB); }

bool make_hair_item(const JSON_VALUE& element, HAIR_ITEM& item) {
    std::string_view file;
    if (!read_text(element.get_member("file"), file)) return false;
    item = HAIR_ITEM();
    bool override_long = false, override_medium = false, override_short = false;
    const JSON_VALUE& tags = element.get_member("tags");
    if (tags.is_array()) {
        for (const JSON_VALUE& tag_value : tags.get_elements()) {
            std::string_view tag;
            if (!read_text(tag_value, tag)) continue;
            if (tag == "cap") item.is_cap = true;
            if (tag == "facial_hair") item.is_facial_hair = true;
            if (tag == "eyebrow") item.is_eyebrow = true;
            if (tag == "eye_lashes") item.is_eye_lashes = true;
            if (tag == "override_long") override_long = true;
            if (tag == "override_medium") override_medium = true;
            if (tag == "override_short") override_short = true;
            for (const TAG_FLAG& flag : TAG_FLAGS) {
                if (tag == flag.tag) item.flags |= flag.flag;
            }
        }
    }
    item.chance = element.get_member("chance").get_float_or(1.0f);
    const char first = file.empty() ? '\0' : file.front();
    if (item.is_facial_hair || item.is_eyebrow || item.is_eye_lashes)
        item.length = 4;
    else
        item.length = letter_value(first, "SML");
    if (item.is_facial_hair) item.facial_hair_kind = letter_value(first, "SBGMH");
    item.effective_length = override_long ? 3 : override_medium ? 2 : override_short ? 1 : item.length;
    const size_t underscore = file.find('_');
    if (underscore != std::string_view::npos) {
        const std::string number(file.substr(underscore + 1));
        item.id = static_cast<int32_t>(std::atoi(number.c_str()));
    }
    return true;
}

HAIR_CONFIGURATION::HAIR_CONFIGURATION()
    : head_hair_colours{unknown_colour()}, ui_head_hair_colours{unknown_colour()},
      facial_hair_colours{unknown_colour()} {}

HAIR_CONFIGURATION& HAIR_CONFIGURATION::get_instance() {
    if (HAIR_CONFIGURATION* made = get_instance_pointer()) return *made;
    create_instance();
    return *get_instance_pointer();
}

bool HAIR_CONFIGURATION::create_instance() {
    std::lock_guard<std::mutex> hold(creation_lock());
    if (get_instance_pointer()) return true;
    creating_.store(true);
    auto* made = new HAIR_CONFIGURATION();
    made->load_hair_items();
    made->load_hair_colours();
    set_instance(made);
    creating_.store(false);
    static const bool exit_registered = (std::atexit([] { destroy_instance(); }), true);
    (void)exit_registered;
    return true;
}

void HAIR_CONFIGURATION::load_hair_items() { load_hair_items(fetch_json(HAIR_CONFIG_PATH)); }

void HAIR_CONFIGURATION::load_hair_colours() { load_hair_colours(fetch_json(HAIR_COLOURS_PATH)); }

void HAIR_CONFIGURATION::load_hair_items(const JSON_VALUE& catalogue) {
    if (!catalogue.is_array()) return;
    for (const JSON_VALUE& element : catalogue.get_elements()) {
        HAIR_ITEM item;
        if (make_hair_item(element, item)) items.push_back(item);
    }
}

void HAIR_CONFIGURATION::load_hair_colours(const JSON_VALUE& colours) {
    // Each list starts with "Unknown", file or no file.
    for (std::vector<HAIR_COLOUR>* list : {&head_hair_colours, &ui_head_hair_colours, &facial_hair_colours}) {
        if (list->empty()) list->push_back(unknown_colour());
    }
    if (!colours.is_array()) return;
    for (const JSON_VALUE& group : colours.get_elements()) {
        std::string_view name;
        if (!read_text(group.get_member("name"), name)) continue;
        std::vector<HAIR_COLOUR>* list = name == "head_hairs"      ? &head_hair_colours
                                         : name == "ui_head_hairs" ? &ui_head_hair_colours
                                         : name == "facial_hairs"  ? &facial_hair_colours
                                                                   : nullptr;
        if (!list) continue;
        const JSON_VALUE& data = group.get_member("data");
        if (!data.is_array()) continue;
        for (const JSON_VALUE& entry : data.get_elements()) {
            std::string_view colour_name;
            if (!read_text(entry.get_member("name"), colour_name)) continue;
            const JSON_VALUE& rgb = entry.get_member("rgb");
            HAIR_COLOUR colour;
            colour.name = vhcore::STRING(colour_name);
            colour.red = rgb.at(0).get_float_or(0.0f);
            colour.green = rgb.at(1).get_float_or(0.0f);
            colour.blue = rgb.at(2).get_float_or(0.0f);
            colour.red_unit = colour.red / 255.0f;
            colour.green_unit = colour.green / 255.0f;
            colour.blue_unit = colour.blue / 255.0f;
            list->push_back(colour);
        }
    }
}

const HAIR_ITEM& HAIR_CONFIGURATION::empty_item() {
    static const HAIR_ITEM item = [] {
        HAIR_ITEM empty;
        empty.flags = 0xFFFFFFFFu;
        return empty;
    }();
    return item;
}

const HAIR_ITEM& HAIR_CONFIGURATION::choose_facial_hair(uint8_t kind, uint32_t seed, bool staff,
                                                        bool starting_db) const {
    if (kind == 0) return empty_item();
    vhcore::RANDOM_NUMBER_GENERATOR generator(seed);
    return choose_facial_hair_by_draw(kind, generator.next(), staff, starting_db);
}

const HAIR_ITEM& HAIR_CONFIGURATION::choose_facial_hair_by_draw(uint8_t kind, uint32_t draw, bool staff,
                                                                bool starting_db) const {
    if (kind == 0) return empty_item();
    bool (*filter)(const HAIR_ITEM&, bool) =
        starting_db ? &is_starting_db_hair_item : staff ? &is_staff_hair_item : &is_newgen_hair_item;
    std::vector<const HAIR_ITEM*> candidates;
    float sum = 0;
    for (const HAIR_ITEM& item : items) {
        if (!item.is_facial_hair || (kind != 7 && item.facial_hair_kind != kind) || !filter(item, false)) continue;
        candidates.push_back(&item);
        sum += item.chance;
    }
    if (candidates.empty()) return empty_item();
    float x = static_cast<float>(draw) * 0x1p-32f * std::fabs(sum) + std::min(sum, 0.0f);
    for (const HAIR_ITEM* item : candidates) {
        if (item->chance > x) return *item;
        x -= item->chance;
    }
    return empty_item();
}

void HAIR_CONFIGURATION::get_head_hair_colour_rgb(const uint8_t (&colour)[4], float& red, float& green,
                                                  float& blue) const {
    if (colour[0] == 128) {
        red = 0.003921569f * colour[1];
        green = 0.003921569f * colour[2];
        blue = 0.003921569f * colour[3];
        return;
    }
    // An index past the list answers "Unknown": no colour.
    const size_t index = colour[3] < head_hair_colours.size() ? colour[3] : 0;
    if (index >= head_hair_colours.size()) {
        red = green = blue = 0;
        return;
    }
    const HAIR_COLOUR& entry = head_hair_colours[index];
    red = entry.red_unit;
    green = entry.green_unit;
    blue = entry.blue_unit;
}

}  // namespace vhmatchshared
