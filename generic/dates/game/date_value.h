#pragma once
// The game date inside typed values (kind 32, the packed word), typed
// streams (the kind byte, then the packed word in four little-endian bytes)
// and XML (an empty "date" element with "day", "month", "year" and "time").
#include <cstdint>

#include "generic/dates/game/game_date.h"
#include "generic/object/typed_value.h"
#include "generic/xml/record_parser.h"

namespace cvdate {

class VH_DATE_TYPED_TRAITS final : public vhcore::TYPED_TRAITS,
                                   public vhcore::TYPED_VALUE_STREAMER,
                                   public vhxml::TYPED_VALUE_WRITER {
public:
    static vhcore::TYPED_VALUE to_typed_value(const VH_DATE& date);
    // The unset date (1 January 1900) gives 0.
    vhcore::DATE_TIME to_date_time(const vhcore::TYPED_VALUE& value) const override;
    std::optional<vhcore::DATE_TIME> try_to_date_time(const vhcore::TYPED_VALUE& value) const override;
    // Packed words equal: two dates differing only in their slot differ.
    bool equals_same(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) const override;

    int32_t write_value(const vhcore::TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const override;
    int32_t read_value(vhcore::TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t version) const override;
    int32_t write_xml(const vhcore::TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;

private:
    friend const VH_DATE_TYPED_TRAITS& get_date_typed_traits();
    VH_DATE_TYPED_TRAITS();
};

// The one instance, made on first use (and by a static initialiser, so a
// stream or XML file holding a date reads back in any program linking this).
const VH_DATE_TYPED_TRAITS& get_date_typed_traits();

// The context of a "date" element: reads day, month, year and the optional
// time; without all three of day, month and year the date is 1 January 1900.
class RECORD_PARSER_VH_DATE_CONTEXT final : public vhxml::RECORD_PARSER_CONTEXT {
public:
    RECORD_PARSER_VH_DATE_CONTEXT(const vhcore::STRING& source_name, const vhcore::STRING& element_name,
                                  const vhxml::ATTRIBUTES& attributes, vhcore::GLOBAL_STRING_CACHE* cache);
    void end_element(vhxml::RECORD_PARSER_CONTEXT& parent) override;

    VH_DATE date;
};

// "date": the element name of a date.
const vhcore::STRING& date_element_name();

}  // namespace cvdate
