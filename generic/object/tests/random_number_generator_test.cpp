#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "generic/object/random_number_generator.h"
#include "byte_streams.h"

namespace vhcore {
namespace {

using testing::BYTE_INPUT_STREAM;
using testing::BYTE_OUTPUT_STREAM;

TEST(RandomNumberGenerator, HandsOutEachReferenceBlockLastWordFirst) {
    for (uint32_t seed : {12345u, 1u, 0xDEADBEEFu}) {
        std::mt19937 reference(seed);
        std::vector<uint32_t> blocks(3 * 624);
        for (auto& word : blocks) word = static_cast<uint32_t>(reference());

        RANDOM_NUMBER_GENERATOR generator(seed);
        for (int block = 0; block < 3; ++block) {
            for (int k = 0; k < 624; ++k) {
                ASSERT_EQ(generator.next(), blocks[block * 624 + 623 - k]) << "seed " << seed << " output " << k;
            }
        }
    }
    RANDOM_NUMBER_GENERATOR generator(12345);
    EXPECT_EQ(generator.next(), 2940097750u);
    EXPECT_EQ(generator.next(), 2929929201u);
    for (int i = 2; i < 623; ++i) generator.next();
    EXPECT_EQ(generator.next(), 3992670690u);  // 624th: the block's first word
    EXPECT_EQ(generator.next(), 3139197943u);  // 625th: the next block's last word
}

TEST(RandomNumberGenerator, SeedZeroDrawsAsTwelveThreeFourFiveButKeepsItsSeed) {
    RANDOM_NUMBER_GENERATOR zero(0), other(12345);
    EXPECT_EQ(zero.get_seed(), 0u);
    EXPECT_EQ(other.get_seed(), 12345u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(zero.next(), other.next());

    zero.reseed(7);
    RANDOM_NUMBER_GENERATOR seven(7);
    EXPECT_EQ(zero.get_seed(), 7u);
    EXPECT_EQ(zero.next(), seven.next());
}

TEST(RandomNumberGenerator, PeekShowsTheNextDrawAcrossBlockEnds) {
    RANDOM_NUMBER_GENERATOR generator(99);
    for (int i = 0; i < 1300; ++i) {
        const uint32_t peeked = generator.peek();
        ASSERT_EQ(generator.next(), peeked);
    }
}

TEST(RandomNumberGenerator, SavedStateRepeatsTheDraws) {
    RANDOM_NUMBER_GENERATOR generator(4242);
    for (int i = 0; i < 500; ++i) generator.next();
    BYTE_OUTPUT_STREAM saved;
    ASSERT_TRUE(generator.save(saved));
    ASSERT_EQ(saved.bytes.size(), 2504u);
    EXPECT_EQ(saved.bytes[0] | saved.bytes[1] << 8 | saved.bytes[2] << 16 | saved.bytes[3] << 24, 4242);
    EXPECT_EQ(saved.bytes[4], 623 - 500);

    std::vector<uint32_t> first(1000);
    for (auto& v : first) v = generator.next();
    BYTE_INPUT_STREAM in(saved.bytes);
    ASSERT_TRUE(generator.load(in));
    for (uint32_t v : first) ASSERT_EQ(generator.next(), v);

    RANDOM_NUMBER_GENERATOR fresh(1);
    BYTE_INPUT_STREAM again(saved.bytes);
    ASSERT_TRUE(fresh.load(again));
    EXPECT_EQ(fresh.get_seed(), 4242u);
    EXPECT_EQ(fresh.next(), first[0]);
}

TEST(RandomNumberGenerator, LoadRefusesABadIndexOrShortStateAndKeepsItsOwn) {
    RANDOM_NUMBER_GENERATOR source(5);
    BYTE_OUTPUT_STREAM saved;
    ASSERT_TRUE(source.save(saved));

    std::vector<std::vector<uint8_t>> bad;
    for (int32_t index : {-1, 624, 0x7FFFFFFF}) {
        bad.push_back(saved.bytes);
        std::memcpy(bad.back().data() + 4, &index, 4);
    }
    bad.emplace_back(saved.bytes.begin(), saved.bytes.end() - 1);
    bad.emplace_back(saved.bytes.begin(), saved.bytes.begin() + 6);

    RANDOM_NUMBER_GENERATOR generator(77);
    RANDOM_NUMBER_GENERATOR twin(77);
    for (const auto& bytes : bad) {
        BYTE_INPUT_STREAM in(bytes);
        EXPECT_FALSE(generator.load(in));
    }
    EXPECT_EQ(generator.get_seed(), 77u);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(generator.next(), twin.next());
}

TEST(RandomNumberGenerator, DrawsBelowAndPerThreadGenerators) {
    RANDOM_NUMBER_GENERATOR generator(3);
    RANDOM_NUMBER_GENERATOR twin(3);
    for (int i = 0; i < 200; ++i) {
        const uint64_t raw = twin.next();
        ASSERT_EQ(generator.next_below(10), static_cast<uint32_t>((raw * 10) >> 32));
    }
    EXPECT_EQ(generator.next_below(0), 0u);

    RANDOM_NUMBER_GENERATOR* mine = &thread_random_number_generator();
    EXPECT_EQ(mine, &thread_random_number_generator());
    RANDOM_NUMBER_GENERATOR* theirs = nullptr;
    uint32_t their_seed = 0;
    std::thread([&] {
        theirs = &thread_random_number_generator();
        their_seed = theirs->get_seed();
    }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_NE(mine->get_seed(), their_seed);  // independent device seeds (1 in 2^32 to collide)
}

}  // namespace
}  // namespace vhcore
