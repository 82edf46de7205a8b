#include <gtest/gtest.h>

#include <string>

#include <cryptopp/base64.h>

#include "generic/streams/base_n.h"

namespace vhcrypt {
namespace {

std::string decode(const char* text) {
    BASE_N_DECODER decoder(new CryptoPP::Base64Decoder);
    decoder.put_string(vhcore::STRING(text));
    decoder.end_message();
    return std::string(reinterpret_cast<const char*>(decoder.data()), decoder.size());
}

TEST(BaseN, Base64EncodesWithPaddingAndNoLineBreaks) {
    EXPECT_STREQ(base64_encode("abc", 3).c_str(), "YWJj");
    EXPECT_STREQ(base64_encode("ab", 2).c_str(), "YWI=");
    EXPECT_TRUE(base64_encode("", 0).is_empty());
    const std::string long_text(200, 'x');
    const vhcore::STRING encoded = base64_encode(long_text.data(), long_text.size());
    EXPECT_EQ(encoded.length(), 268);
    EXPECT_EQ(encoded.find_character('\n', 0), -1);
    EXPECT_EQ(decode(encoded.c_str()), long_text);
}

TEST(BaseN, DecoderSkipsWhiteSpaceAndTheEncoderStartsAfreshPerMessage) {
    EXPECT_EQ(decode("YW\r\nJj IG Rl"), "abc de");
    BASE_N_ENCODER encoder(new CryptoPP::Base64Encoder(nullptr, false));
    encoder.put("a", 1);
    EXPECT_STREQ(encoder.get_string().c_str(), "YQ==");
    encoder.put("abc", 3);
    EXPECT_STREQ(encoder.get_string().c_str(), "YWJj");
}

}  // namespace
}  // namespace vhcrypt
