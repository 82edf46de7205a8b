#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "generic/streams/enciphered_stream.h"
#include "test_streams.h"

namespace vhcrypt {
namespace {

using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::OUTPUT_STREAM_REFERENCE;
using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;
using vhcore::testing::iota_bytes;
using BYTES = std::vector<uint8_t>;

BYTES hex(const char* text) {
    BYTES out;
    for (size_t i = 0; text[i] && text[i + 1]; i += 2) {
        auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out.push_back(static_cast<uint8_t>(digit(text[i]) * 16 + digit(text[i + 1])));
    }
    return out;
}

// AES-128 CTR, first two blocks of the NIST SP 800-38A example.
KEY_RECORD nist_record() {
    KEY_RECORD record;
    std::memcpy(record.key, hex("2b7e151628aed2a6abf7158809cf4f3c").data(), 16);
    std::memcpy(record.counter, hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff").data(), 16);
    return record;
}
const BYTES kPlain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const BYTES kCipher = hex("874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff");

BYTES header_of(const KEY_RECORD& record) {
    BYTES out = {16, 0, 0, 0, 16, 0, 0, 0};
    out.insert(out.end(), record.key, record.key + 16);
    out.insert(out.end(), record.counter, record.counter + 16);
    return out;
}

// The enciphered bytes of `plain` under a fresh stream, written in the given pieces.
BYTES encipher_in_pieces(const KEY_RECORD& record, const BYTES& plain, const std::vector<size_t>& pieces) {
    auto* below = new BYTES_OUTPUT_STREAM;
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        OUTPUT_STREAM_REFERENCE out(new ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>(keep, record));
        size_t at = 0;
        for (size_t n : pieces) {
            EXPECT_EQ(out->write(plain.data() + at, static_cast<int64_t>(n)), static_cast<int64_t>(n));
            at += n;
        }
        EXPECT_EQ(at, plain.size());
        EXPECT_EQ(out->status, 0);
    }
    return below->data;
}

TEST(EncipheredStream, MatchesTheNistCounterModeVectorHoweverTheWritesAreSplit) {
    const std::vector<std::vector<size_t>> splits = {{32}, {5, 11, 16}, {1, 30, 1}, {17, 15}};
    for (const auto& pieces : splits) {
        EXPECT_EQ(encipher_in_pieces(nist_record(), kPlain, pieces), kCipher) << "first piece " << pieces[0];
    }
}

TEST(EncipheredStream, DeciphersAKnownHeaderAndContent) {
    BYTES file = header_of(nist_record());
    file.insert(file.end(), kCipher.begin(), kCipher.end());
    INPUT_STREAM_REFERENCE in = create_decryption_stream(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(file)));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->get_size(), 32);
    EXPECT_EQ(in->get_position(), 0);
    BYTES plain(32);
    // The 17th byte needs the counter block plus one.
    EXPECT_EQ(in->read(plain.data(), 7), 7);
    EXPECT_EQ(in->read(plain.data() + 7, 25), 25);
    EXPECT_EQ(plain, kPlain);
    EXPECT_EQ(in->status, 0);
    EXPECT_EQ(in->read(plain.data(), 1), 0);
    EXPECT_EQ(in->status, vhcore::STREAM_STATUS_SHORT_READ);
}

TEST(EncipheredStream, RoundTripsWithAFreshRandomKeyPerStream) {
    const BYTES content = iota_bytes(1000, 3);
    BYTES files[2];
    for (BYTES& file : files) {
        auto* below = new BYTES_OUTPUT_STREAM;
        OUTPUT_STREAM_REFERENCE keep(below);
        {
            OUTPUT_STREAM_REFERENCE out = create_encryption_stream(keep);
            ASSERT_TRUE(out);
            EXPECT_EQ(below->data.size(), 40u);
            EXPECT_EQ(out->get_position(), 0);
            EXPECT_EQ(out->write(content.data(), 1000), 1000);
            EXPECT_EQ(out->get_size(), 1000);
        }
        file = below->data;
        ASSERT_EQ(file.size(), 1040u);
        EXPECT_EQ(BYTES(file.begin(), file.begin() + 8), BYTES({16, 0, 0, 0, 16, 0, 0, 0}));
        EXPECT_NE(BYTES(file.begin() + 40, file.end()), content);
    }
    EXPECT_NE(BYTES(files[0].begin() + 8, files[0].begin() + 40), BYTES(files[1].begin() + 8, files[1].begin() + 40));

    INPUT_STREAM_REFERENCE in = create_decryption_stream(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(files[0])));
    ASSERT_TRUE(in);
    BYTES back(1000);
    int64_t got = 0;
    for (int64_t piece : {1, 15, 16, 333, 635}) got += in->read(back.data() + got, piece);
    EXPECT_EQ(got, 1000);
    EXPECT_EQ(back, content);
}

