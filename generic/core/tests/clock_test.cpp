#include "generic/core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace vhcore;

namespace {

struct FrequencyScope {
    explicit FrequencyScope(int64_t hz) { set_tick_frequency(hz); }
    ~FrequencyScope() { set_tick_frequency(0); }
};

}  // namespace

TEST(Clock, ConversionsAt10MHzRoundHalvesAwayFromZero) {
    ASSERT_EQ(get_tick_frequency(), 10'000'000);
    EXPECT_EQ(seconds_to_ticks(0.5), 5'000'000);
    EXPECT_EQ(milliseconds_to_ticks(3), 30'000);
    EXPECT_EQ(ticks_to_milliseconds(15'000), 2);
    EXPECT_EQ(ticks_to_milliseconds(-15'000), -2);
    EXPECT_EQ(ticks_to_microseconds(25), 3);
    EXPECT_EQ(ticks_to_microseconds(-25), -3);
    EXPECT_EQ(ticks_to_nanoseconds(3), 300);
    EXPECT_DOUBLE_EQ(ticks_to_seconds(15'000'000), 1.5);
    EXPECT_DOUBLE_EQ(ticks_to_seconds(1), 1e-7);  // not rounded
}

TEST(Clock, PlainArithmetic) {
    EXPECT_EQ(nanoseconds_to_microseconds(-1'999), -1);
    EXPECT_EQ(nanoseconds_to_microseconds(1'999), 1);
    EXPECT_EQ(hours_to_milliseconds(1.5), 5'400'000);
    EXPECT_EQ(seconds_to_milliseconds(-7), -7'000);
    EXPECT_EQ(round_to_integer(2.5), 3);
    EXPECT_EQ(round_to_integer(-2.5), -3);
    EXPECT_DOUBLE_EQ(ticks_ratio(1, 4), 0.25);
    EXPECT_TRUE(std::isinf(ticks_ratio(1, 0)));
}

TEST(Clock, ConversionsFollowAnInjectedFrequency) {
    FrequencyScope scope(3'579'545);
    EXPECT_EQ(seconds_to_ticks(2.0), 7'159'090);
    EXPECT_EQ(milliseconds_to_ticks(1'000), 3'579'545);
    EXPECT_EQ(ticks_to_milliseconds(3'579'545), 1'000);
    EXPECT_EQ(ticks_to_microseconds(3'579'545), 1'000'000);
    EXPECT_EQ(ticks_to_nanoseconds(3'579'545), 1'000'000'000);
    EXPECT_DOUBLE_EQ(ticks_to_seconds(715'909), 0.2);
}

TEST(Clock, TickCountIsMonotonicAndRunsAtTheFrequency) {
    for (int64_t hz : {int64_t{0}, int64_t{1'000}}) {
        FrequencyScope scope(hz);
        const int64_t t0 = get_tick_count();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int64_t t1 = get_tick_count();
        EXPECT_GE(ticks_to_milliseconds(t1 - t0), 20) << hz;
        EXPECT_GE(get_tick_count(), t1);
    }
}
