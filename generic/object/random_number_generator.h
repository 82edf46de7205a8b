#pragma once
// The pseudo-random generator of the program's own logic (draws, schedules,
// test runs): 32-bit Mersenne Twister MT19937 with three twists of its own:
// seed 0 means 12345, the first block is generated at seeding, and each block
// of 624 outputs is handed out from its last word to its first. Its whole
// state saves to a stream so that a run can be repeated exactly.
//
// Not synchronised: every thread has its own (thread_random_number_generator);
// other instances belong to objects that use them from one thread at a time.
#include <cstdint>

namespace vhcore {

class INPUT_STREAM;
class OUTPUT_STREAM;

class RANDOM_NUMBER_GENERATOR {
public:
    static constexpr int32_t STATE_WORDS = 624;
    static constexpr uint32_t ZERO_SEED_REPLACEMENT = 12345;
    // seed, index, state words.
    static constexpr int32_t SAVED_SIZE = 4 + 4 + STATE_WORDS * 4;

    // Seeded from the system's random source.
    RANDOM_NUMBER_GENERATOR();
    explicit RANDOM_NUMBER_GENERATOR(uint32_t seed);

    // Restarts the sequence; the stored seed is kept as given (0 stays 0).
    void reseed(uint32_t seed);
    uint32_t next();
    // What next() would answer now, without advancing.
    uint32_t peek() const;
    // A number below n: the high half of next() x n (0 for n = 0).
    uint32_t next_below(uint32_t n) { return static_cast<uint32_t>((uint64_t{next()} * n) >> 32); }

    // The 2,504-byte saved form (seed, index, state words, little-endian).
    // True when the stream reports no error.
    bool save(OUTPUT_STREAM& stream) const;
    // Takes a saved form back so that the sequence continues where it stopped.
    // False, with the generator unchanged, when the stream ends early or the
    // index lies outside 0..623.
    bool load(INPUT_STREAM& stream);

    uint32_t get_seed() const { return seed_; }
    int32_t get_index() const { return index_; }

    // A seed from the system's random source (clock-mixed when there is none).
    static uint32_t draw_device_seed();

private:
    void seed(uint32_t seed);
    void generate_block();

    uint32_t seed_ = 0;
    uint32_t state_[STATE_WORDS];
    int32_t index_ = -1;
};

// The calling thread's own generator, seeded from the system's random source
// when the thread first uses it.
RANDOM_NUMBER_GENERATOR& thread_random_number_generator();

}  // namespace vhcore