TEST(EncipheredStream, EmptyContentIsTheHeaderAlone) {
    auto* below = new BYTES_OUTPUT_STREAM;
    OUTPUT_STREAM_REFERENCE keep(below);
    create_encryption_stream(keep).reset();
    EXPECT_EQ(below->data.size(), 40u);
    INPUT_STREAM_REFERENCE in = create_decryption_stream(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(below->data)));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->get_size(), 0);
}

TEST(EncipheredStream, RandomKeyRecordLeavesTheUnusedKeyBytesZero) {
    KEY_RECORD a, b;
    std::memset(a.key, 0xAA, sizeof a.key);
    ASSERT_TRUE(make_random_key_record(a));
    ASSERT_TRUE(make_random_key_record(b));
    EXPECT_EQ(BYTES(a.key + 16, a.key + 32), BYTES(16, 0));
    EXPECT_NE(BYTES(a.key, a.key + 16), BYTES(b.key, b.key + 16));
    EXPECT_NE(BYTES(a.counter, a.counter + 16), BYTES(b.counter, b.counter + 16));
}

TEST(EncipheredStream, RefusesAHeaderOfAnotherFormatOrCutShort) {
    BYTES good = header_of(nist_record());
    good.insert(good.end(), kCipher.begin(), kCipher.end());

    BYTES other_lengths = good;
    other_lengths[0] = 32;  // a tampered key length
    BYTES counter_length = good;
    counter_length[4] = 8;
    const BYTES short_header(good.begin(), good.begin() + 20);
    const BYTES lengths_only(good.begin(), good.begin() + 6);
    for (const BYTES* file : std::initializer_list<const BYTES*>{&other_lengths, &counter_length, &short_header, &lengths_only}) {
        EXPECT_FALSE(create_decryption_stream(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(*file))));
    }
    EXPECT_FALSE(create_decryption_stream(INPUT_STREAM_REFERENCE()));
    EXPECT_FALSE(create_encryption_stream(OUTPUT_STREAM_REFERENCE()));
}

TEST(EncipheredStream, SeekMovesTheKeyStreamWithThePosition) {
    // Rewriting bytes 16-31 after a seek gives the file a single pass would.
    BYTES expected_plain = iota_bytes(48);
    const BYTES patch = iota_bytes(16, 200);
    std::memcpy(expected_plain.data() + 16, patch.data(), 16);

    auto* below = new BYTES_OUTPUT_STREAM;
    OUTPUT_STREAM_REFERENCE keep(below);
    {
        const BYTES first = iota_bytes(48);
        OUTPUT_STREAM_REFERENCE out(new ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>(keep, nist_record()));
        out->write(first.data(), 48);
        EXPECT_EQ(out->seek(16), 0);
        EXPECT_EQ(out->get_position(), 16);
        out->write(patch.data(), 16);
        EXPECT_EQ(out->seek(-1), 1);
    }
    EXPECT_EQ(below->data, encipher_in_pieces(nist_record(), expected_plain, {48}));

    BYTES file = header_of(nist_record());
    file.insert(file.end(), below->data.begin(), below->data.end());
    INPUT_STREAM_REFERENCE in = create_decryption_stream(INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(file)));
    ASSERT_TRUE(in);
    BYTES part(13);
    EXPECT_EQ(in->seek(35), 0);
    EXPECT_EQ(in->get_position(), 35);
    EXPECT_EQ(in->read(part.data(), 13), 13);
    EXPECT_EQ(part, BYTES(expected_plain.begin() + 35, expected_plain.end()));
    EXPECT_EQ(in->seek(3), 0);
    EXPECT_EQ(in->read(part.data(), 13), 13);
    EXPECT_EQ(part, BYTES(expected_plain.begin() + 3, expected_plain.begin() + 16));
    EXPECT_EQ(in->seek(49), 1);  // past the end: refused below, key stream untouched
    EXPECT_EQ(in->seek(16), 0);
    EXPECT_EQ(in->read(part.data(), 13), 13);
    EXPECT_EQ(part, BYTES(patch.begin(), patch.begin() + 13));
}

TEST(EncipheredStream, AFailedWriteBelowIsReportedAndAnswersZero) {
    auto* below = new BYTES_OUTPUT_STREAM;
    below->accept_per_call = 3;
    OUTPUT_STREAM_REFERENCE keep(below);
    OUTPUT_STREAM_REFERENCE out(new ENCRYPTION_STREAM_IMPLEMENTATION<AES_128>(keep, nist_record()));
    EXPECT_EQ(out->write(kPlain.data(), 10), 0);
    EXPECT_EQ(out->status, vhcore::STREAM_STATUS_SHORT_WRITE);
}

}  // namespace
}  // namespace vhcrypt
