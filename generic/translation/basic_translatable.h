#pragma once
// Plain numbers in message templates, and the number_grouped value with its
// two printers: "default" (scale words, "1.5 thousand") and "long" (digit
// groups, "1,500").
#include <cstddef>
#include <cstdint>

#include "generic/translation/number_text.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {

// Type and formatter names.
const vhcore::SYMBOL& number_grouped_symbol();  // "number_grouped"
const vhcore::SYMBOL& number_symbol();          // "number"
const vhcore::SYMBOL& fraction_symbol();        // "fraction"
const vhcore::SYMBOL& long_symbol();            // "long"

// Translatables come from the pooled allocator rather than the heap.
class POOLED_TRANSLATABLE : public TRANSLATABLE {
public:
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

class NUMBER_GROUPED_TRANSLATABLE final : public POOLED_TRANSLATABLE {
public:
    // Makes sure the two number_grouped formatters are registered.
    NUMBER_GROUPED_TRANSLATABLE(double value, uint8_t decimals, int32_t decimal_separator, int32_t group_separator,
                                uint8_t precise_thousands);
    const vhcore::SYMBOL& get_type() const override { return number_grouped_symbol(); }

    double value;
    int32_t decimal_separator;
    int32_t group_separator;
    uint8_t decimals;
    uint8_t precise_thousands;
};

class NUMBER_TRANSLATABLE : public POOLED_TRANSLATABLE {
public:
    virtual int64_t get_integer() const = 0;
    virtual double get_real() const = 0;

    int32_t grouping = 0;  // 1: the number formatters group the digits
};

class INTEGER_TRANSLATABLE final : public NUMBER_TRANSLATABLE {
public:
    explicit INTEGER_TRANSLATABLE(int64_t v) : value(v) {}
    const vhcore::SYMBOL& get_type() const override { return number_symbol(); }
    // The plural form of the loaded language; 0 when it has no rule.
    int32_t get_grammar_form() const override;
    int64_t get_integer() const override { return value; }
    // Signed: a negative value stays negative.
    double get_real() const override { return static_cast<double>(value); }

    int64_t value;
};

class REAL_TRANSLATABLE final : public NUMBER_TRANSLATABLE {
public:
    explicit REAL_TRANSLATABLE(double v) : value(v) {}
    const vhcore::SYMBOL& get_type() const override { return fraction_symbol(); }
    int32_t get_grammar_form() const override;
    // Truncated toward zero; saturates outside the 64-bit range, 0 for NaN.
    int64_t get_integer() const override;
    double get_real() const override { return value; }

    double value;
};

TRANSLATABLE_REFERENCE make_integer_translatable_8(const int8_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable_8u(const uint8_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable_16s(const int16_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable_16(const uint16_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable(const int32_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable_32u(const uint32_t& value);
TRANSLATABLE_REFERENCE make_integer_translatable_64(const int64_t& value);
TRANSLATABLE_REFERENCE make_real_translatable_float(const float& value);
TRANSLATABLE_REFERENCE make_real_translatable(const double& value);

class NWG_DEFAULT_FORMATTER : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return number_grouped_symbol(); }
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

class NWG_LONG_FORMATTER final : public NWG_DEFAULT_FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return long_symbol(); }
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// Registers both formatters with the translation manager when it has none
// under "number_grouped-default" yet; does nothing without a manager.
void register_number_grouped_formatters();

// The digit text of the value's magnitude (see make_number_digits).
NUMBER_DIGITS format_number_grouped_digits(const NUMBER_GROUPED_TRANSLATABLE& number);

// The scale words of the loaded language, looked up once per language.
// Safe to call from several threads.
SCALE_WORDS get_scale_words();

}  // namespace vhtranslation
