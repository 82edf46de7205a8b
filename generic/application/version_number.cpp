#include "generic/application/version_number.h"

#include <tuple>
#include <vector>

#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

using vhcore::STRING;

namespace {
constexpr char kStageLetters[] = {'d', 'a', 'b', 'c', 'f'};
}

int32_t stage_from_letter(char letter) {
    for (int32_t i = 0; i < 5; ++i) {
        if (kStageLetters[i] == letter) return i;
    }
    return -1;
}

char stage_letter(int32_t stage) { return stage >= 0 && stage < 5 ? kStageLetters[stage] : 0; }

void VERSION_NUMBER::parse(const STRING& text) {
    VERSION_NUMBER_PARSER parser;
    vhcore::TOKENISER tokeniser(text);
    std::vector<STRING> tokens;
    while (tokens.size() < 4 && tokeniser.next_token(parser)) {
        if (!parser.current_token.is_empty()) tokens.push_back(parser.current_token);
    }
    if (tokens.size() > 0) major = tokens[0].to_int();
    if (tokens.size() > 1) minor = tokens[1].to_int();
    if (tokens.size() > 2) patch = tokens[2].to_int();
    if (tokens.size() > 3) {
        kind = 0;
        const std::string_view fourth = tokens[3].view();
        const int32_t letter_stage = stage_from_letter(fourth.front());
        if (letter_stage >= 0) {
            stage = letter_stage;
            if (fourth.size() > 1) {
                std::string_view number = fourth.substr(1);
                number = number.substr(0, number.find(' '));
                build = STRING(number.data(), static_cast<int32_t>(number.size())).to_int();
            }
        } else {
            stage = STAGE_RELEASE;
            build = tokens[3].to_int();
        }
    }
}

STRING VERSION_NUMBER::to_string(uint8_t style) const {
    switch (style) {
        case 3:
            return STRING::format("%d.%d.%d+%d", major, minor, patch, build);
        case 2:
            return STRING::format("%d.%d.%d", major, minor, patch);
        case 0:
            // Taken unsigned, so a negative stage prints as a release.
            if (static_cast<uint32_t>(stage) < 5) {
                return STRING::format("%d.%d.%d-%c+%d", major, minor, patch, stage_letter(stage), build);
            }
            return STRING::format("%d.%d.%d+%d", major, minor, patch, build);
        default:
            if (patch == 0) return STRING::format("%d.%d", major, minor);
            return STRING::format("%d.%d.%d", major, minor, patch);
    }
}

bool VERSION_NUMBER::operator<(const VERSION_NUMBER& other) const {
    return std::tie(major, minor, patch, build, stage) <
           std::tie(other.major, other.minor, other.patch, other.build, other.stage);
}

int32_t VERSION_NUMBER::read(vhcore::INPUT_STREAM& stream) {
    uint8_t format = 0;
    uint8_t stage_byte = 0;
    uint8_t kind_byte = 0;
    vhcore::read_uint8(stream, format);
    vhcore::read_int32(stream, major);
    vhcore::read_int32(stream, minor);
    vhcore::read_int32(stream, patch);
    vhcore::read_int32(stream, build);
    vhcore::read_uint8(stream, stage_byte);
    const int32_t status = vhcore::read_uint8(stream, kind_byte);
    stage = stage_byte;
    kind = kind_byte;
    return status;
}

int32_t VERSION_NUMBER::write(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, 1);
    vhcore::write_int32(stream, major);
    vhcore::write_int32(stream, minor);
    vhcore::write_int32(stream, patch);
    vhcore::write_int32(stream, build);
    vhcore::write_uint8(stream, static_cast<uint8_t>(stage));
    return vhcore::write_uint8(stream, static_cast<uint8_t>(kind));
}

}  // namespace vhapplication
