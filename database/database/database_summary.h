#pragma once
// db::DATABASE_SUMMARY: the per-nation summary of the database, told of
// every change applied. Until the summary builder exists it keeps nothing
// and takes no change.
#include <cstdint>
#include <functional>

#include "generic/core/singleton.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/typed_value.h"

namespace db {

class DATABASE;

class DATABASE_SUMMARY : public vhcore::AUTOMATIC_SINGLETON<DATABASE_SUMMARY> {
public:
    virtual ~DATABASE_SUMMARY() = default;
    // True when the summary took the change (club names only, once it keeps them).
    virtual bool on_database_change(int32_t table_type, int32_t unique_id, vhcore::FOUR_CHAR_CODE property,
                                    const vhcore::TYPED_VALUE& new_value);
    // Empties its per-nation and per-competition entries.
    virtual void clear() {}
    // Names given by change files: a club's entry takes its short name, a
    // nation's its name or three-letter name, a competition's entry its long
    // or short name; entries the summary does not hold are passed over.
    virtual void set_club_name(int32_t unique_id, const vhcore::STRING& name) {
        (void)unique_id;
        (void)name;
    }
    virtual void set_nation_name(int32_t unique_id, const vhcore::STRING& name, bool three_letter) {
        (void)unique_id;
        (void)name;
        (void)three_letter;
    }
    virtual void set_comp_name(int32_t unique_id, const vhcore::STRING& name, bool short_name) {
        (void)unique_id;
        (void)name;
        (void)short_name;
    }
    // Whether it holds no entries yet, and filling it from the database.
    virtual bool is_empty() const { return true; }
    virtual void fill(const DATABASE& database) { (void)database; }
    // Gives every language entry the name `name_of` answers for its unique id
    // and present name.
    using LANGUAGE_NAMER = std::function<vhcore::STRING(int32_t unique_id, const vhcore::STRING& name)>;
    virtual void rename_languages(const LANGUAGE_NAMER& name_of) { (void)name_of; }
};

}  // namespace db
