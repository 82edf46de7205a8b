#include "generic/object/random_number_generator.h"

#include <chrono>
#include <cstring>

#include "generic/core/uuid.h"
#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr int32_t SHIFT_SIZE = 397;

uint32_t temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace

RANDOM_NUMBER_GENERATOR::RANDOM_NUMBER_GENERATOR() { reseed(draw_device_seed()); }

RANDOM_NUMBER_GENERATOR::RANDOM_NUMBER_GENERATOR(uint32_t seed_value) { reseed(seed_value); }

void RANDOM_NUMBER_GENERATOR::reseed(uint32_t seed_value) {
    seed_ = seed_value;
    seed(seed_value);
}

void RANDOM_NUMBER_GENERATOR::seed(uint32_t s) {
    if (s == 0) s = ZERO_SEED_REPLACEMENT;
    state_[0] = s;
    for (int32_t i = 1; i < STATE_WORDS; ++i) {
        const uint32_t previous = state_[i - 1];
        state_[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    index_ = -1;
    generate_block();
    index_ = STATE_WORDS - 1;
}

void RANDOM_NUMBER_GENERATOR::generate_block() {
    int32_t i = 0;
    for (; i < STATE_WORDS - SHIFT_SIZE; ++i) {
        const uint32_t y = (state_[i] & UPPER_MASK) | (state_[i + 1] & LOWER_MASK);
        state_[i] = state_[i + SHIFT_SIZE] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
    }
    for (; i < STATE_WORDS - 1; ++i) {
        const uint32_t y = (state_[i] & UPPER_MASK) | (state_[i + 1] & LOWER_MASK);
        state_[i] = state_[i + SHIFT_SIZE - STATE_WORDS] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
    }
    const uint32_t y = (state_[STATE_WORDS - 1] & UPPER_MASK) | (state_[0] & LOWER_MASK);
    state_[STATE_WORDS - 1] = state_[SHIFT_SIZE - 1] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

uint32_t RANDOM_NUMBER_GENERATOR::next() {
    const uint32_t word = state_[index_];
    const int32_t old_index = index_--;
    if (old_index <= 0) {
        generate_block();
        index_ = STATE_WORDS - 1;
    }
    return temper(word);
}

uint32_t RANDOM_NUMBER_GENERATOR::peek() const { return temper(state_[index_]); }

bool RANDOM_NUMBER_GENERATOR::save(OUTPUT_STREAM& stream) const {
    if (write_uint32(stream, seed_) != STREAM_STATUS_GOOD) return false;
    if (write_int32(stream, index_) != STREAM_STATUS_GOOD) return false;
    stream.write(state_, sizeof state_);
    return stream.status == STREAM_STATUS_GOOD;
}

bool RANDOM_NUMBER_GENERATOR::load(INPUT_STREAM& stream) {
    uint32_t seed_value = 0;
    int32_t index = 0;
    uint32_t state[STATE_WORDS];
    if (read_uint32(stream, seed_value) != STREAM_STATUS_GOOD) return false;
    if (read_int32(stream, index) != STREAM_STATUS_GOOD) return false;
    if (stream.read(state, sizeof state) != static_cast<int64_t>(sizeof state) ||
        stream.status != STREAM_STATUS_GOOD) {
        return false;
    }
    // Drawing indexes the state with it: a damaged one must not get in.
    if (index < 0 || index >= STATE_WORDS) return false;
    seed_ = seed_value;
    index_ = index;
    std::memcpy(state_, state, sizeof state);
    return true;
}

uint32_t RANDOM_NUMBER_GENERATOR::draw_device_seed() {
    uint32_t value = 0;
    if (fill_system_random(reinterpret_cast<uint8_t*>(&value), sizeof value)) return value;
    // No random source: still differ from run to run.
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

RANDOM_NUMBER_GENERATOR& thread_random_number_generator() {
    thread_local RANDOM_NUMBER_GENERATOR generator;
    return generator;
}

}  // namespace vhcore
