#include "generic/toolkit/colour_typed_traits.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/core/string_builder.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"

namespace vhtoolkit {
namespace {

using vhcore::TYPED_VALUE;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

TEST(ColourTypedTraits, RgbaReadsTheWordWithRedAndBlueExchanged) {
    const TYPED_VALUE colour = COLOUR_TYPED_TRAITS::make_value(0x800000FFu);
    EXPECT_EQ(colour.get_kind(), vhcore::TYPED_KIND_COLOUR);
    EXPECT_EQ(vhcore::RGBA_TYPED_TRAITS::get_rgba(colour),
              vhcore::RGBA_TYPED_TRAITS::get_rgba(vhcore::RGBA_TYPED_TRAITS::make_value(0x80FF0000u)));
    EXPECT_EQ(vhcore::RGBA_TYPED_TRAITS::get_rgba(COLOUR_TYPED_TRAITS::make_value(0x11223344u)), 0x11443322u);
}

TEST(ColourTypedTraits, StreamsAsItsFourBytesAndReadsBackInAnyProcess) {
    // Registered by the module's own initialiser: nothing here made one yet.
    const BYTES bytes = {0x01, 0x04, 0xFF, 0x00, 0x00, 0x80};
    BYTE_INPUT_STREAM in(bytes);
    TYPED_VALUE value;
    EXPECT_EQ(vhcore::read_typed_value(in, value), vhcore::STREAM_STATUS_GOOD);
    EXPECT_EQ(COLOUR_TYPED_TRAITS::get_colour(value), 0x800000FFu);

    BYTE_OUTPUT_STREAM out;
    EXPECT_EQ(vhcore::write_typed_value(out, value), vhcore::STREAM_STATUS_GOOD);
    EXPECT_EQ(out.bytes, bytes);
    EXPECT_TRUE(TYPED_VALUE::equals(value, COLOUR_TYPED_TRAITS::make_value(0x800000FFu)));
    EXPECT_FALSE(TYPED_VALUE::equals(value, COLOUR_TYPED_TRAITS::make_value(0x800000FEu)));
}

TEST(ColourTypedTraits, WritesAColourElement) {
    vhcore::STRING_BUILDER text;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
    vhxml::XML_WRITER_REFERENCE writer = vhxml::XML_WRITER::create(sink);
    EXPECT_TRUE(vhxml::write_typed_value(*writer, COLOUR_TYPED_TRAITS::make_value(0x80030201u),
                                         vhcore::NULL_FOUR_CHAR_CODE));
    writer.reset();
    EXPECT_EQ(std::string(text.view()), "<colour red=\"1\" green=\"2\" blue=\"3\" alpha=\"128\"/>\r\n");
}

}  // namespace
}  // namespace vhtoolkit
