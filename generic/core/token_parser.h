#pragma once
// Tokenising: TOKENISER::next_token is the one engine; a TOKEN_PARSER decides
// which characters separate tokens, end them, are skipped or group them.
// Positions are byte offsets into the UTF-8 text; the parser operations get
// whole code points.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {

class TOKEN_PARSER;

struct TOKENISER {
    explicit TOKENISER(const STRING& text) : text(text) {}

    // True when a token was found (the parser's current_token, possibly
    // empty); false at the end of the text.
    bool next_token(TOKEN_PARSER& parser);
    // Appends every remaining token, empty ones included, to `out` (not
    // cleared first); answers out's size.
    size_t append_tokens(TOKEN_PARSER& parser, std::vector<STRING>& out);
    std::vector<STRING> tokens(TOKEN_PARSER& parser);

    STRING text;
    // A trailing separator ended the text: one more, empty, token is due.
    bool pending_empty_token = false;
};

// One parser serves one text at a time: call reset before tokenising another.
class TOKEN_PARSER {
public:
    TOKEN_PARSER() = default;
    TOKEN_PARSER(const TOKEN_PARSER&) = default;
    TOKEN_PARSER& operator=(const TOKEN_PARSER&) = default;
    virtual ~TOKEN_PARSER() = default;

    virtual void reset();
    virtual void clear_token();
    // current_token = the text from `from` through the whole character at `to`.
    virtual void set_token(const TOKENISER& tokeniser, STRING_ITERATOR from, STRING_ITERATOR to);
    virtual void finish_token() {}
    // Character mode: the engine feeds each character to add_character and
    // sets no token itself.
    virtual bool is_character_mode() const { return false; }
    virtual bool has_token() const { return !current_token.is_empty(); }
    virtual void add_character(char32_t) {}
    virtual bool is_separator(char32_t code_point) = 0;
    // `skip` counts characters the engine steps over without taking them.
    virtual bool is_token_end(char32_t code_point, int32_t& skip) { (void)skip; return is_separator(code_point); }
    virtual bool is_trailing_separator(char32_t) { return false; }

    STRING current_token;
    // Where the next search starts; null block before the first token.
    STRING_ITERATOR position;
};

// Words separated by white space (and U+200B).
class WORD_PARSER : public TOKEN_PARSER {
public:
    bool is_separator(char32_t code_point) override;
};

// Lines ended by CR, LF or CR LF; the terminator is not part of the line.
class LINE_PARSER : public TOKEN_PARSER {
public:
    void reset() override;
    bool is_separator(char32_t code_point) override;
    bool is_token_end(char32_t code_point, int32_t& skip) override;

    bool after_cr = false;
};

// Fields ended by a separator (the comma by default); two separators in a row
// give an empty field. In separator-only mode white space inside a field,
// also before the separator, belongs to it.
class COMMA_SEPARATED_WORD_PARSER : public WORD_PARSER {
public:
    explicit COMMA_SEPARATED_WORD_PARSER(char32_t separator = U',', bool separator_only = false)
        : separator(separator), separator_only(separator_only) {}
    bool is_token_end(char32_t code_point, int32_t& skip) override;
    bool is_trailing_separator(char32_t code_point) override { return code_point == separator; }

    char32_t separator;
    bool separator_only;
};

// Words, where a quote at the very start of a word groups text up to the
// closing quote (quotes left out). There is no escape character.
class QUOTED_WORD_PARSER : public WORD_PARSER {
public:
    struct QUOTE_PAIR {
        char32_t opening;
        char32_t closing;
    };

    // A closing quote of 0 is the opening one.
    explicit QUOTED_WORD_PARSER(char32_t opening = U'"', char32_t closing = 0);
    void clear_token() override;
    bool is_token_end(char32_t code_point, int32_t& skip) override;

    std::vector<QUOTE_PAIR, MULTI_THREADED_STL_ALLOCATOR<QUOTE_PAIR>> quote_list;
    int64_t quote_depth = 0;
    QUOTE_PAIR active_pair{0, 0};
    bool at_token_start = true;
};

// Comma-separated fields, each possibly quoted (commas inside quotes kept).
class COMMA_SEPARATED_QUOTED_WORD_PARSER : public QUOTED_WORD_PARSER {
public:
    bool is_token_end(char32_t code_point, int32_t& skip) override;
    bool is_trailing_separator(char32_t code_point) override { return code_point == U','; }
};

// Runs of decimal digits and hyphen-minus: "-1,-1,-1", "10px;20".
class VALUE_PARSER : public TOKEN_PARSER {
public:
    bool is_separator(char32_t code_point) override;
};

// A fixed size (value >= 0) or a relative weight (value < 0), and the size
// computed for it.
struct SIZE_INFO {
    int32_t value = 0;
    int32_t share = 0;

    static void* operator new(size_t size);
    static void operator delete(void* object);
};

// Sizes and weights, such as "100,-1,-2": 100 fixed, the rest shared 1:2.
class SIZE_INFO_LIST {
public:
    SIZE_INFO_LIST() = default;
    SIZE_INFO_LIST(const SIZE_INFO_LIST&) = delete;
    SIZE_INFO_LIST& operator=(const SIZE_INFO_LIST&) = delete;
    ~SIZE_INFO_LIST() { clear(); }

    // Appends one item per number in the text.
    void parse(const STRING& text);
    void add_value(int32_t value);
    void add_item(const SIZE_INFO& item);
    // Fixed items get value x scale; the weighted ones share what is left of
    // `space` by weight.
    void distribute(int32_t space, float scale);
    int32_t total_share() const;
    int32_t weighted_count() const;
    // Appends the values as "v1,v2,...".
    void to_text(STRING& out) const;
    void clear();

    const std::vector<SIZE_INFO*>& items() const { return items_; }

    int32_t fixed_total = 0;
    int32_t weight_total = 0;

private:
    std::vector<SIZE_INFO*> items_;
};

}  // namespace vhcore
