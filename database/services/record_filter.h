#pragma once
// Record filters as the database sees them: a filter tests an object that
// exposes its properties, within a context that its rules may consult. The
// filter classes and their rules belong to the editor's filter panels; the
// database only runs them, from several search threads at once.
#include <cstdint>

#include "generic/core/reference_counted.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/typed_value.h"

namespace db {
class DATABASE_RECORD;
}

namespace vhmigration {

// An object a filter can test: its properties by four-character code.
class FILTERABLE {
public:
    virtual ~FILTERABLE();
    virtual bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const = 0;
};

// What filter rules may consult besides the object; a plain one is empty.
class FILTER_CONTEXT {
public:
    virtual ~FILTER_CONTEXT();
};

class FILTER : public vhcore::REFERENCE_COUNTED<FILTER> {
public:
    // Whether the object passes the filter's rules; `failed_rules` is raised
    // for each rule that fails. A filter that allows it is called from
    // several threads at once, each on a different object.
    virtual bool match(const FILTERABLE& object, const FILTER_CONTEXT& context, uint8_t& failed_rules) const = 0;
};

using FILTER_REFERENCE = vhcore::REFERENCE_COUNTER<FILTER>;

}  // namespace vhmigration

namespace db {

// One record seen by filter rules; made on the stack around each record.
class DATABASE_RECORD_FILTERABLE final : public vhmigration::FILTERABLE {
public:
    explicit DATABASE_RECORD_FILTERABLE(const DATABASE_RECORD* record) : record_(record) {}
    bool get_property(vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) const override;
    const DATABASE_RECORD* get_record() const { return record_; }

private:
    const DATABASE_RECORD* record_;
};

}  // namespace db
