#include "generic/dates/game/date_value.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/core/string_builder.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/tests/test_streams.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/record_xml_writer.h"

namespace cvdate {
namespace {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::TYPED_VALUE;

VH_DATE make(int day, int month, int year, int16_t time = 0) {
    VH_DATE date;
    date.set_with_time(time, static_cast<int16_t>(day), static_cast<uint8_t>(month), static_cast<uint16_t>(year), 0);
    return date;
}

std::string to_xml(const RECORD& record) {
    vhcore::STRING_BUILDER text;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
    EXPECT_TRUE(vhxml::write_record_to_text(record, sink));
    sink.reset();
    return std::string(text.view());
}

RECORD parse_xml(const std::string& text) {
    vhxml::RECORD_PARSER parser;
    EXPECT_TRUE(parser.parse(text.data(), static_cast<int32_t>(text.size()), true)) << text;
    RECORD result;
    parser.take_result(result);
    return result;
}

TEST(DateValueTest, TypedValuesHoldThePackedWord) {
    const VH_DATE date = make(30, 6, 2023, 1945);
    const TYPED_VALUE value = VH_DATE_TYPED_TRAITS::to_typed_value(date);
    EXPECT_EQ(value.get_kind(), vhcore::TYPED_KIND_GAME_DATE);
    EXPECT_EQ(static_cast<uint32_t>(value.payload), date.pack());
    EXPECT_EQ(VH_DATE::from_typed_value(value).pack(), date.pack());

    // Only the slot differs: not equal as values.
    EXPECT_FALSE(TYPED_VALUE::equals(value, VH_DATE_TYPED_TRAITS::to_typed_value(make(30, 6, 2023, 2000))));
    EXPECT_TRUE(TYPED_VALUE::equals(value, VH_DATE_TYPED_TRAITS::to_typed_value(make(30, 6, 2023, 1945))));
    EXPECT_FALSE(TYPED_VALUE::equals(value, TYPED_VALUE(static_cast<unsigned>(date.pack()))));

    EXPECT_TRUE(VH_DATE::from_typed_value(TYPED_VALUE(17)).is_unset());
    EXPECT_EQ(value.get_int(), 0);
    EXPECT_TRUE(value.get_string().is_empty());

    // Date-time values convert both ways; the unset date is 0.
    EXPECT_EQ(value.get_date_time(), timestamp_from_date(date));
    EXPECT_EQ(VH_DATE_TYPED_TRAITS::to_typed_value(VH_DATE()).get_date_time(), 0);
    EXPECT_EQ(VH_DATE::from_typed_value(TYPED_VALUE::make_date_time(timestamp_from_date(date))).pack(), date.pack());
}

TEST(DateValueTest, TypedStreamsCarryTheKindAndFourBytes) {
    const VH_DATE date = VH_DATE::from_parts(300, 2031, 127);
    vhcore::testing::BYTES_OUTPUT_STREAM out;
    ASSERT_EQ(vhcore::write_typed_value(out, VH_DATE_TYPED_TRAITS::to_typed_value(date)), 0);
    ASSERT_EQ(out.data.size(), 6u);
    EXPECT_EQ(out.data[1], vhcore::TYPED_KIND_GAME_DATE);
    const uint32_t word = out.data[2] | (out.data[3] << 8) | (out.data[4] << 16) | (static_cast<uint32_t>(out.data[5]) << 24);
    EXPECT_EQ(word, date.pack());

    vhcore::testing::BYTES_INPUT_STREAM in(out.data);
    TYPED_VALUE back;
    ASSERT_EQ(vhcore::read_typed_value(in, back), 0);
    EXPECT_EQ(VH_DATE::from_typed_value(back).pack(), date.pack());

    vhcore::testing::BYTES_INPUT_STREAM cut(std::vector<uint8_t>(out.data.begin(), out.data.begin() + 4));
    TYPED_VALUE partial;
    EXPECT_NE(vhcore::read_typed_value(cut, partial), 0);
}

TEST(DateValueTest, XmlElementRoundTrips) {
    RECORD record;
    record.add_moved(make_four_char_code("kick"), VH_DATE_TYPED_TRAITS::to_typed_value(make(30, 6, 2023, 1945)));
    record.add_moved(make_four_char_code("born"), VH_DATE_TYPED_TRAITS::to_typed_value(VH_DATE()));
    const std::string xml = to_xml(record);
    EXPECT_NE(xml.find("<date id=\"kick\" day=\"30\" month=\"6\" year=\"2023\" time=\"1945\"/>"), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("day=\"1\" month=\"1\" year=\"1900\" time=\"0\""), std::string::npos) << xml;

    const RECORD back = parse_xml(xml);
    EXPECT_EQ(VH_DATE::from_typed_value(back.get(make_four_char_code("kick"))).pack(), make(30, 6, 2023, 1945).pack());
    EXPECT_EQ(back.get(make_four_char_code("born")).get_kind(), vhcore::TYPED_KIND_GAME_DATE);
    EXPECT_TRUE(VH_DATE::from_typed_value(back.get(make_four_char_code("born"))).is_unset());
}

TEST(DateValueTest, XmlReaderNeedsDayMonthAndYear) {
    struct Case {
        const char* element;
        uint32_t packed;
    };
    const Case cases[] = {
        {R"(<date id="d" day="5" month="3" year="2024" time="1930"/>)", make(5, 3, 2024, 1930).pack()},
        {R"(<date id="d" day="5" month="3" year="2024"/>)", make(5, 3, 2024).pack()},
        {R"(<date id="d" day="31" month="2" year="2024"/>)", make(29, 2, 2024).pack()},  // set clamps
        {R"(<date id="d" month="3" year="2024" time="1930"/>)", VH_DATE().pack()},
        {R"(<date id="d" day="5" year="2024"/>)", VH_DATE().pack()},
        {R"(<date id="d" day="5" month="3"/>)", VH_DATE().pack()},
        {R"(<date id="d" day="5" month="3" year="2024"><integer id="x" value="1"/>text</date>)",
         make(5, 3, 2024).pack()},
    };
    for (const Case& c : cases) {
        const RECORD record = parse_xml(std::string("<record>") + c.element + "</record>");
        const TYPED_VALUE& value = record.get(make_four_char_code("d   "));
        EXPECT_EQ(value.get_kind(), vhcore::TYPED_KIND_GAME_DATE) << c.element;
        EXPECT_EQ(VH_DATE::from_typed_value(value).pack(), c.packed) << c.element;
    }
}

}  // namespace
}  // namespace cvdate
