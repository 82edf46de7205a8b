#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"

#include <new>

namespace vhcore {

// The built-in traits, constructed in this order.
struct TYPED_TRAITS_MANAGER::EMBEDDED {
    NULL_TYPED_TRAITS null_traits;
    RAW_TYPED_TRAITS<bool> bool_traits{TYPED_KIND_BOOL};
    RAW_TYPED_TRAITS<int> int_traits{TYPED_KIND_INT};
    RAW_TYPED_TRAITS<unsigned> unsigned_traits{TYPED_KIND_UNSIGNED};
    RAW_TYPED_TRAITS<long long> int64_traits{TYPED_KIND_INT64};
    RAW_TYPED_TRAITS<unsigned long long> uint64_traits{TYPED_KIND_UINT64};
    RAW_TYPED_TRAITS<float> float_traits{TYPED_KIND_FLOAT};
    RAW_TYPED_TRAITS<double> double_traits{TYPED_KIND_DOUBLE};
    STRING_TYPED_TRAITS string_traits;
    SYMBOL_TYPED_TRAITS symbol_traits;
    LIST_TYPED_TRAITS list_traits;
    RECORD_TYPED_TRAITS record_traits;
    DATE_TIME_TYPED_TRAITS date_time_traits;
};

TYPED_TRAITS_MANAGER::EMBEDDED& TYPED_TRAITS_MANAGER::built_in() {
    alignas(EMBEDDED) static unsigned char storage[sizeof(EMBEDDED)];
    static EMBEDDED* const made = new (storage) EMBEDDED;
    return *made;
}

TYPED_TRAITS_MANAGER::TYPED_TRAITS_MANAGER() : embedded_(&built_in()) {
    const EMBEDDED& e = *embedded_;
    const TYPED_TRAITS* const all[] = {&e.null_traits,     &e.bool_traits,   &e.int_traits,    &e.unsigned_traits,
                                       &e.int64_traits,    &e.uint64_traits, &e.float_traits,  &e.double_traits,
                                       &e.string_traits,   &e.symbol_traits, &e.list_traits,   &e.record_traits,
                                       &e.date_time_traits};
    for (const TYPED_TRAITS* traits : all) by_kind_[traits->get_kind_byte()] = traits;
}

TYPED_TRAITS_MANAGER::~TYPED_TRAITS_MANAGER() = default;

const NULL_TYPED_TRAITS& TYPED_TRAITS_MANAGER::null_traits() const { return embedded_->null_traits; }
const RAW_TYPED_TRAITS<bool>& TYPED_TRAITS_MANAGER::bool_traits() const { return embedded_->bool_traits; }
const RAW_TYPED_TRAITS<int>& TYPED_TRAITS_MANAGER::int_traits() const { return embedded_->int_traits; }
const RAW_TYPED_TRAITS<unsigned>& TYPED_TRAITS_MANAGER::unsigned_traits() const { return embedded_->unsigned_traits; }
const RAW_TYPED_TRAITS<long long>& TYPED_TRAITS_MANAGER::int64_traits() const { return embedded_->int64_traits; }
const RAW_TYPED_TRAITS<unsigned long long>& TYPED_TRAITS_MANAGER::uint64_traits() const {
    return embedded_->uint64_traits;
}
const RAW_TYPED_TRAITS<float>& TYPED_TRAITS_MANAGER::float_traits() const { return embedded_->float_traits; }
const RAW_TYPED_TRAITS<double>& TYPED_TRAITS_MANAGER::double_traits() const { return embedded_->double_traits; }
const STRING_TYPED_TRAITS& TYPED_TRAITS_MANAGER::string_traits() const { return embedded_->string_traits; }
const SYMBOL_TYPED_TRAITS& TYPED_TRAITS_MANAGER::symbol_traits() const { return embedded_->symbol_traits; }
const LIST_TYPED_TRAITS& TYPED_TRAITS_MANAGER::list_traits() const { return embedded_->list_traits; }
const RECORD_TYPED_TRAITS& TYPED_TRAITS_MANAGER::record_traits() const { return embedded_->record_traits; }
const DATE_TIME_TYPED_TRAITS& TYPED_TRAITS_MANAGER::date_time_traits() const { return embedded_->date_time_traits; }

}  // namespace vhcore
