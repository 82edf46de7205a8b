#pragma once
// Monotonic time as signed 64-bit counter ticks, and the conversions between
// ticks and seconds, milliseconds, microseconds and nanoseconds. The counter
// runs at 10 MHz unless a test sets another frequency.
#include <cstdint>

namespace vhcore {

int64_t get_tick_count();

int64_t seconds_to_ticks(double seconds);
int64_t milliseconds_to_ticks(int64_t milliseconds);
double ticks_to_seconds(int64_t ticks);
int64_t ticks_to_milliseconds(int64_t ticks);
int64_t ticks_to_microseconds(int64_t ticks);
int64_t ticks_to_nanoseconds(int64_t ticks);

int64_t nanoseconds_to_microseconds(int64_t nanoseconds);
double ticks_ratio(int64_t a, int64_t b);
int64_t hours_to_milliseconds(double hours);
int64_t seconds_to_milliseconds(int64_t seconds);
int64_t round_to_integer(double value);

// Ticks per second of get_tick_count and of every conversion.
int64_t get_tick_frequency();
// For tests: makes the counter run at `ticks_per_second` (0 restores 10 MHz).
void set_tick_frequency(int64_t ticks_per_second);

}  // namespace vhcore
