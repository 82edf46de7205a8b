#pragma once
// Typed values of kind 4: a widget colour word with red in bits 0-7, green
// 8-15, blue 16-23 and alpha 24-31.
#include <cstdint>

#include "generic/object/typed_traits.h"

namespace vhtoolkit {

class COLOUR_TYPED_TRAITS : public vhcore::TYPED_TRAITS,
                            public vhcore::TYPED_VALUE_STREAMER,
                            public vhxml::TYPED_VALUE_WRITER {
public:
    static const COLOUR_TYPED_TRAITS& get_instance();
    static vhcore::TYPED_VALUE make_value(uint32_t colour);
    // The colour word of a colour value, else 0.
    static uint32_t get_colour(const vhcore::TYPED_VALUE& value);

    bool equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const override;

    int32_t write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const override;
    int32_t read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t version) const override;
    int32_t write_xml(const vhcore::TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;

private:
    COLOUR_TYPED_TRAITS();
};

}  // namespace vhtoolkit
