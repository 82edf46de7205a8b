#include "generic/dates/four_char_code.h"

#include <gtest/gtest.h>

#include <string>

using namespace vhcore;

TEST(FourCharCode, TextToCode) {
    struct Case {
        const char* text;
        uint32_t code;
        bool valid;
    };
    const Case cases[] = {
        {"", 0, false},
        {"7", 7, true},                    // one digit is a number, not a character
        {"-1", 0xFFFFFFFFu, true},
        {"-", 0x2D202020u, true},          // a lone minus is a character
        {"4294967297", 1, true},           // truncated to 32 bits
        {"0x1F", 0x1F, true},
        {"0xdeadBEEF", 0xDEADBEEFu, true},
        {"0x123456789", 0x23456789u, true},
        {"0x", 0x30782020u, true},         // too short for hexadecimal
        {"0x1g", 0x30783167u, true},
        {"a", 0x61202020u, true},
        {"ab", 0x61622020u, true},
        {"pspr", 0x70737072u, true},
        {"12ab", 0x31326162u, true},
        {"clas_more", 0x636C6173u, false}, // first four characters, not valid
        {"day", 0x64617920u, true},
        {"day ", 0x64617920u, true},
        {"abcde", 0x61626364u, false},
        {"\xC3\xA9", 0xE9202020u, true},  // characters cut to 8 bits, not bytes
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 0xE9E9E9E9u, true},
        {"\xE2\x82\xAC", 0xAC202020u, true},  // U+20AC keeps its low byte
    };
    for (const Case& c : cases) {
        bool valid = !c.valid;
        EXPECT_EQ(string_to_four_char_code(c.text, &valid), c.code) << '"' << c.text << '"';
        EXPECT_EQ(valid, c.valid) << '"' << c.text << '"';
    }
    EXPECT_EQ(string_to_four_char_code(STRING("name")), make_four_char_code("name"));
}

TEST(FourCharCode, CodeToText) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {make_four_char_code("year"), "year"},
        {make_four_char_code("day "), "day "},
        {NULL_FOUR_CHAR_CODE, "NULL"},
        {0x61202020u, "a   "},
        {0x20202020u, "    "},
        {0x7F7F7F7Fu, "\x7F\x7F\x7F\x7F"},
        {0x1F616263u, "526475875"},    // first byte below 0x20
        {0x70737000u, "1886613504"},   // a zero byte
        {0x80616263u, "2153865827"},   // a byte above 0x7F
        {7, "7"},
        {0xFFFFFFFFu, "4294967295"},
    };
    for (const Case& c : cases) {
        STRING out("old text");
        code_to_string(c.code, out);
        EXPECT_EQ(std::string(out.view()), c.text) << std::hex << c.code;
        EXPECT_EQ(std::string(make_code_string(c.code).view()), c.text);
    }
}
