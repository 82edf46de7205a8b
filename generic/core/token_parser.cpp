#include "generic/core/token_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "generic/core/string_builder.h"
#include "generic/core/unicode.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"

namespace vhcore {

namespace {

int32_t clamp_to_int32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------------------
// Tokeniser

bool TOKENISER::next_token(TOKEN_PARSER& parser) {
    parser.clear_token();
    const char* p = text.c_str();
    const int32_t n = text.length();

    // A position left over from another text starts this one afresh.
    if (!parser.position.block || parser.position.block != text.handle()) {
        parser.position = {text.handle(), 0};
        if (n == 0 && !pending_empty_token) return false;
    } else if (parser.position.offset >= n && !pending_empty_token) {
        return false;
    }

    int32_t offset = parser.position.offset;
    while (offset < n && parser.is_separator(utf8_decode_code_point(p, offset))) utf8_next_character(p, offset, n);

    const bool found = pending_empty_token || offset < n;
    if (found) {
        parser.position.offset = offset;
        if (parser.is_character_mode()) {
            bool first = true;
            bool ended = false;
            while (offset < n) {
                if (ended) break;
                const char32_t code_point = utf8_decode_code_point(p, offset);
                int32_t skip = 0;
                const bool end = parser.is_token_end(code_point, skip);
                if (end && !first) break;
                ended = end;
                first = false;
                if (skip > 0) {
                    utf8_advance_characters(p, offset, n, skip);
                } else {
                    utf8_next_character(p, offset, n);
                    parser.add_character(code_point);
                }
            }
        } else {
            const int32_t token_position = offset;
            int32_t start = offset;
            int32_t end_exclusive = n;
            while (offset < n) {
                const int32_t began = offset;
                const char32_t code_point = utf8_decode_code_point(p, offset);
                int32_t skip = 0;
                const bool end = parser.is_token_end(code_point, skip);
                if (offset == start) utf8_advance_characters(p, start, n, skip);  // leaves out an opening quote
                utf8_advance_characters(p, offset, n, skip);
                if (end) {
                    end_exclusive = began;
                    break;
                }
                if (skip == 0) utf8_next_character(p, offset, n);
            }
            // The token ends with the character before end_exclusive.
            int32_t last = end_exclusive - 1;
            if (end_exclusive > 0) {
                last = end_exclusive;
                utf8_back_one_character(p, last, 0);
            }
            parser.set_token(*this, {text.handle(), start}, {text.handle(), last});
            pending_empty_token = false;

            while (offset < n) {
                const char32_t code_point = utf8_decode_code_point(p, offset);
                if (parser.is_trailing_separator(code_point)) {
                    utf8_next_character(p, offset, n);
                    if (offset >= n) pending_empty_token = true;
                    break;
                }
                if (!parser.is_separator(code_point)) break;
                utf8_next_character(p, offset, n);
            }
            // A character that ends a token without being taken by it, skipped,
            // or consumed as a trailing separator would be met again on every
            // call: it ends this (empty) token and is passed over.
            if (offset == token_position && offset < n) utf8_next_character(p, offset, n);
        }
    }
    parser.position.offset = offset;
    parser.finish_token();
    return found;
}

size_t TOKENISER::append_tokens(TOKEN_PARSER& parser, std::vector<STRING>& out) {
    while (next_token(parser)) out.push_back(parser.current_token);
    return out.size();
}

std::vector<STRING> TOKENISER::tokens(TOKEN_PARSER& parser) {
    std::vector<STRING> out;
    append_tokens(parser, out);
    return out;
}

// ---------------------------------------------------------------------------
// Parsers

void TOKEN_PARSER::reset() {
    position = STRING_ITERATOR{};
    current_token.clear();
}

void TOKEN_PARSER::clear_token() { current_token.clear(); }

void TOKEN_PARSER::set_token(const TOKENISER& tokeniser, STRING_ITERATOR from, STRING_ITERATOR to) {
    if (to.offset < from.offset) {
        current_token.clear();
        return;
    }
    current_token = tokeniser.text.substring_between(from, to);
}

bool WORD_PARSER::is_separator(char32_t code_point) { return is_white_space_character(code_point); }

// A CR that ended the previous text must not swallow a LF that starts the next.
void LINE_PARSER::reset() {
    TOKEN_PARSER::reset();
    after_cr = false;
}

bool LINE_PARSER::is_separator(char32_t code_point) {
    if (!after_cr) return false;
    after_cr = false;
    return code_point == U'\n';
}

bool LINE_PARSER::is_token_end(char32_t code_point, int32_t& skip) {
    after_cr = code_point == U'\r';
    if (code_point == U'\r' || code_point == U'\n') {
        ++skip;
        return true;
    }
    return false;
}

bool COMMA_SEPARATED_WORD_PARSER::is_token_end(char32_t code_point, int32_t&) {
    if (code_point == separator) return true;
    return separator_only ? false : is_separator(code_point);
}

QUOTED_WORD_PARSER::QUOTED_WORD_PARSER(char32_t opening, char32_t closing) {
    quote_list.push_back({opening, closing ? closing : opening});
}

void QUOTED_WORD_PARSER::clear_token() {
    at_token_start = true;
    quote_depth = 0;
    current_token.clear();
}

bool QUOTED_WORD_PARSER::is_token_end(char32_t code_point, int32_t& skip) {
    if (quote_depth > 0) {
        if (code_point == active_pair.closing) {
            if (--quote_depth == 0) {
                ++skip;  // the closing quote is not part of the token
                return true;
            }
        } else if (code_point == active_pair.opening) {
            ++quote_depth;
        }
        return false;
    }
    if (at_token_start) {
        at_token_start = false;
        for (const QUOTE_PAIR& pair : quote_list) {
            if (pair.opening == code_point) {
                active_pair = pair;
                quote_depth = 1;
                ++skip;
                return false;
            }
        }
    }
    return is_separator(code_point);
}

bool COMMA_SEPARATED_QUOTED_WORD_PARSER::is_token_end(char32_t code_point, int32_t& skip) {
    if (code_point == U',' && quote_depth == 0) return true;
    return QUOTED_WORD_PARSER::is_token_end(code_point, skip);
}

bool VALUE_PARSER::is_separator(char32_t code_point) {
    return !((code_point >= U'0' && code_point <= U'9') || code_point == U'-');
}

// ---------------------------------------------------------------------------
// Size lists

namespace {

MEMORY_POOL& size_info_pool() {
    static MEMORY_POOL pool("SIZE_INFO", 256, sizeof(SIZE_INFO), false, false, 256,
                            alignment_to_allocation_flags(alignof(SIZE_INFO)));
    return pool;
}

}  // namespace

void* SIZE_INFO::operator new(size_t) { return size_info_pool().allocate(); }

void SIZE_INFO::operator delete(void* object) {
    if (object) size_info_pool().free(object);
}

void SIZE_INFO_LIST::parse(const STRING& text) {
    TOKENISER tokeniser(text);
    VALUE_PARSER parser;
    while (tokeniser.next_token(parser)) add_value(parser.current_token.to_int());
}

void SIZE_INFO_LIST::add_value(int32_t value) { add_item(SIZE_INFO{value, 0}); }

void SIZE_INFO_LIST::add_item(const SIZE_INFO& item) {
    SIZE_INFO* made = new SIZE_INFO(item);
    items_.push_back(made);
    if (item.value >= 0) {
        fixed_total = clamp_to_int32(static_cast<int64_t>(fixed_total) + item.value);
    } else {
        weight_total = clamp_to_int32(static_cast<int64_t>(weight_total) - static_cast<int64_t>(item.value));
    }
}

void SIZE_INFO_LIST::distribute(int32_t space, float scale) {
    int64_t sum = 0;
    bool weighted = false;
    for (SIZE_INFO* item : items_) {
        if (item->value >= 0) {
            item->share = clamp_to_int32(std::lroundf(static_cast<float>(item->value) * scale));
            sum += item->share;
        } else {
            weighted = true;
        }
    }
    if (!weighted || sum >= space || weight_total <= 0) return;

    // 64-bit products: the division stays exact for any 32-bit sizes.
    const int64_t rest = space - sum;
    int64_t carried = 0;
    for (SIZE_INFO* item : items_) {
        if (item->value >= 0) continue;
        const int64_t q = rest * -static_cast<int64_t>(item->value);
        int64_t share = q / weight_total;
        const int64_t remainder = q % weight_total;
        if (carried + remainder >= weight_total) {
            ++share;
            carried += remainder - weight_total;
        } else {
            carried += remainder;
        }
        item->share = clamp_to_int32(share);
    }
}

int32_t SIZE_INFO_LIST::total_share() const {
    int64_t total = 0;
    for (const SIZE_INFO* item : items_) total += item->share;
    return clamp_to_int32(total);
}

int32_t SIZE_INFO_LIST::weighted_count() const {
    return static_cast<int32_t>(
        std::count_if(items_.begin(), items_.end(), [](const SIZE_INFO* item) { return item->value < 0; }));
}

void SIZE_INFO_LIST::to_text(STRING& out) const {
    if (items_.empty()) return;
    STRING_BUILDER builder(out, 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) builder.append_char(',');
        builder.append_format("%d", items_[i]->value);
    }
    out = builder.to_string(0);
}

void SIZE_INFO_LIST::clear() {
    for (SIZE_INFO* item : items_) delete item;
    items_.clear();
    fixed_total = 0;
    weight_total = 0;
}

}  // namespace vhcore
