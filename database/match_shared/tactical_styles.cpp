#include "database/match_shared/tactical_styles.h"

#include <algorithm>

#include "generic/core/unicode.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"

namespace vhmatchshared {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

namespace {

constexpr vhcore::FOUR_CHAR_CODE ID = make_four_char_code("id  ");
constexpr vhcore::FOUR_CHAR_CODE STYLE_ID = make_four_char_code("stID");
constexpr vhcore::FOUR_CHAR_CODE FOLDER = make_four_char_code("fold");
constexpr vhcore::FOUR_CHAR_CODE TEXT = make_four_char_code("text");
constexpr vhcore::FOUR_CHAR_CODE HINT = make_four_char_code("hint");
constexpr vhcore::FOUR_CHAR_CODE DESCRIPTION = make_four_char_code("desc");
constexpr vhcore::FOUR_CHAR_CODE ATTRIBUTE_TEMPLATE = make_four_char_code("AttT");
constexpr vhcore::FOUR_CHAR_CODE TENDENCY_TEMPLATE = make_four_char_code("TenT");
constexpr vhcore::FOUR_CHAR_CODE PREFERRED_ROLES = make_four_char_code("PrRo");
constexpr vhcore::FOUR_CHAR_CODE FEATURES_OF_PLAY = make_four_char_code("FtOP");
constexpr vhcore::FOUR_CHAR_CODE FAVOURED_ATTRIBUTES = make_four_char_code("FAtr");
constexpr vhcore::FOUR_CHAR_CODE MINIMUM = make_four_char_code("min ");
constexpr vhcore::FOUR_CHAR_CODE MAXIMUM = make_four_char_code("max ");

void read_template(const TYPED_VALUE& value, std::vector<STYLE_TEMPLATE_ENTRY>& out) {
    const TYPED_LIST& list = value.get_list();
    for (uint32_t i = 0; i < list.size(); ++i) {
        const RECORD& entry = list.at(i).get_record();
        out.push_back({static_cast<uint8_t>(entry.get(ID).get_int()), static_cast<uint8_t>(entry.get(MINIMUM).get_int()),
                       static_cast<uint8_t>(entry.get(MAXIMUM).get_int())});
    }
}

}  // namespace

void register_tactical_style_symbols() {
    vhcore::SYMBOL::intern_with_code("folder", FOLDER);
    vhcore::SYMBOL::intern_with_code("text", TEXT);
    vhcore::SYMBOL::intern_with_code("hint", HINT);
    vhcore::SYMBOL::intern_with_code("id", ID);
    vhcore::SYMBOL::intern_with_code("tactical_style_id", STYLE_ID);
    vhcore::SYMBOL::intern_with_code("attribute_template", ATTRIBUTE_TEMPLATE);
    vhcore::SYMBOL::intern_with_code("tendency_template", TENDENCY_TEMPLATE);
    vhcore::SYMBOL::intern_with_code("preferred_roles", PREFERRED_ROLES);
    vhcore::SYMBOL::intern_with_code("features_of_play", FEATURES_OF_PLAY);
    vhcore::SYMBOL::intern_with_code("favoured_attributes", FAVOURED_ATTRIBUTES);
    vhcore::SYMBOL::intern_with_code("min", MINIMUM);
    vhcore::SYMBOL::intern_with_code("max", MAXIMUM);
}

TACTICAL_STYLE_REFERENCE make_tactical_style(const RECORD& record) {
    TACTICAL_STYLE_REFERENCE style(new TACTICAL_STYLE());
    read_tactical_style(*style, record);
    return style;
}

void read_tactical_style(TACTICAL_STYLE& style, const RECORD& record) {
    style.id = static_cast<uint8_t>(record.get(ID).get_int());
    style.tactical_style_id = static_cast<uint32_t>(record.get(STYLE_ID).get_unsigned());
    style.folder = record.get(FOLDER).get_string();
    style.text = record.get(TEXT).get_string();
    style.hint = record.get(HINT).get_string();
    style.description = record.get(DESCRIPTION).get_list();
    read_template(record.get(ATTRIBUTE_TEMPLATE), style.attribute_template);
    read_template(record.get(TENDENCY_TEMPLATE), style.tendency_template);
    const TYPED_LIST& roles = record.get(PREFERRED_ROLES).get_list();
    for (uint32_t i = 0; i < roles.size(); ++i) {
        const uint64_t n = static_cast<uint64_t>(roles.at(i).get_int());
        style.preferred_roles.push_back(ROLE_SET{1} << (n % 64));
    }
    style.features_of_play = record.get(FEATURES_OF_PLAY).get_list();
    style.favoured_attributes = record.get(FAVOURED_ATTRIBUTES).get_list();
}

void sort_style_tactics(std::vector<STYLE_TACTIC_ENTRY>::iterator first,
                        std::vector<STYLE_TACTIC_ENTRY>::iterator last) {
    std::stable_sort(first, last, [](const STYLE_TACTIC_ENTRY& a, const STYLE_TACTIC_ENTRY& b) {
        return vhcore::compare_utf8_ignore_case(a.tactic_name.c_str(), b.tactic_name.c_str(), -1,
                                                a.tactic_name.length(), b.tactic_name.length()) < 0;
    });
}

}  // namespace vhmatchshared
