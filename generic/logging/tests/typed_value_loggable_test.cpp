#include "generic/logging/typed_value_loggable.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/object/property_record.h"

using namespace vhcore;

namespace {

std::string piece_text(const TYPED_VALUE& value) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "f", 0, LOG_LEVEL_DEBUG);
    log_append_typed_value(entry, value);
    std::string text = entry->first_piece->get_text();
    // Asked again, the piece answers the same kept text.
    EXPECT_EQ(entry->first_piece->get_text(), entry->first_piece->get_text());
    log_entry_release_pieces(entry);
    log_entry_free(entry);
    return text;
}

}  // namespace

TEST(TypedValueLoggable, ScalarPrintsItsTextWithoutQuotes) {
    EXPECT_EQ(piece_text(TYPED_VALUE(5)), "5");
    EXPECT_EQ(piece_text(TYPED_VALUE(STRING("plain text"))), "plain text");
    EXPECT_EQ(piece_text(TYPED_VALUE(true)), "true");
}

TEST(TypedValueLoggable, RecordStartsOnANewLineAndEndsWithTheClosingBrace) {
    const RECORD record(SYMBOL::intern("alpha"), TYPED_VALUE(1), SYMBOL::intern("beta"), TYPED_VALUE(STRING("x")));
    const std::string text = piece_text(TYPED_VALUE(record));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\n');
    // No separator is left after the record: its last line is "}" alone.
    std::string last = text;
    while (!last.empty() && last.back() == '\n') last.pop_back();
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last, "}");
    EXPECT_NE(text.find(":\"1\",\n"), std::string::npos);
}

TEST(TypedValueLoggable, PieceOwnsItsCopyOfTheValue) {
    LOG_ENTRY* entry = log_entry_begin(log_entry_allocate(), __FILE__, __LINE__, "f", 0, LOG_LEVEL_DEBUG);
    {
        TYPED_VALUE value(STRING("kept after the caller's value is gone"));
        log_append(entry, value);
    }
    EXPECT_STREQ(entry->first_piece->get_text(), "kept after the caller's value is gone");
    log_entry_release_pieces(entry);
    log_entry_free(entry);
}
