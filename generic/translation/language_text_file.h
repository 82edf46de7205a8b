#pragma once
// Language text files (".ltf"): lines of key, colon, value. A "KEY-<id>"
// line opens the block of a translation id, its "STR-<variant>" lines give
// the texts, "GENDERINFO" lines the grammar words of each grammatical form.
// LTF_READER fills the translation table directly (table mode) or hands
// everything to a cache builder (builder mode).
#include <cstdint>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/symbol.h"
#include "generic/streams/stream.h"
#include "generic/streams/text_reader.h"
#include "generic/translation/translation_manager.h"

namespace vhcore {

// A reader of key/value text, driven line by line by read().
class KEY_VALUE_READER {
public:
    explicit KEY_VALUE_READER(char separator) : separator(separator) {}
    virtual ~KEY_VALUE_READER() = default;
    virtual void begin_reading(int32_t& status, STRING_READER& stream) = 0;
    // Runs after the last line, also after an error.
    virtual void end_reading(int32_t& status, STRING_READER& stream) = 0;
    // A status other than 0 stops the reading.
    virtual void read_pair(int32_t& status, const STRING& key, const STRING& value) = 0;

    // Leading white space is dropped; empty lines, "#" comments and lines
    // without the separator are skipped; the key is taken as it stands, the
    // value trimmed. The end of the stream is success.
    static void read(KEY_VALUE_READER& reader, int32_t& status, STRING_READER& stream);

    char separator;
};

}  // namespace vhcore

namespace vhtranslation {

inline const vhcore::FOUR_CHAR_CODE LTF_STATUS_UNKNOWN_KEY = vhcore::make_four_char_code("ltf?");
inline const vhcore::FOUR_CHAR_CODE LTF_STATUS_BAD_GENDER_INFO = vhcore::make_four_char_code("gnd?");

// Where builder mode sends what it reads (the language cache creator).
class LTF_BUILDER {
public:
    virtual ~LTF_BUILDER() = default;
    virtual void add_cache_text(uint32_t id, uint32_t file_index, const vhcore::STRING& text, int32_t variant) = 0;
    virtual void add_cache_word_pair(int32_t form, const vhcore::SYMBOL& word, const vhcore::STRING& text,
                                     bool is_prefix) = 0;
    virtual void set_language_name(const vhcore::STRING& name) = 0;
};

// The extensions of language text files (".ltf") and language caches (".ltc").
const vhcore::SYMBOL& ltf_extension_symbol();
const vhcore::SYMBOL& ltc_extension_symbol();

// Grammar words: word -> form -> text (the manager's prefix and suffix tables).
using GENDER_INFO_TABLE = WORD_TABLE;
void set_gender_text(GENDER_INFO_TABLE& table, const vhcore::SYMBOL& word, int32_t form, const vhcore::STRING& text);
const vhcore::STRING& get_gender_text(const GENDER_INFO_TABLE& table, const vhcore::SYMBOL& word, int32_t form);

// Drops bracketed notes, then turns \n, \" and \' into their characters.
vhcore::STRING unescape_ltf_value(const vhcore::STRING& value);

class LTF_READER final : public vhcore::KEY_VALUE_READER {
public:
    static constexpr uint32_t NO_BLOCK = 0xFFFFFFFF;

    // builder null: table mode (texts go to the manager's table).
    LTF_READER(TRANSLATION_MANAGER* manager, LTF_BUILDER* builder, uint32_t file_index);

    void begin_reading(int32_t& status, vhcore::STRING_READER& stream) override;
    void end_reading(int32_t& status, vhcore::STRING_READER& stream) override;
    void read_pair(int32_t& status, const vhcore::STRING& key, const vhcore::STRING& value) override;

    TRANSLATION_MANAGER* manager;
    LTF_BUILDER* builder;
    uint32_t current_id = NO_BLOCK;
    uint32_t file_index;
    vhcore::STRING key_text;
    TRANSLATION_ENTRY* current_entry = nullptr;
    bool text_stored = false;
};

}  // namespace vhtranslation
