#pragma once
// Program and data versions: major.minor.patch, a build number and a
// release stage, with a text form and a 19-byte stream form.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/token_parser.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhapplication {

// Tokens are runs of characters other than '.'.
class VERSION_NUMBER_PARSER : public vhcore::TOKEN_PARSER {
public:
    bool is_separator(char32_t code_point) override { return code_point == U'.'; }
};

class VERSION_NUMBER {
public:
    // Release stages: d, a, b, c, f, then the release itself (no letter).
    static constexpr int32_t STAGE_RELEASE = 5;

    VERSION_NUMBER() = default;
    VERSION_NUMBER(int32_t major, int32_t minor, int32_t patch, int32_t build, int32_t stage, int32_t kind)
        : major(major), minor(minor), patch(patch), build(build), stage(stage), kind(kind) {}
    explicit VERSION_NUMBER(const vhcore::STRING& text) { parse(text); }

    // Never fails: what is not a number reads as 0; missing parts keep
    // their values.
    void parse(const vhcore::STRING& text);
    // Style 0: "5.2.0-b+12" (or "5.2.0+815" for a release); 2: "5.2.0";
    // 3: "5.2.0+815"; others: "5.2.0", "5.2" when patch is 0.
    vhcore::STRING to_string(uint8_t style) const;

    // The kind is carried, never compared.
    bool operator==(const VERSION_NUMBER& other) const {
        return major == other.major && minor == other.minor && patch == other.patch && build == other.build &&
               stage == other.stage;
    }
    // Major, minor, patch, build, then stage.
    bool operator<(const VERSION_NUMBER& other) const;

    // Format byte 1, four int32, stage and kind bytes. Answer the stream's
    // status (0 when fine).
    int32_t read(vhcore::INPUT_STREAM& stream);
    int32_t write(vhcore::OUTPUT_STREAM& stream) const;

    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    int32_t build = 0;
    int32_t stage = STAGE_RELEASE;
    int32_t kind = 2;
};

// The stage of a letter d, a, b, c, f; -1 for any other character.
int32_t stage_from_letter(char letter);
// The letter of stages 0 to 4; 0 otherwise.
char stage_letter(int32_t stage);

}  // namespace vhapplication
