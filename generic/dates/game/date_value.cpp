#include "generic/dates/game/date_value.h"

#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/stream_values.h"
#include "generic/xml/record_parser_context.h"

namespace cvdate {

using vhcore::TYPED_VALUE;

namespace {

constexpr vhcore::FOUR_CHAR_CODE kYearCode = vhcore::make_four_char_code("year");
constexpr vhcore::FOUR_CHAR_CODE kDayCode = vhcore::make_four_char_code("day ");
constexpr vhcore::FOUR_CHAR_CODE kTimeCode = vhcore::make_four_char_code("time");

// The code of the attribute "month": five characters, so the name hash its
// symbol is given on first use.
vhcore::FOUR_CHAR_CODE month_code() {
    static const vhcore::FOUR_CHAR_CODE code = vhxml::text_to_property_code(vhcore::STRING("month"));
    return code;
}

vhxml::RECORD_PARSER_CONTEXT* make_date_context(const vhcore::STRING& source_name,
                                                const vhcore::STRING& element_name,
                                                const vhxml::ATTRIBUTES& attributes,
                                                vhcore::GLOBAL_STRING_CACHE* cache) {
    return new RECORD_PARSER_VH_DATE_CONTEXT(source_name, element_name, attributes, cache);
}

// The setting keys of date texts (nothing here reads them), the element
// names, the traits and the "date" element's context, all before main.
[[maybe_unused]] const bool g_date_values_registered = [] {
    vhcore::SYMBOL::intern_with_code("date_format", vhcore::make_four_char_code("dtfm"));
    vhcore::SYMBOL::intern_with_code("date_separator", vhcore::make_four_char_code("dtsp"));
    date_element_name();
    vhcore::SYMBOL::intern("month");
    get_date_typed_traits();
    vhxml::install_element_context_factory("date", &make_date_context);
    return true;
}();

}  // namespace

const vhcore::STRING& date_element_name() {
    static const vhcore::STRING name("date");
    return name;
}

VH_DATE_TYPED_TRAITS::VH_DATE_TYPED_TRAITS()
    : vhcore::TYPED_TRAITS(vhcore::TYPED_KIND_GAME_DATE),
      vhcore::TYPED_VALUE_STREAMER(vhcore::TYPED_KIND_GAME_DATE),
      vhxml::TYPED_VALUE_WRITER(vhcore::TYPED_KIND_GAME_DATE) {}

const VH_DATE_TYPED_TRAITS& get_date_typed_traits() {
    static const VH_DATE_TYPED_TRAITS instance;
    return instance;
}

TYPED_VALUE VH_DATE_TYPED_TRAITS::to_typed_value(const VH_DATE& date) {
    TYPED_VALUE value;
    value.traits = &get_date_typed_traits();
    value.payload = date.pack();
    return value;
}

VH_DATE VH_DATE::from_typed_value(const TYPED_VALUE& value) {
    if (value.traits == &get_date_typed_traits()) return unpack(static_cast<uint32_t>(value.payload));
    if (value.get_kind() == vhcore::TYPED_KIND_DATE_TIME) return date_from_timestamp(value.get_date_time());
    return VH_DATE();
}

vhcore::DATE_TIME VH_DATE_TYPED_TRAITS::to_date_time(const TYPED_VALUE& value) const {
    return timestamp_from_date(VH_DATE::unpack(static_cast<uint32_t>(value.payload)));
}

std::optional<vhcore::DATE_TIME> VH_DATE_TYPED_TRAITS::try_to_date_time(const TYPED_VALUE& value) const {
    return to_date_time(value);
}

bool VH_DATE_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return static_cast<uint32_t>(a.payload) == static_cast<uint32_t>(b.payload);
}

int32_t VH_DATE_TYPED_TRAITS::write_value(const TYPED_VALUE& value, vhcore::OUTPUT_STREAM& stream) const {
    return vhcore::write_uint32(stream, static_cast<uint32_t>(value.payload));
}

int32_t VH_DATE_TYPED_TRAITS::read_value(TYPED_VALUE& value, vhcore::INPUT_STREAM& stream, uint8_t) const {
    uint32_t word = 0;
    vhcore::read_uint32(stream, word);
    value = to_typed_value(VH_DATE::unpack(word));
    return stream.status;
}

int32_t VH_DATE_TYPED_TRAITS::write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                        const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    const VH_DATE date = VH_DATE::unpack(static_cast<uint32_t>(value.payload));
    vhxml::XML_ATTRIBUTE_LIST all = attributes;
    all.set_attribute_value(vhcore::STRING("day"), vhcore::STRING::from_int32(date.get_day_of_month()));
    all.set_attribute_value(vhcore::STRING("month"), vhcore::STRING::from_int32(date.get_month()));
    all.set_attribute_value(vhcore::STRING("year"), vhcore::STRING::from_int32(date.get_year()));
    all.set_attribute_value(vhcore::STRING("time"), vhcore::STRING::from_int32(date.get_time_hhmm()));
    return writer.write_element(date_element_name(), all);
}

RECORD_PARSER_VH_DATE_CONTEXT::RECORD_PARSER_VH_DATE_CONTEXT(const vhcore::STRING& source_name,
                                                             const vhcore::STRING& element_name,
                                                             const vhxml::ATTRIBUTES& attributes,
                                                             vhcore::GLOBAL_STRING_CACHE* cache)
    : vhxml::RECORD_PARSER_CONTEXT(source_name, element_name, attributes, cache) {
    vhcore::RECORD values;
    vhxml::attributes_to_record(*this, values, attributes);
    const TYPED_VALUE& year = values.get(kYearCode);
    const TYPED_VALUE& month = values.get(month_code());
    const TYPED_VALUE& day = values.get(kDayCode);
    if (year.is_null() || month.is_null() || day.is_null()) return;
    const TYPED_VALUE& time = values.get(kTimeCode);
    date.set_time(time.is_null() ? int16_t{0} : static_cast<int16_t>(time.get_int()));
    date.set(static_cast<int16_t>(day.get_int()), static_cast<uint8_t>(month.get_int()),
             static_cast<uint16_t>(year.get_unsigned()), 0);
}

void RECORD_PARSER_VH_DATE_CONTEXT::end_element(vhxml::RECORD_PARSER_CONTEXT& parent) {
    TYPED_VALUE value = VH_DATE_TYPED_TRAITS::to_typed_value(date);
    parent.child_value(code, value);
}

}  // namespace cvdate
