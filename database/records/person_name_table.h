#pragma once
// The translated person names of one language: a map from a person-name key
// (three texts, a 32-bit, a 16-bit and an 8-bit number, compared field by
// field) to the name shown. Read from "<L>person_names.dat" in a language
// archive's root: a data-file header, then records up to the first one whose
// translated name is empty (or the end of the stream); no count.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/streams/stream.h"

namespace db {

struct PERSON_NAME_KEY {
    vhcore::STRING first;
    vhcore::STRING second;
    vhcore::STRING third;
    int32_t number = 0;
    uint16_t second_number = 0;
    uint8_t third_number = 0;
};

bool operator<(const PERSON_NAME_KEY& a, const PERSON_NAME_KEY& b);

class PERSON_NAME_TABLE {
public:
    // "<language id>person_names".
    static vhcore::STRING file_name(int32_t language_id);

    // Empties the table, then reads the language's file from the archive
    // root. False when the file is missing or a record breaks off after its
    // translated name; a record that ends before that ends the table.
    bool read(int32_t language_id, const vhcore::FILE_ITEM& archive_root);
    // The records of a stream past its header, as `read` takes them.
    bool read_records(vhcore::INPUT_STREAM& stream);
    // Writes the records and the empty name that ends them.
    bool write_records(vhcore::OUTPUT_STREAM& stream) const;

    void assign(const PERSON_NAME_TABLE& source) { entries_ = source.entries_; }
    void destroy() { entries_.clear(); }
    void set(const PERSON_NAME_KEY& key, const vhcore::STRING& name) { entries_[key] = name; }
    // The translation of the key; null when there is none.
    const vhcore::STRING* find(const PERSON_NAME_KEY& key) const;
    size_t size() const { return entries_.size(); }

private:
    std::map<PERSON_NAME_KEY, vhcore::STRING> entries_;
};

}  // namespace db
