#include "generic/object/typed_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
namespace {

TYPED_VALUE text(const char* t) { return TYPED_VALUE(STRING(t)); }

// ---------------------------------------------------------------------------
// Construction and identity

TEST(TypedValue, ConstructorsChooseKinds) {
    struct CASE {
        TYPED_VALUE value;
        uint8_t kind;
    } cases[] = {
        {TYPED_VALUE(), TYPED_KIND_NULL},
        {TYPED_VALUE(true), TYPED_KIND_BOOL},
        {TYPED_VALUE(static_cast<signed char>(-3)), TYPED_KIND_INT},
        {TYPED_VALUE(static_cast<short>(-3)), TYPED_KIND_INT},
        {TYPED_VALUE(7), TYPED_KIND_INT},
        {TYPED_VALUE(static_cast<unsigned char>(7)), TYPED_KIND_UNSIGNED},
        {TYPED_VALUE(7u), TYPED_KIND_UNSIGNED},
        {TYPED_VALUE('a'), TYPED_KIND_UNSIGNED},
        {TYPED_VALUE(int64_t{7}), TYPED_KIND_INT64},
        {TYPED_VALUE(7ll), TYPED_KIND_INT64},
        {TYPED_VALUE(uint64_t{7}), TYPED_KIND_UINT64},
        {TYPED_VALUE(1.5f), TYPED_KIND_FLOAT},
        {TYPED_VALUE(1.5), TYPED_KIND_DOUBLE},
        {TYPED_VALUE("x"), TYPED_KIND_STRING},
        {TYPED_VALUE(SYMBOL::intern("typed_value_test")), TYPED_KIND_SYMBOL},
        {TYPED_VALUE(RECORD()), TYPED_KIND_RECORD},
        {TYPED_VALUE(TYPED_LIST()), TYPED_KIND_LIST},
        {TYPED_VALUE::make_date_time(5), TYPED_KIND_DATE_TIME},
        {TYPED_VALUE(nullptr), TYPED_KIND_POINTER},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.value.get_kind(), c.kind);
        EXPECT_EQ(c.value.get_traits_kind(), c.kind);
    }
    // Same built-in type, wherever made: the same traits object.
    EXPECT_EQ(TYPED_VALUE(1).traits, TYPED_VALUE(static_cast<short>(2)).traits);
    EXPECT_EQ(TYPED_VALUE("a").traits, TYPED_VALUE(STRING("b")).traits);
}

TEST(TypedValue, PlainCharIsUnsignedWithItsByteSignExtended) {
    const TYPED_VALUE v(static_cast<char>(0xE9));
    EXPECT_EQ(v.get_kind(), TYPED_KIND_UNSIGNED);
    EXPECT_EQ(v.get_unsigned(), 0xFFFFFFE9u);
    EXPECT_EQ(TYPED_VALUE(static_cast<unsigned char>(0xE9)).get_unsigned(), 0xE9u);
}

TEST(TypedValue, DefaultValueIsNull) {
    const TYPED_VALUE v;
    EXPECT_TRUE(v.is_null());
    EXPECT_FALSE(v.is_valid());
    EXPECT_TRUE(v.get_string().is_empty());
    EXPECT_EQ(v.get_int(), 0);
    EXPECT_TRUE(TYPED_VALUE::equals(v, TYPED_VALUE()));
    EXPECT_TRUE(TYPED_VALUE::null_value().is_null());
}

TEST(TypedValue, SelfAssignmentAndMovesKeepValuesSound) {
    TYPED_VALUE v("kept");
    TYPED_VALUE& same = v;
    v = same;
    v = std::move(same);
    EXPECT_TRUE(v.equals_c_string("kept"));

    TYPED_VALUE moved(std::move(v));
    EXPECT_TRUE(v.is_null());
    v = TYPED_VALUE(3);  // a moved-from value is reusable
    EXPECT_EQ(v.get_int(), 3);
    EXPECT_TRUE(moved.equals_c_string("kept"));
}

TEST(TypedValue, AssigningAValueFromInsideItsOwnContainer) {
    TYPED_LIST list;
    list.push_back(TYPED_VALUE("inner"));
    TYPED_VALUE v(std::move(list));
    v = v.get_list().at(0);  // the source lives in what v releases
    EXPECT_TRUE(v.equals_c_string("inner"));
}

