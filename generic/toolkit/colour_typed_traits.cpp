#include "generic/toolkit/colour_typed_traits.h"

#include "generic/object/xml_writer.h"
#include "generic/streams/stream_values.h"

namespace vhtoolkit {

COLOUR_TYPED_TRAITS::COLOUR_TYPED_TRAITS()
    : vhcore::TYPED_TRAITS(vhcore::TYPED_KIND_COLOUR),
      vhcore::TYPED_VALUE_STREAMER(vhcore::TYPED_KIND_COLOUR),
      vhxml::TYPED_VALUE_WRITER(vhcore::TYPED_KIND_COLOUR) {}

const COLOUR_TYPED_TRAITS& COLOUR_TYPED_TRAITS::get_instance() {
    static const COLOUR_TYPED_TRAITS instance;
    return instance;
}

vhcore::TYPED_VALUE COLOUR_TYPED_TRAITS::make_value(uint32_t colour) {
    vhcore::TYPED_VALUE value;
    value.traits = &get_instance();
    value.payload = colour;
    return value;
}

uint32_t COLOUR_TYPED_TRAITS::get_colour(const vhcore::TYPED_VALUE& value) {
    return value.traits == &get_instance() ? static_cast<uint32_t>(value.payload) : 0;
}

bool COLOUR_TYPED_TRAITS::equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const {
    return static_cast<uint32_t>(a.payload) == static_cast<uint32_t>(b.payload);
}

int32_t COLOUR_TYPED_TRAITS::write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const {
    return vhcore::write_uint32(stream, static_cast<uint32_t>(value.payload));
}

int32_t COLOUR_TYPED_TRAITS::read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t) const {
    uint32_t colour = 0;
    vhcore::read_uint32(stream, colour);
    value = make_value(colour);
    return stream.status;
}

int32_t COLOUR_TYPED_TRAITS::write_xml(const vhcore::TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                       const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    using vhcore::STRING;
    const uint32_t word = static_cast<uint32_t>(value.payload);
    vhxml::XML_ATTRIBUTE_LIST all = attributes;
    vhxml::set_attribute_value(all, STRING("red"), STRING::from_uint32(word & 0xFF));
    vhxml::set_attribute_value(all, STRING("green"), STRING::from_uint32((word >> 8) & 0xFF));
    vhxml::set_attribute_value(all, STRING("blue"), STRING::from_uint32((word >> 16) & 0xFF));
    vhxml::set_attribute_value(all, STRING("alpha"), STRING::from_uint32(word >> 24));
    return writer.write_element(STRING("colour"), all);
}

namespace {

// Registered before main: saved colours must read back in any process.
[[maybe_unused]] const bool g_colour_registered = (COLOUR_TYPED_TRAITS::get_instance(), true);

}  // namespace

}  // namespace vhtoolkit
