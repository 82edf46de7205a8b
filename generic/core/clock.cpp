#include "generic/core/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace vhcore {
namespace {

constexpr int64_t kDefaultFrequency = 10'000'000;

// Each conversion reads one ready factor, so it costs one multiply or divide
// and one rounding. The factors change only when a test sets a frequency.
struct FACTORS {
    std::atomic<int64_t> frequency{kDefaultFrequency};
    std::atomic<double> per_second{1e7};
    std::atomic<double> per_millisecond{1e4};
    std::atomic<double> per_microsecond{1e1};
    std::atomic<double> per_nanosecond{1e-2};
};

FACTORS& factors() {
    static FACTORS f;
    return f;
}

double load(const std::atomic<double>& v) { return v.load(std::memory_order_relaxed); }

}  // namespace

int64_t get_tick_frequency() { return factors().frequency.load(std::memory_order_relaxed); }

void set_tick_frequency(int64_t ticks_per_second) {
    if (ticks_per_second <= 0) ticks_per_second = kDefaultFrequency;
    FACTORS& f = factors();
    const double hz = static_cast<double>(ticks_per_second);
    f.per_second.store(hz, std::memory_order_relaxed);
    f.per_millisecond.store(hz / 1e3, std::memory_order_relaxed);
    f.per_microsecond.store(hz / 1e6, std::memory_order_relaxed);
    f.per_nanosecond.store(hz / 1e9, std::memory_order_relaxed);
    f.frequency.store(ticks_per_second, std::memory_order_relaxed);
}

int64_t get_tick_count() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t hz = get_tick_frequency();
    const __int128 ns = static_cast<__int128>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    return static_cast<int64_t>(ns * hz / 1'000'000'000);
}

int64_t seconds_to_ticks(double seconds) { return std::llround(seconds * load(factors().per_second)); }
int64_t milliseconds_to_ticks(int64_t milliseconds) {
    return std::llround(static_cast<double>(milliseconds) * load(factors().per_millisecond));
}
double ticks_to_seconds(int64_t ticks) { return static_cast<double>(ticks) / load(factors().per_second); }
int64_t ticks_to_milliseconds(int64_t ticks) {
    return std::llround(static_cast<double>(ticks) / load(factors().per_millisecond));
}
int64_t ticks_to_microseconds(int64_t ticks) {
    return std::llround(static_cast<double>(ticks) / load(factors().per_microsecond));
}
int64_t ticks_to_nanoseconds(int64_t ticks) {
    return std::llround(static_cast<double>(ticks) / load(factors().per_nanosecond));
}

int64_t nanoseconds_to_microseconds(int64_t nanoseconds) { return nanoseconds / 1000; }
double ticks_ratio(int64_t a, int64_t b) { return static_cast<double>(a) / static_cast<double>(b); }
int64_t hours_to_milliseconds(double hours) { return std::llround(hours * 3'600'000.0); }
int64_t seconds_to_milliseconds(int64_t seconds) { return seconds * 1000; }
int64_t round_to_integer(double value) { return std::llround(value); }

}  // namespace vhcore
