#include "database/match_shared/position_set.h"

#include "generic/streams/stream_values.h"

namespace vhmatchshared {

bool read_position_set(POSITION_SET& set, uint8_t& flag_byte, vhcore::INPUT_STREAM& stream) {
    uint8_t numbering = 0, form = 0;
    vhcore::read_uint8(stream, numbering);
    vhcore::read_uint8(stream, form);
    if (form < 2) {
        uint64_t low = 0;
        vhcore::read_uint64(stream, low);
        set.words[0] = low;
        set.words[1] = 0;
    } else {
        const bool old_numbering = numbering < 2;
        uint8_t count = 0;
        vhcore::read_uint8(stream, count);
        uint32_t target = 0;
        for (uint32_t w = 0; w < count; ++w) {
            uint32_t word = 0;
            vhcore::read_uint32(stream, word);
            for (int bit = 0; bit < 32 && target <= POSITION_SET_LAST_INDEX; ++bit) {
                // The old numbering had no indexes 59, 73 and 74.
                if (old_numbering && target == 59) target = 60;
                if (old_numbering && target == 73) target = 75;
                set.set(target, (word >> bit) & 1);
                ++target;
            }
        }
    }
    const bool good_before = stream.is_good();
    vhcore::read_uint8(stream, flag_byte);
    return good_before && stream.is_good();
}

bool write_position_set(const POSITION_SET& set, uint8_t flag_byte, vhcore::OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 2);
    vhcore::write_uint8(stream, 2);
    constexpr uint8_t WORDS = 3;
    vhcore::write_uint8(stream, WORDS);
    for (uint32_t w = 0; w < WORDS; ++w) {
        uint32_t word = 0;
        for (uint32_t bit = 0; bit < 32; ++bit) {
            const uint32_t index = w * 32 + bit;
            if (index <= POSITION_SET_LAST_INDEX && set.test(index)) word |= 1u << bit;
        }
        vhcore::write_uint32(stream, word);
    }
    vhcore::write_uint8(stream, flag_byte);
    return stream.is_good();
}

}  // namespace vhmatchshared