TEST(TypedValue, TextsShareTheirBlock) {
    const STRING s("shared text");
    const int32_t before = s.reference_count();
    {
        const TYPED_VALUE a(s);
        const TYPED_VALUE b(a);
        EXPECT_EQ(s.reference_count(), before + 2);
        EXPECT_EQ(a.get_string().handle(), s.handle());
    }
    EXPECT_EQ(s.reference_count(), before);
}

TEST(TypedValue, TakeRecord) {
    RECORD source;
    source.add(make_four_char_code("abcd"), TYPED_VALUE(1));
    TYPED_VALUE v(std::move(source));
    RECORD out;
    out.add(make_four_char_code("zzzz"), TYPED_VALUE(2));
    v.take_record(out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out.get(make_four_char_code("abcd")).get_int(), 1);
    EXPECT_TRUE(v.is_null());

    TYPED_VALUE list_value(TYPED_LIST{});
    list_value.take_record(out);  // not a record: out is emptied
    EXPECT_TRUE(out.is_empty());
    EXPECT_TRUE(list_value.is_null());
}

TEST(TypedTraitsManager, IsMadeAgainWhenAskedForAfterItsExit) {
    // In a child process: values made before the manager went away must not
    // be touched afterwards, so the child ends without running destructors.
    EXPECT_EXIT(
        {
            TYPED_TRAITS_MANAGER::destroy_instance();
            const TYPED_VALUE a(5);
            const TYPED_VALUE b("5");
            const bool working = TYPED_TRAITS_MANAGER::exists() && a.get_kind() == TYPED_KIND_INT &&
                                 TYPED_VALUE::equals(a, b) && b.get_int() == 5;
            std::_Exit(working ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Text conversions

TEST(StringTypedTraits, TextToInteger) {
    struct CASE {
        const char* text;
        int64_t integer;
        uint64_t unsigned_value;
        bool present;
    } cases[] = {
        {"abc", 0x61626320, 0x61626320, true},
        {"hello", 0x68656C6C, 0x68656C6C, false},
        {"\xC3\xA9", -383770592, 0xE9202020u, true},  // é packs by code point
        {"-5", -5, 0xFFFFFFFFFFFFFFFBull, true},
        {"4000000000", 4000000000, 4000000000u, true},
        {"0xFF", 255, 255, true},
        {"0xFFFFFFFF", -1, ~0ull, true},
        {"0x123456789", 0x23456789, 0x23456789, true},  // oldest digit shifted out
        {"99999999999999999999", INT64_MAX, static_cast<uint64_t>(INT64_MAX), true},
        {"-", 0x2D202020, 0x2D202020, true},
        {"", 0, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const TYPED_VALUE v = text(c.text);
        EXPECT_EQ(v.get_int(), c.integer);
        EXPECT_EQ(v.get_unsigned(), c.unsigned_value);
        EXPECT_EQ(v.try_get_int().has_value(), c.present);
        EXPECT_EQ(v.try_get_unsigned().has_value(), c.present);
        if (c.present) {
            EXPECT_EQ(*v.try_get_int(), c.integer);
        }
    }
}

TEST(StringTypedTraits, TextToReal) {
    struct CASE {
        const char* text;
        double plain;
        std::optional<double> tried;
    } cases[] = {
        {"1e5", 100000.0, std::nullopt},
        {"-.", 0.0, std::nullopt},
        {".", 0.0, std::nullopt},
        {".5", 0.5, 0.5},
        {"-2.25", -2.25, -2.25},
        {"0x10", 16.0, std::nullopt},
        {"0x", 0.0, std::nullopt},
        {"1.2.3", 1.2, std::nullopt},
        {"", 0.0, std::nullopt},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const TYPED_VALUE v = text(c.text);
        EXPECT_DOUBLE_EQ(v.get_double(), c.plain);
        EXPECT_FLOAT_EQ(v.get_float(), static_cast<float>(c.plain));
        EXPECT_EQ(v.try_get_double(), c.tried);
        EXPECT_EQ(v.try_get_float().has_value(), c.tried.has_value());
    }
}

TEST(StringTypedTraits, TextToBool) {
    struct CASE {
        const char* text;
        bool plain;
        std::optional<bool> tried;
    } cases[] = {
        {"YES", true, true}, {"12abc", true, std::nullopt}, {"0x0", false, std::nullopt},
        {"off", false, false}, {"-3", true, true}, {"0", false, false}, {"", false, std::nullopt},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text(c.text).get_bool(), c.plain);
        EXPECT_EQ(text(c.text).try_get_bool(), c.tried);
    }
}

TEST(StringTypedTraits, TextToSymbolInternsWithoutCode) {
    const SYMBOL s = text("typed_value_test_fresh_name").get_symbol();
    EXPECT_EQ(s.get_name(), STRING("typed_value_test_fresh_name"));
    EXPECT_FALSE(s.has_code());
}

// ---------------------------------------------------------------------------
// Numbers

TEST(RawTypedTraits, NumbersConvert) {
    EXPECT_EQ(TYPED_VALUE(-1).get_unsigned(), ~0ull);
    EXPECT_EQ(TYPED_VALUE(0xFFFFFFFFu).get_int(), 0xFFFFFFFFll);
    EXPECT_EQ(TYPED_VALUE(~0ull).get_int(), -1);
    EXPECT_EQ(TYPED_VALUE(-1.9).get_int(), -1);
    EXPECT_EQ(TYPED_VALUE(2.9f).get_unsigned(), 2u);
    EXPECT_EQ(TYPED_VALUE(std::nan("")).get_int(), 0);
    EXPECT_TRUE(TYPED_VALUE(0.5).get_bool());
    EXPECT_FALSE(TYPED_VALUE(0.0f).get_bool());
    EXPECT_DOUBLE_EQ(TYPED_VALUE(true).get_double(), 1.0);

    struct CASE {
        TYPED_VALUE value;
        const char* text;
    } texts[] = {
        {TYPED_VALUE(-7), "-7"},
        {TYPED_VALUE(0xFFFFFFFFu), "4294967295"},
        {TYPED_VALUE(int64_t{-1} << 40), "-1099511627776"},
        {TYPED_VALUE(~0ull), "18446744073709551615"},
        {TYPED_VALUE(0.1f), "0.100000"},
        {TYPED_VALUE(2.5), "2.500000"},
        {TYPED_VALUE(true), "true"},
        {TYPED_VALUE(false), "false"},
    };
    for (const CASE& c : texts) {
        EXPECT_EQ(c.value.get_string(), STRING(c.text));
        EXPECT_EQ(c.value.get_symbol().get_name(), STRING(c.text));
        EXPECT_TRUE(c.value.try_get_string().has_value());
    }
}

// ---------------------------------------------------------------------------
// Equality: the left operand's traits decide, on purpose.

TEST(TypedValueEquality, DependsOnTheLeftOperand) {
    struct CASE {
        TYPED_VALUE a;
        TYPED_VALUE b;
        bool equal;
    } cases[] = {
        {TYPED_VALUE(1), TYPED_VALUE(1.9), true},
        {TYPED_VALUE(1.9), TYPED_VALUE(1), false},
        {TYPED_VALUE(0.1f), TYPED_VALUE(0.1), false},
        {TYPED_VALUE(2.0), TYPED_VALUE(2.0f), true},
        {TYPED_VALUE(5), text("5"), true},
        {text("5"), TYPED_VALUE(5), true},
        {text(" 5"), TYPED_VALUE(5), false},
        {TYPED_VALUE(5), text(" 5"), false},
        {TYPED_VALUE(), TYPED_VALUE(false), true},
        {TYPED_VALUE(), TYPED_VALUE(0), true},
        {TYPED_VALUE(), TYPED_VALUE(0.4), true},
        {TYPED_VALUE(), text(""), false},
        {TYPED_VALUE(true), text("yes"), true},
        {TYPED_VALUE(7u), TYPED_VALUE(7ll), true},
        {TYPED_VALUE(std::nan("")), TYPED_VALUE(std::nan("")), false},
        {text("abc"), text("ABC"), false},
        {TYPED_VALUE::make_date_time(5), TYPED_VALUE(int64_t{5}), false},
        {TYPED_VALUE::make_date_time(5), TYPED_VALUE::make_date_time(5), true},
        {TYPED_VALUE(SYMBOL::intern("sym_eq")), text("sym_eq"), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TYPED_VALUE::equals(cases[i].a, cases[i].b), cases[i].equal);
        EXPECT_EQ(TYPED_VALUE::not_equals(cases[i].a, cases[i].b), !cases[i].equal);
    }
}

TEST(TypedValueEquality, ContainersCompareByContent) {
    const FOUR_CHAR_CODE a = make_four_char_code("aaaa");
    const FOUR_CHAR_CODE b = make_four_char_code("bbbb");
    RECORD r1;
    r1.add(a, TYPED_VALUE(1));
    r1.add(b, TYPED_VALUE(2));
    RECORD r2;
    r2.add(b, TYPED_VALUE(2));
    r2.add(a, TYPED_VALUE(1));
    EXPECT_TRUE(TYPED_VALUE::equals(TYPED_VALUE(r1), TYPED_VALUE(r2)));

    TYPED_LIST l1;
    l1.push_back(TYPED_VALUE(1));
    l1.push_back(TYPED_VALUE(2));
    TYPED_LIST l2;
    l2.push_back(TYPED_VALUE(2));
    l2.push_back(TYPED_VALUE(1));
    EXPECT_FALSE(TYPED_VALUE::equals(TYPED_VALUE(l1), TYPED_VALUE(l2)));
    EXPECT_TRUE(TYPED_VALUE::equals(TYPED_VALUE(l1), TYPED_VALUE(l1)));
    EXPECT_FALSE(TYPED_VALUE::equals(TYPED_VALUE(RECORD()), TYPED_VALUE(TYPED_LIST())));
    EXPECT_FALSE(TYPED_VALUE::equals(TYPED_VALUE(TYPED_LIST()), TYPED_VALUE(RECORD())));

    const TYPED_VALUE record_value(r1);
    EXPECT_FALSE(record_value.not_equals_record(r2));
    EXPECT_TRUE(TYPED_VALUE(1).not_equals_record(RECORD()));
}

TEST(TypedValueEquality, ComparisonsWithPlainValues) {
    const TYPED_VALUE record_value{RECORD()};
    EXPECT_TRUE(record_value.not_equals_int(0));
    EXPECT_FALSE(record_value.equals_int(0));

    EXPECT_TRUE(TYPED_VALUE(-1).equals_int64(-1));
    EXPECT_TRUE(TYPED_VALUE(-1).equals_uint64(~0ull));
    EXPECT_FALSE(TYPED_VALUE(-1).equals_unsigned(0xFFFFFFFFu));  // widened, not truncated
    EXPECT_FALSE(TYPED_VALUE(-1).not_equals_int16(-1));
    EXPECT_FALSE(TYPED_VALUE(255u).not_equals_uint8(255));
    EXPECT_TRUE(TYPED_VALUE(std::nanf("")).not_equals_float(std::nanf("")));
    EXPECT_TRUE(TYPED_VALUE(12).equals_string(STRING("12")));
    EXPECT_TRUE(TYPED_VALUE(12).equals_c_string("12"));
    EXPECT_FALSE(TYPED_VALUE().equals_c_string(""));  // null has no text form
    EXPECT_TRUE(text("yes").equals_bool(true));
    EXPECT_TRUE(text("maybe").not_equals_bool(false));
    EXPECT_TRUE(text("sym_cmp").equals_symbol(SYMBOL::intern("sym_cmp")));
}

// ---------------------------------------------------------------------------
// Other kinds

TEST(DateTimeTypedTraits, PlainFormsAnswerNothingTryFormsTheNumber) {
    const TYPED_VALUE v = TYPED_VALUE::make_date_time(5000);
    EXPECT_EQ(v.get_int(), 0);
    EXPECT_EQ(v.try_get_int(), 5000);
    EXPECT_TRUE(v.get_string().is_empty());
    EXPECT_EQ(v.try_get_string(), STRING("5000"));
    EXPECT_FALSE(v.get_bool());
    EXPECT_EQ(v.try_get_bool(), true);
    EXPECT_EQ(v.get_date_time(), 5000);
    EXPECT_EQ(TYPED_VALUE(int64_t{5000}).try_get_date_time(), std::nullopt);
}

TEST(SymbolTypedTraits, ConvertsToNameAndCode) {
    const SYMBOL coded = SYMBOL::intern_with_code("typed_value_coded", make_four_char_code("tvcd"));
    const TYPED_VALUE v(coded);
    EXPECT_EQ(v.get_unsigned(), make_four_char_code("tvcd"));
    EXPECT_EQ(v.get_string(), STRING("typed_value_coded"));
    EXPECT_EQ(v.try_get_int(), std::nullopt);
    const SYMBOL plain = SYMBOL::intern("typed_value_uncoded");
    EXPECT_EQ(TYPED_VALUE(plain).get_unsigned(), plain.get_hash());
}

class COUNTED : public REFERENCE_COUNTED<COUNTED> {
public:
    explicit COUNTED(bool* deleted) : deleted_(deleted) {}
    ~COUNTED() override { *deleted_ = true; }

private:
    bool* deleted_;
};

TEST(ReferenceCountedTypedTraits, ValuesHoldReferences) {
    bool deleted = false;
    auto* object = new COUNTED(&deleted);
    {
        const TYPED_VALUE a = REFERENCE_COUNTED_TYPED_TRAITS<COUNTED>::make_value(object);
        const TYPED_VALUE b(a);
        EXPECT_EQ(object->get_reference_count(), 2);
        EXPECT_EQ(a.get_kind(), TYPED_KIND_OBJECT);
        EXPECT_TRUE(TYPED_VALUE::equals(a, b));
        EXPECT_EQ(REFERENCE_COUNTED_TYPED_TRAITS<COUNTED>::get_object(b), object);
        EXPECT_TRUE(a.get_string().is_empty());
    }
    EXPECT_TRUE(deleted);
}

TEST(PointerTypedTraits, EqualWhenPointersAre) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(TYPED_VALUE::equals(POINTER_TYPED_TRAITS::make_value(&x), POINTER_TYPED_TRAITS::make_value(&x)));
    EXPECT_FALSE(TYPED_VALUE::equals(POINTER_TYPED_TRAITS::make_value(&x), POINTER_TYPED_TRAITS::make_value(&y)));
    EXPECT_TRUE(TYPED_VALUE::equals(TYPED_VALUE(nullptr), TYPED_VALUE(nullptr)));
    const TYPED_VALUE copy(POINTER_TYPED_TRAITS::make_value(&x));
    EXPECT_EQ(copy.payload_pointer<int>(), &x);
}

TEST(RgbaTypedTraits, ConvertsAsItsWord) {
    const TYPED_VALUE v = RGBA_TYPED_TRAITS::make_value(0x80FF0000u);
    EXPECT_EQ(v.get_kind(), TYPED_KIND_RGBA);
    EXPECT_EQ(RGBA_TYPED_TRAITS::get_rgba(v), 0x80FF0000u);
    EXPECT_EQ(v.get_int(), 0x80FF0000ll);
    EXPECT_TRUE(v.get_bool());
    EXPECT_EQ(v.try_get_double(), std::nullopt);
    EXPECT_EQ(RGBA_TYPED_TRAITS::get_rgba(TYPED_VALUE(5)), 0u);
}

// ---------------------------------------------------------------------------
// Registries

class DUMMY_STREAMER : public TYPED_VALUE_STREAMER {
public:
    using TYPED_VALUE_STREAMER::TYPED_VALUE_STREAMER;
    int32_t write_value(const TYPED_VALUE&, OUTPUT_STREAM&) const override { return 0; }
    int32_t read_value(TYPED_VALUE&, INPUT_STREAM&, uint8_t) const override { return 0; }
};

TEST(TypedValueStreamer, RegistersByKindAndAReplacedPartLeavesItsSuccessor) {
    constexpr uint8_t kind = 250;
    EXPECT_EQ(TYPED_VALUE_STREAMER::find(kind), nullptr);
    auto* first = new DUMMY_STREAMER(kind);
    EXPECT_EQ(TYPED_VALUE_STREAMER::find(kind), first);
    {
        const DUMMY_STREAMER second(kind);
        EXPECT_EQ(TYPED_VALUE_STREAMER::find(kind), &second);
        delete first;
        EXPECT_EQ(TYPED_VALUE_STREAMER::find(kind), &second);
    }
    EXPECT_EQ(TYPED_VALUE_STREAMER::find(kind), nullptr);
    EXPECT_NE(TYPED_VALUE_STREAMER::find(TYPED_KIND_RGBA), nullptr);  // registered before main
}

}  // namespace
}  // namespace vhcore
