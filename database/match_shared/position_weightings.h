#pragma once
// How much each player attribute counts in each pitch position: one record
// of 69 weights per position index (0-14, a numbering of its own). Weights
// come from the change-file command "WEIGHTING" (by names) and from the
// binary table the database loads (whole records).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "generic/core/string.h"
#include "generic/streams/stream.h"

namespace vhmatchshared {

inline constexpr size_t ATTRIBUTE_WEIGHT_COUNT = 69;
using ATTRIBUTE_WEIGHTS = std::array<uint8_t, ATTRIBUTE_WEIGHT_COUNT>;

class POSITION_WEIGHTINGS {
public:
    // The record of a position index; none when it has none.
    const ATTRIBUTE_WEIGHTS* get(size_t position) const {
        return position < records_.size() ? records_[position].get() : nullptr;
    }
    size_t size() const { return records_.size(); }
    void clear() { records_.clear(); }

    // Stores the weight, making a zeroed record (and null slots before it)
    // when needed; answers the record.
    ATTRIBUTE_WEIGHTS& set_position_weight(size_t position, uint8_t attribute, uint8_t weight);
    // By the command's words: true when both names are known (or the
    // position is "SW", which stores nothing); false and nothing stored
    // otherwise.
    bool set_position_attribute_weight(const vhcore::STRING& position, const vhcore::STRING& attribute,
                                       uint8_t weight);

    // A version byte, a count N, then per position index below N a presence
    // byte and, when present, a record version byte and the 69 weights. A
    // present record replaces the stored one; records read before a failure
    // stay. True while the stream is good.
    bool read_position_weightings(vhcore::INPUT_STREAM& stream);
    bool write_position_weightings(vhcore::OUTPUT_STREAM& stream) const;

private:
    std::vector<std::unique_ptr<ATTRIBUTE_WEIGHTS>> records_;
};

// The attribute number of a "WEIGHTING" attribute name; -1 when unknown.
int32_t find_weighting_attribute(const vhcore::STRING& name);

// The program's table.
POSITION_WEIGHTINGS& position_weightings();

}  // namespace vhmatchshared
