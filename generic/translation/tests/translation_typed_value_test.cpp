#include "generic/translation/translation_typed_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"

namespace vhtranslation {
namespace {

using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

// Prints a number translatable's integer.
class NUMBER_PRINTER final : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return number_symbol(); }
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&, vhcore::STRING_BUILDER& out) const override {
        if (const auto* n = dynamic_cast<const NUMBER_TRANSLATABLE*>(target.get()))
            out.append_format("%lld", static_cast<long long>(n->get_integer()));
    }
};

class TranslationValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = TRANSLATION_MANAGER::create({});
        manager->register_formatter(FORMATTER_REFERENCE(new NUMBER_PRINTER()));
        manager->add_text_entry(100, STRING("Season ticket"), 1);
        manager->add_text_entry(101, STRING("Ground"), 1);
        manager->finish_table();
        manager->set_language(vhcore::SYMBOL::intern("english"));
    }
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }

    static TYPED_VALUE group_of(std::vector<TYPED_VALUE> values) {
        std::vector<TYPED_VALUE*> pooled;
        for (TYPED_VALUE& v : values) pooled.push_back(vhcore::new_pooled_value_moved(v));
        TYPED_VALUE out;
        make_translation_group_value(out, pooled);
        EXPECT_TRUE(pooled.empty());
        return out;
    }

    static BYTES written(const TYPED_VALUE& value) {
        BYTE_OUTPUT_STREAM out;
        EXPECT_EQ(vhcore::write_typed_value(out, value), 0);
        return out.bytes;
    }

    TRANSLATION_MANAGER* manager = nullptr;
};

TEST_F(TranslationValueTest, TranslationIdRendersAndRoundTrips) {
    const TYPED_VALUE value = TRANSLATION_TYPED_TRAITS::make_value(100);
    EXPECT_EQ(value.get_kind(), 30);
    EXPECT_EQ(value.get_string().view(), "Season ticket");
    EXPECT_EQ(get_translation_typed_traits().try_to_string(value).value().view(), "Season ticket");
    EXPECT_FALSE(get_translation_typed_traits().try_to_integer(value).has_value());
    EXPECT_TRUE(TYPED_VALUE::equals(value, TRANSLATION_TYPED_TRAITS::make_value(100)));
    EXPECT_FALSE(TYPED_VALUE::equals(value, TRANSLATION_TYPED_TRAITS::make_value(101)));

    const BYTES bytes = written(value);
    EXPECT_EQ(bytes, BYTES({1, 30, 100, 0, 0, 0}));
    BYTE_INPUT_STREAM in(bytes);
    TYPED_VALUE back(STRING("old"));
    ASSERT_EQ(vhcore::read_typed_value(in, back), 0);
    EXPECT_TRUE(TYPED_VALUE::equals(back, value));
}

TEST_F(TranslationValueTest, TranslationIdXmlNamesTheIdOnly) {
    vhcore::STRING_BUILDER text;
    {
        vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
        vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
        vhxml::XML_WRITER_REFERENCE writer = vhxml::XML_WRITER::create(sink);
        EXPECT_EQ(get_translation_typed_traits().write_xml(TRANSLATION_TYPED_TRAITS::make_value(101), *writer, {}), 0);
    }
    EXPECT_NE(text.to_string().view().find("<translation translation_id=\"101\" type=\"use\" value=\"\"/>"),
              std::string_view::npos)
        << text.to_string().view();
}

TEST_F(TranslationValueTest, RecordBindsNumberedFields) {
    vhcore::RECORD record;
    record.add_moved(vhcore::make_four_char_code("main"),
                     TYPED_VALUE(STRING("[%number#1] / [%string#2] / [%string#20]")));
    record.add_moved(1, TYPED_VALUE(static_cast<int64_t>(5000000000LL)));
    record.add_moved(2, TYPED_VALUE(STRING("two")));
    record.add_moved(20, TYPED_VALUE(STRING("never")));
    const TYPED_VALUE value(std::move(record));
    TRANSLATION t = TRANSLATION_TYPED_TRAITS::get_translation(value);
    // Code 20 binds nothing; the whole 64-bit number is printed.
    EXPECT_TRUE(t.has_unbound_placeholder());
    EXPECT_EQ(t.get_string(false).view().substr(0, 17), "5000000000 / two ");
    EXPECT_TRUE(t.is_resolved());

    TRANSLATION from_text = TRANSLATION_TYPED_TRAITS::get_translation(TYPED_VALUE(STRING("plain")));
    EXPECT_EQ(from_text.get_string(false).view(), "plain");
    TRANSLATION none = TRANSLATION_TYPED_TRAITS::get_translation(TYPED_VALUE(3.5));
    EXPECT_EQ(none.get_id(), -1);
    EXPECT_EQ(none.get_form(), 255);
    EXPECT_TRUE(none.get_string(false).is_empty());
}

TEST_F(TranslationValueTest, GroupJoinsCopiesComparesAndRoundTrips) {
    const TYPED_VALUE group =
        group_of({TYPED_VALUE(STRING("first")), TRANSLATION_TYPED_TRAITS::make_value(101), TYPED_VALUE(7)});
    EXPECT_EQ(group.get_kind(), 31);
    EXPECT_EQ(group.get_string().view(), "first\nGround\n7");
    EXPECT_EQ(group.get_list().size(), 3u);

    TYPED_VALUE copy = group;
    EXPECT_TRUE(TYPED_VALUE::equals(copy, group));
    EXPECT_NE(copy.get_list_pointer(), group.get_list_pointer());
    const TYPED_VALUE other = group_of({TYPED_VALUE(STRING("first")), TRANSLATION_TYPED_TRAITS::make_value(100),
                                        TYPED_VALUE(7)});
    EXPECT_FALSE(TYPED_VALUE::equals(other, group));

    BYTE_INPUT_STREAM in(written(group));
    TYPED_VALUE back(STRING("old"));
    ASSERT_EQ(vhcore::read_typed_value(in, back), 0);
    EXPECT_EQ(back.get_kind(), 31);
    EXPECT_TRUE(TYPED_VALUE::equals(back, group));

    // A truncated stream reports its error.
    BYTES cut = written(group);
    cut.resize(cut.size() - 2);
    BYTE_INPUT_STREAM short_in(cut);
    TYPED_VALUE partial;
    EXPECT_NE(vhcore::read_typed_value(short_in, partial), 0);

    EXPECT_TRUE(group_of({}).get_string().is_empty());
}

}  // namespace
}  // namespace vhtranslation
