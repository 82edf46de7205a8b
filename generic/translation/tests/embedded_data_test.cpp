#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/streams/base_n.h"
#include "generic/translation/embedded_data.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {
namespace {

std::string bytes(const vhcore::STRING& s) { return std::string(s.view()); }

TEST(EmbeddedData, RecordRoundTripAndWrapping) {
    vhcore::RECORD data;
    data.add_moved(vhcore::make_four_char_code("club"), vhcore::TYPED_VALUE(int32_t{1234}));
    data.add_moved(vhcore::make_four_char_code("name"), vhcore::TYPED_VALUE(vhcore::STRING("Rovers")));
    const vhcore::STRING encoded = encode_embedded_data(data);
    ASSERT_FALSE(encoded.is_empty());
    EXPECT_EQ(encoded.view().find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string_view::npos);

    vhcore::RECORD back;
    ASSERT_TRUE(decode_embedded_data(encoded, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.code_at(0), vhcore::make_four_char_code("club"));
    EXPECT_EQ(back.get(vhcore::make_four_char_code("club")).get_int(), 1234);
    EXPECT_EQ(back.get(vhcore::make_four_char_code("name")).get_string().view(), "Rovers");

    vhcore::STRING text("Won by ");
    append_embedded_value(text, encoded, vhcore::STRING(" Rovers "));
    EXPECT_EQ(bytes(text), "Won by \x01" + bytes(encoded) + "\x02Rovers\x01");
    remove_embedded_data(text);
    EXPECT_EQ(text.view(), "Won by Rovers");

    EXPECT_TRUE(encode_embedded_data(vhcore::RECORD()).is_empty());
    vhcore::STRING plain("Rovers");
    append_embedded_value(plain, vhcore::STRING(), vhcore::STRING(" x"));
    EXPECT_EQ(plain.view(), "Rovers x");  // no data: no marks
}

class LINKED_VALUE final : public TRANSLATABLE {
public:
    explicit LINKED_VALUE(int32_t id) : id_(id) {}
    const vhcore::SYMBOL& get_type() const override { return string_symbol(); }
    bool get_embedded_data(vhcore::RECORD& out) const override {
        if (id_ == 0) return false;
        out.add_moved(vhcore::make_four_char_code("club"), vhcore::TYPED_VALUE(id_));
        return true;
    }

private:
    int32_t id_;
};

TEST(EmbeddedData, TextOfAValuesLinkData) {
    vhcore::STRING text("unchanged");
    EXPECT_FALSE(get_embedded_data_text(LINKED_VALUE(0), text));
    EXPECT_EQ(text.view(), "unchanged");
    ASSERT_TRUE(get_embedded_data_text(LINKED_VALUE(5), text));
    vhcore::RECORD back;
    ASSERT_TRUE(decode_embedded_data(text, back));
    EXPECT_EQ(back.get(vhcore::make_four_char_code("club")).get_int(), 5);
}

TEST(EmbeddedData, RemoveEmbeddedData) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\x01" "ZGF0YQ==\x02" "Name\x01 and more", "Name and more"},
        {"a\x01" "b\x02" "c\x01" "d\x01" "e\x02" "f\x01", "acdf"},
        {"abc\x01" "unterminated", "abc"},
        {"x\x01" "no separator\x01" "y", "xy"},
        {"plain text", "plain text"},
    };
    for (const auto& c : cases) {
        vhcore::STRING text{std::string_view(c.in)};
        remove_embedded_data(text);
        EXPECT_EQ(bytes(text), c.out);
    }
}

TEST(EmbeddedData, SkipHeader) {
    int32_t offset = -1;
    const vhcore::STRING linked{std::string_view("\x01" "ZA==\x02" "Rovers\x01")};
    EXPECT_EQ(bytes(skip_embedded_data_header(linked, offset)), "Rovers\x01");
    EXPECT_EQ(offset, 6);
    const vhcore::STRING broken{std::string_view("\x01" "ZA==")};
    EXPECT_TRUE(skip_embedded_data_header(broken, offset).is_empty());
    EXPECT_EQ(offset, broken.length());
    EXPECT_EQ(skip_embedded_data_header(vhcore::STRING("Rovers"), offset).view(), "Rovers");
    EXPECT_EQ(offset, 0);
}

TEST(EmbeddedData, InputStreamReadsPastEndPartially) {
    EMBEDDED_DATA_INPUT_STREAM stream;
    stream.put_text(vhcrypt::base64_encode("abc", 3));
    char out[8] = {};
    EXPECT_EQ(stream.read(out, 2), 2);
    EXPECT_EQ(stream.read(out + 2, 5), 1);
    EXPECT_EQ(std::string(out), "abc");
    EXPECT_EQ(stream.read(out, 1), 0);
}

}  // namespace
}  // namespace vhtranslation

namespace vhtranslation {
namespace {

struct WORD {
    std::string text;
    std::string data;
};

std::vector<WORD> words_of(const std::string& text) {
    EMBEDDED_DATA_PARSER parser;
    vhcore::TOKENISER tokeniser{vhcore::STRING(std::string_view(text))};
    std::vector<WORD> out;
    while (tokeniser.next_token(parser))
        if (parser.has_token()) out.push_back({std::string(parser.current_token.view()), bytes(parser.link_data)});
    return out;
}

TEST(EmbeddedDataParser, LinkWordsShareTheirData) {
    const std::vector<WORD> words = words_of("Won by \x01ZA==\x02Real Madrid\x01 today");
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[0].text, "Won");
    EXPECT_EQ(words[0].data, "");
    EXPECT_EQ(words[2].text, "Real");
    EXPECT_EQ(words[2].data, "ZA==");
    EXPECT_EQ(words[3].text, "Madrid");
    EXPECT_EQ(words[3].data, "ZA==");
    EXPECT_EQ(words[4].text, "today");
    EXPECT_EQ(words[4].data, "");

    const std::vector<WORD> glued = words_of("x\x01QQ==\x02y\x01z");
    ASSERT_EQ(glued.size(), 3u);
    EXPECT_EQ(glued[1].text, "y");
    EXPECT_EQ(glued[1].data, "QQ==");
    EXPECT_EQ(glued[2].text, "z");
    EXPECT_EQ(glued[2].data, "");

    const std::vector<WORD> nbsp = words_of("a\xC2\xA0" "b c");
    ASSERT_EQ(nbsp.size(), 2u);
    EXPECT_EQ(nbsp[0].text, "a\xC2\xA0" "b");
}

}  // namespace
}  // namespace vhtranslation
