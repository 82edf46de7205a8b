#include "database/match_shared/position_weightings.h"

#include <algorithm>
#include <cstring>

#include "generic/streams/stream_values.h"

namespace vhmatchshared {

namespace {

constexpr size_t POSITION_LIMIT = 256;

bool equal_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(*a) != lower(*b)) return false;
    }
    return *a == *b;
}

struct ATTRIBUTE_NAME {
    const char* name;
    uint8_t number;
    bool exact;
};

constexpr ATTRIBUTE_NAME ATTRIBUTE_NAMES[] = {
    {"Crossing", 15, false},          {"Dribbling", 16, false},          {"Finishing", 17, false},
    {"Heading", 18, false},           {"Long Shots", 19, false},         {"Long_Shots", 19, false},
    {"Marking", 20, false},           {"Movement", 21, false},           {"Passing", 22, false},
    {"Penalty Taking", 23, true},     {"Penalties", 23, false},          {"Tackling", 24, false},
    {"Vision", 25, false},            {"Handling", 26, false},           {"Aerial Reach", 27, false},
    {"Aerial_Reach", 27, false},      {"Aerial Ability", 27, false},     {"Aerial_Ability", 27, false},
    {"Command Of Area", 28, false},   {"Command_Of_Area", 28, false},    {"Communication", 29, false},
    {"Kicking", 30, false},           {"Throwing", 31, false},           {"Anticipation", 32, false},
    {"Decisions", 33, false},         {"One On Ones", 34, false},        {"One_on_Ones", 34, false},
    {"Positioning", 35, false},       {"Reflexes", 36, false},           {"First Touch", 37, false},
    {"First_Touch", 37, false},       {"Technique", 38, false},          {"Flair", 41, false},
    {"Corners", 42, false},           {"Team Work", 43, true},           {"Team_Work", 43, false},
    {"Work Rate", 44, false},         {"Work_Rate", 44, false},          {"Long Throws", 45, false},
    {"Long_Throws", 45, false},       {"GK Eccentricity", 46, false},    {"Eccentricity", 46, false},
    {"Rushing Out", 47, false},       {"Rushing_Out", 47, false},        {"Tendency To Punch", 48, false},
    {"Tendency_To_Punch", 48, false}, {"Acceleration", 49, false},       {"Free Kicks", 50, false},
    {"Free_Kicks", 50, false},        {"Strength", 51, false},           {"Stamina", 52, false},
    {"Pace", 53, false},              {"Jumping Reach", 54, true},       {"Jumping_Reach", 54, false},
    {"Leadership", 55, false},        {"Dirtiness", 56, false},          {"Balance", 57, false},
    {"Bravery", 58, false},           {"Consistency", 59, false},        {"Aggression", 60, false},
    {"Agility", 61, false},           {"Important Matches", 62, false},  {"Important_Matches", 62, false},
    {"Injury Proneness", 63, false},  {"Injury_Proneness", 63, false},   {"Versatility", 64, false},
    {"Natural Fitness", 65, false},   {"Natural_Fitness", 65, false},    {"Composure", 67, false},
    {"Concentration", 68, false},
};

// Position names and the indexes they set (255: none; "SW" sets none).
struct POSITION_NAME {
    const char* name;
    uint8_t first;
    uint8_t second;
};
constexpr uint8_t NONE = 255;
constexpr POSITION_NAME POSITION_NAMES[] = {
    {"GK", 0, NONE},   {"D RL", 2, 4},     {"DC", 3, NONE},   {"D C", 3, NONE}, {"DM C", 5, NONE},
    {"M RL", 6, 8},    {"M C", 7, NONE},   {"AM RL", 9, 11},  {"AM C", 10, NONE}, {"ST", 12, NONE},
    {"WB RL", 13, 14}, {"SW", NONE, NONE},
};

}  // namespace

int32_t find_weighting_attribute(const vhcore::STRING& name) {
    for (const ATTRIBUTE_NAME& entry : ATTRIBUTE_NAMES) {
        const bool same = entry.exact ? std::strcmp(entry.name, name.c_str()) == 0
                                      : equal_ignoring_case(entry.name, name.c_str());
        if (same) return entry.number;
    }
    return -1;
}

ATTRIBUTE_WEIGHTS& POSITION_WEIGHTINGS::set_position_weight(size_t position, uint8_t attribute, uint8_t weight) {
    if (records_.size() <= position) records_.resize(position + 1);
    if (!records_[position]) records_[position] = std::make_unique<ATTRIBUTE_WEIGHTS>();
    ATTRIBUTE_WEIGHTS& record = *records_[position];
    if (attribute < record.size()) record[attribute] = weight;
    return record;
}

bool POSITION_WEIGHTINGS::set_position_attribute_weight(const vhcore::STRING& position,
                                                        const vhcore::STRING& attribute, uint8_t weight) {
    const int32_t number = find_weighting_attribute(attribute);
    if (number < 0) return false;
    for (const POSITION_NAME& entry : POSITION_NAMES) {
        if (!equal_ignoring_case(entry.name, position.c_str())) continue;
        for (const uint8_t index : {entry.first, entry.second})
            if (index != NONE) set_position_weight(index, static_cast<uint8_t>(number), weight);
        return true;
    }
    return false;
}

bool POSITION_WEIGHTINGS::read_position_weightings(vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    uint8_t count = 0;
    vhcore::read_uint8(stream, version);
    if (vhcore::read_uint8(stream, count) != 0) return false;
    for (size_t position = 0; position < count; ++position) {
        uint8_t present = 0;
        if (vhcore::read_uint8(stream, present) != 0) return false;
        if (present == 0) continue;
        auto record = std::make_unique<ATTRIBUTE_WEIGHTS>();
        uint8_t record_version = 0;
        vhcore::read_uint8(stream, record_version);
        if (stream.read(record->data(), ATTRIBUTE_WEIGHT_COUNT) != static_cast<int64_t>(ATTRIBUTE_WEIGHT_COUNT) ||
            !stream.is_good())
            return false;
        if (records_.size() <= position) records_.resize(position + 1);
        records_[position] = std::move(record);
    }
    return stream.is_good();
}

bool POSITION_WEIGHTINGS::write_position_weightings(vhcore::OUTPUT_STREAM& stream) const {
    const size_t count = std::min(records_.size(), POSITION_LIMIT - 1);
    vhcore::write_uint8(stream, 1);
    vhcore::write_uint8(stream, static_cast<uint8_t>(count));
    for (size_t position = 0; position < count; ++position) {
        const ATTRIBUTE_WEIGHTS* record = records_[position].get();
        vhcore::write_uint8(stream, record ? 1 : 0);
        if (!record) continue;
        vhcore::write_uint8(stream, 1);
        stream.write(record->data(), ATTRIBUTE_WEIGHT_COUNT);
    }
    return stream.is_good();
}

POSITION_WEIGHTINGS& position_weightings() {
    static POSITION_WEIGHTINGS table;
    return table;
}

}  // namespace vhmatchshared
