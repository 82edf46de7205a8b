#include "database/services/sorted_record_lists.h"

#include "database/records/comp_records.h"
#include "generic/core/unicode.h"
#include "generic/object/property_record.h"

namespace db {

namespace {

constexpr vhcore::FOUR_CHAR_CODE VERSION_CODE = vhcore::make_four_char_code("vers");

vhapplication::VERSION_NUMBER version_of(const vhcore::TYPED_VALUE& description) {
    vhapplication::VERSION_NUMBER version;
    version.parse(description.get_record().get(VERSION_CODE).get_string());
    return version;
}

int32_t id_of(const RECORD_FIELD& field) {
    const DATABASE_RECORD* record = field.get();
    return record ? record->unique_id : -1;
}

}  // namespace

bool common_name_text_before(const vhcore::STRING* a, const vhcore::STRING* b) {
    if (!a) return false;
    if (!b) return true;
    return vhcore::compare_utf8(a->c_str(), b->c_str(), -1, a->length(), b->length()) < 0;
}

bool version_before(const vhapplication::VERSION_NUMBER& a, const vhapplication::VERSION_NUMBER& b) {
    const auto unsigned_of = [](int32_t value) { return static_cast<uint32_t>(value); };
    if (a.major != b.major) return unsigned_of(a.major) < unsigned_of(b.major);
    if (a.minor != b.minor) return unsigned_of(a.minor) < unsigned_of(b.minor);
    if (a.patch != b.patch) return unsigned_of(a.patch) < unsigned_of(b.patch);
    if (a.build != b.build) return a.build < b.build;
    return unsigned_of(a.stage) < unsigned_of(b.stage);
}

bool change_archive_version_before(const vhcore::TYPED_VALUE& a, const vhcore::TYPED_VALUE& b) {
    return version_before(version_of(a), version_of(b));
}

void sort_change_archives_by_version(vhcore::TYPED_VALUE** first, vhcore::TYPED_VALUE** last) {
    std::sort(first, last, [](const vhcore::TYPED_VALUE* a, const vhcore::TYPED_VALUE* b) {
        return change_archive_version_before(*a, *b);
    });
}

bool fixture_name_key_before(const FIXTURE_NAME_KEY* a, const FIXTURE_NAME_KEY* b) {
    if (!a || !b) return a && !b;
    for (size_t n = 0; n < a->size(); ++n)
        if ((*a)[n] != (*b)[n]) return (*a)[n] < (*b)[n];
    return false;
}

FIXTURE_NAME_KEY get_fixture_name_key(const FIXTURE_NAME& name) {
    return {id_of(name.comp), id_of(name.stage_names[0]), id_of(name.stage_names[1]), id_of(name.stage_names[2]),
            id_of(name.linked_comp)};
}

bool compare_fixture_name_keys(const FIXTURE_NAME* a, const FIXTURE_NAME* b) {
    if (!a || !b) return a && !b;
    const FIXTURE_NAME_KEY key_a = get_fixture_name_key(*a);
    const FIXTURE_NAME_KEY key_b = get_fixture_name_key(*b);
    return fixture_name_key_before(&key_a, &key_b);
}

void sort_fixture_name_index(FIXTURE_NAME** first, FIXTURE_NAME** last) {
    sort_fixture_name_index(first, last, [](const FIXTURE_NAME* name) { return get_fixture_name_key(*name); });
}

}  // namespace db
