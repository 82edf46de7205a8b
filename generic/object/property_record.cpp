#include "generic/object/property_record.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/object/typed_value.h"

namespace vhcore {

// ---------------------------------------------------------------- pooled values

MEMORY_POOL& typed_value_pool() {
    // Never destroyed: records released by exit handlers still give their
    // values back here.
    static MEMORY_POOL* pool = new MEMORY_POOL("TYPED_VALUE", 12'288, sizeof(TYPED_VALUE), false, false, 12'288,
                                               alignment_to_allocation_flags(alignof(TYPED_VALUE)));
    return *pool;
}

TYPED_VALUE* new_pooled_value() { return new (typed_value_pool().allocate()) TYPED_VALUE(); }

TYPED_VALUE* new_pooled_value_copy(const TYPED_VALUE& source) {
    return new (typed_value_pool().allocate()) TYPED_VALUE(source);
}

TYPED_VALUE* new_pooled_value_moved(TYPED_VALUE& source) {
    return new (typed_value_pool().allocate()) TYPED_VALUE(std::move(source));
}

void delete_pooled_value(TYPED_VALUE* value) {
    if (!value) return;
    value->~TYPED_VALUE();
    typed_value_pool().free(value);
}

namespace {

// Replaces `target` by a copy of `source`. The copy is made first: `source`
// may live inside what `target` holds now.
void replace_with_copy(TYPED_VALUE& target, const TYPED_VALUE& source) {
    if (&target == &source) return;
    TYPED_VALUE copy(source);
    target.assign_moved(copy);
}

void replace_with_moved(TYPED_VALUE& target, TYPED_VALUE& source) {
    if (&target == &source) return;
    TYPED_VALUE taken(std::move(source));
    target.assign_moved(taken);
}

uint32_t next_capacity(size_t capacity, size_t needed) {
    if (capacity == 0) return static_cast<uint32_t>(std::max<size_t>(4, needed));
    return static_cast<uint32_t>(std::max(capacity + capacity / 2, needed));
}

bool list_holds_code(const TYPED_LIST& codes, FOUR_CHAR_CODE code) {
    for (uint32_t i = 0; i < codes.size(); ++i) {
        if (static_cast<FOUR_CHAR_CODE>(codes.at(i).get_unsigned()) == code) return true;
    }
    return false;
}

void find_records_in_list(const TYPED_LIST& list, FOUR_CHAR_CODE code, std::vector<const RECORD*>& out) {
    for (uint32_t i = 0; i < list.size(); ++i) {
        const TYPED_VALUE& element = list.at(i);
        if (element.is_record()) {
            element.get_record().find_records_with_code(code, out, true);
        } else if (element.is_list()) {
            find_records_in_list(element.get_list(), code, out);
        }
    }
}

bool deep_equals(const TYPED_VALUE& a, const TYPED_VALUE& b, const TYPED_LIST& ignored, bool pass_down) {
    if (a.is_list() && b.is_list()) {
        const TYPED_LIST& la = a.get_list();
        const TYPED_LIST& lb = b.get_list();
        if (la.size() != lb.size()) return false;
        for (uint32_t i = 0; i < la.size(); ++i) {
            if (!deep_equals(la.at(i), lb.at(i), ignored, pass_down)) return false;
        }
        return true;
    }
    if (a.is_record() && b.is_record()) {
        return a.get_record().equals_ignoring(b.get_record(), pass_down ? ignored : TYPED_LIST::empty_list(),
                                              pass_down);
    }
    return TYPED_VALUE::equals(a, b);
}

bool matches(const TYPED_VALUE& candidate, const TYPED_VALUE& value, bool identity) {
    return identity ? &candidate == &value : TYPED_VALUE::equals(candidate, value);
}

}  // namespace

// ---------------------------------------------------------------- RECORD

RECORD::RECORD(const RECORD& other) {
    entries_.reserve(other.entries_.size());
    for (const ENTRY& e : other.entries_) {
        entries_.push_back({e.code, e.value ? new_pooled_value_copy(*e.value) : nullptr});
    }
}

RECORD::RECORD(RECORD&& other) noexcept : entries_(std::move(other.entries_)) { other.entries_.clear(); }

RECORD::RECORD(TYPED_VALUE&& value) { value.take_record(*this); }

RECORD::RECORD(FOUR_CHAR_CODE code, TYPED_VALUE&& value, uint32_t capacity) {
    entries_.reserve(std::max<uint32_t>(capacity, 1));
    entries_.push_back({code, new_pooled_value_moved(value)});
}

RECORD::RECORD(FOUR_CHAR_CODE code1, TYPED_VALUE&& value1, FOUR_CHAR_CODE code2, TYPED_VALUE&& value2,
               uint32_t capacity) {
    entries_.reserve(std::max<uint32_t>(capacity, 2));
    entries_.push_back({code1, new_pooled_value_moved(value1)});
    entries_.push_back({code2, new_pooled_value_moved(value2)});
}

RECORD::RECORD(SYMBOL key, TYPED_VALUE&& value) : RECORD(key.get_code(), std::move(value)) {}

RECORD::RECORD(SYMBOL key1, TYPED_VALUE&& value1, SYMBOL key2, TYPED_VALUE&& value2)
    : RECORD(key1.get_code(), std::move(value1), key2.get_code(), std::move(value2)) {}

RECORD::~RECORD() { clear(); }

const RECORD& RECORD::empty_record() {
    static const RECORD* shared = new RECORD();
    return *shared;
}

void RECORD::assign(const RECORD& other) {
    if (this == &other) return;
    RECORD copy(other);
    assign_moved(copy);
}

void RECORD::assign_moved(RECORD& other) noexcept {
    if (this == &other) return;
    clear();
    entries_.swap(other.entries_);
}

void RECORD::assign_from_value(TYPED_VALUE&& value) { value.take_record(*this); }

void RECORD::destroy() noexcept {
    clear();
    decltype(entries_)().swap(entries_);
}

const TYPED_VALUE& RECORD::value_at(uint32_t index) const {
    const TYPED_VALUE* v = entries_[index].value;
    return v ? *v : TYPED_VALUE::null_value();
}

TYPED_VALUE& RECORD::value_at_for_change(uint32_t index) {
    TYPED_VALUE*& v = entries_[index].value;
    if (!v) v = new_pooled_value();
    return *v;
}

RECORD::ENTRY* RECORD::find_entry(FOUR_CHAR_CODE code) {
    for (ENTRY& e : entries_) {
        if (e.code == code) return &e;
    }
    return nullptr;
}

const RECORD::ENTRY* RECORD::find_entry(FOUR_CHAR_CODE code) const {
    return const_cast<RECORD*>(this)->find_entry(code);
}

uint32_t RECORD::index_of(FOUR_CHAR_CODE code) const {
    const ENTRY* e = find_entry(code);
    return e ? static_cast<uint32_t>(e - entries_.data()) : NOT_FOUND;
}

TYPED_VALUE* RECORD::find_value(FOUR_CHAR_CODE code) const {
    const ENTRY* e = find_entry(code);
    return e ? e->value : nullptr;
}

bool RECORD::has(FOUR_CHAR_CODE code) const { return find_value(code) != nullptr; }

const TYPED_VALUE& RECORD::get(FOUR_CHAR_CODE code) const {
    const TYPED_VALUE* v = find_value(code);
    return v ? *v : TYPED_VALUE::null_value();
}

bool RECORD::get_bool(FOUR_CHAR_CODE code) const { return get(code).get_bool(); }

bool RECORD::get_copy(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    const TYPED_VALUE* v = find_value(code);
    if (!v) return false;
    replace_with_copy(out, *v);
    return true;
}

bool RECORD::get_copy_or_default(FOUR_CHAR_CODE code, TYPED_VALUE& out, const TYPED_VALUE& default_value) const {
    const TYPED_VALUE* v = find_value(code);
    replace_with_copy(out, v ? *v : default_value);
    return v != nullptr;
}

void RECORD::grow_for_one_more() {
    if (entries_.size() == entries_.capacity()) {
        entries_.reserve(next_capacity(entries_.capacity(), entries_.size() + 1));
    }
}

void RECORD::append_entry(FOUR_CHAR_CODE code, TYPED_VALUE* value) {
    // Room is made before the value exists, so nothing is left to release
    // when the array cannot grow.
    entries_.push_back({code, value});
}

void RECORD::add(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    grow_for_one_more();
    append_entry(code, new_pooled_value_copy(value));
}

void RECORD::add_moved(FOUR_CHAR_CODE code, TYPED_VALUE&& value) {
    grow_for_one_more();
    append_entry(code, new_pooled_value_moved(value));
}

TYPED_VALUE& RECORD::add_null(FOUR_CHAR_CODE code) {
    grow_for_one_more();
    TYPED_VALUE* value = new_pooled_value();
    append_entry(code, value);
    return *value;
}

void RECORD::set(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    ENTRY* e = find_entry(code);
    if (!e) {
        add(code, value);
    } else if (!e->value) {
        e->value = new_pooled_value_copy(value);
    } else {
        replace_with_copy(*e->value, value);
    }
}

void RECORD::set_moved(FOUR_CHAR_CODE code, TYPED_VALUE&& value) {
    ENTRY* e = find_entry(code);
    if (!e) {
        add_moved(code, std::move(value));
    } else if (!e->value) {
        e->value = new_pooled_value_moved(value);
    } else {
        replace_with_moved(*e->value, value);
    }
}

void RECORD::remove(FOUR_CHAR_CODE code) {
    auto kept = std::remove_if(entries_.begin(), entries_.end(), [code](ENTRY& e) {
        if (e.code != code) return false;
        delete_pooled_value(e.value);
        return true;
    });
    entries_.erase(kept, entries_.end());
}

void RECORD::remove_codes(const TYPED_LIST& codes) {
    for (uint32_t i = 0; i < codes.size(); ++i) remove(static_cast<FOUR_CHAR_CODE>(codes.at(i).get_unsigned()));
}

// How far ahead a container's release fetches the values it will release:
// they are scattered through the pool, and each costs a miss otherwise.
constexpr size_t RELEASE_PREFETCH_DISTANCE = 4;

void RECORD::clear() noexcept {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + RELEASE_PREFETCH_DISTANCE < n) __builtin_prefetch(entries_[i + RELEASE_PREFETCH_DISTANCE].value, 1);
        delete_pooled_value(entries_[i].value);
    }
    entries_.clear();
}

void RECORD::reserve(uint32_t count) {
    if (count > entries_.capacity()) entries_.reserve(count);
}

bool RECORD::equals(const RECORD& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (const ENTRY& e : entries_) {
        const ENTRY* match = other.find_entry(e.code);
        if (!match || !match->value) return false;
        if (!TYPED_VALUE::equals(e.value ? *e.value : TYPED_VALUE::null_value(), *match->value)) return false;
    }
    return true;
}

void RECORD::update_from(const RECORD& other) {
    if (this == &other) return;
    if (is_empty()) {
        assign(other);
        return;
    }
    for (uint32_t i = 0; i < other.size(); ++i) set(other.code_at(i), other.value_at(i));
}

void RECORD::update_from_moved(RECORD& other) {
    if (this == &other) return;
    if (is_empty()) {
        assign_moved(other);
        return;
    }
    for (ENTRY& e : other.entries_) {
        if (e.value) set_moved(e.code, std::move(*e.value));
    }
    other.clear();
}

void RECORD::add_missing(const RECORD& other) {
    if (this == &other) return;
    for (uint32_t i = 0; i < other.size(); ++i) {
        if (!find_entry(other.code_at(i))) add(other.code_at(i), other.value_at(i));
    }
}

void RECORD::add_missing_moved(RECORD& other) {
    if (this == &other) return;
    for (ENTRY& e : other.entries_) {
        if (find_entry(e.code)) continue;
        if (e.value) {
            add_moved(e.code, std::move(*e.value));
        } else {
            add_moved(e.code, TYPED_VALUE());
        }
    }
}

void RECORD::merge(const RECORD& other, bool merge_lists) {
    merge_except(other, merge_lists, TYPED_LIST::empty_list());
}

void RECORD::merge_except(const RECORD& other, bool merge_lists, const TYPED_LIST& replaced_codes) {
    for (uint32_t i = 0; i < other.size(); ++i) {
        const FOUR_CHAR_CODE code = other.code_at(i);
        const TYPED_VALUE& theirs = other.value_at(i);
        ENTRY* e = find_entry(code);
        if (!e || !e->value) {
            add(code, theirs);
            continue;
        }
        TYPED_VALUE& mine = *e->value;
        if (list_holds_code(replaced_codes, code)) {
            replace_with_copy(mine, theirs);
            continue;
        }
        if (mine.is_record() && theirs.is_record()) {
            if (RECORD* target = mine.get_record_pointer()) {
                if (target != &theirs.get_record())
                    target->merge_except(theirs.get_record(), merge_lists, replaced_codes);
                continue;
            }
        }
        if (merge_lists && mine.is_list() && theirs.is_list()) {
            TYPED_LIST* target = mine.get_list_pointer();
            const TYPED_LIST& source = theirs.get_list();
            auto all_records = [](const TYPED_LIST& l) {
                for (uint32_t k = 0; k < l.size(); ++k) {
                    if (!l.at(k).is_record()) return false;
                }
                return true;
            };
            if (target && target != &source && target->size() == source.size() && all_records(*target) &&
                all_records(source)) {
                for (uint32_t k = 0; k < source.size(); ++k) {
                    if (RECORD* element = target->at_for_change(k).get_record_pointer()) {
                        element->merge_except(source.at(k).get_record(), true, replaced_codes);
                    }
                }
                continue;
            }
        }
        replace_with_copy(mine, theirs);
    }
}

bool RECORD::copy_listed_to(RECORD& destination, const TYPED_LIST& codes) const {
    for (uint32_t i = 0; i < codes.size(); ++i) {
        const FOUR_CHAR_CODE code = static_cast<FOUR_CHAR_CODE>(codes.at(i).get_unsigned());
        if (const TYPED_VALUE* v = find_value(code)) destination.set(code, *v);
    }
    return true;
}

void RECORD::collect_codes(TYPED_LIST& out) const {
    out.reserve(out.size() + size());
    for (const ENTRY& e : entries_) out.push_back_moved(TYPED_VALUE(static_cast<unsigned>(e.code)));
}

bool RECORD::contains_value(const TYPED_VALUE& value, bool recursive, bool identity) const {
    for (const ENTRY& e : entries_) {
        if (!e.value) continue;
        const TYPED_VALUE& v = *e.value;
        if (matches(v, value, identity)) return true;
        if (recursive) {
            if (v.is_record() && v.get_record().contains_value(value, true, identity)) return true;
            if (v.is_list() && v.get_list().contains_value(value, true, identity)) return true;
        }
    }
    return false;
}

void RECORD::find_records_with_code(FOUR_CHAR_CODE code, std::vector<const RECORD*>& out, bool recursive) const {
    for (const ENTRY& e : entries_) {
        if (e.code == code) out.push_back(this);
        if (!recursive || !e.value) continue;
        if (e.value->is_record()) {
            e.value->get_record().find_records_with_code(code, out, true);
        } else if (e.value->is_list()) {
            find_records_in_list(e.value->get_list(), code, out);
        }
    }
}

void RECORD::collect_records_with_code(FOUR_CHAR_CODE code, TYPED_LIST& out, bool recursive) const {
    std::vector<const RECORD*> found;
    find_records_with_code(code, found, recursive);
    out.reserve(out.size() + static_cast<uint32_t>(found.size()));
    for (const RECORD* r : found) out.push_back_moved(TYPED_VALUE(*r));
}

bool RECORD::equals_ignoring(const RECORD& other, const TYPED_LIST& ignored, bool pass_down) const {
    const bool none_ignored = ignored.is_empty();
    if (none_ignored && size() != other.size()) return false;
    for (const ENTRY& e : entries_) {
        if (!none_ignored && list_holds_code(ignored, e.code)) continue;
        const ENTRY* match = other.find_entry(e.code);
        if (!match || !match->value) return false;
        if (!deep_equals(e.value ? *e.value : TYPED_VALUE::null_value(), *match->value, ignored, pass_down)) {
            return false;
        }
    }
    if (none_ignored) return true;
    for (const ENTRY& e : other.entries_) {
        if (list_holds_code(ignored, e.code)) continue;
        if (!has(e.code)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- TYPED_LIST

TYPED_LIST::TYPED_LIST(const TYPED_LIST& other) {
    items_.reserve(other.items_.size());
    for (const TYPED_VALUE* v : other.items_) items_.push_back(v ? new_pooled_value_copy(*v) : nullptr);
}

TYPED_LIST::TYPED_LIST(TYPED_LIST&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }

TYPED_LIST::TYPED_LIST(TYPED_VALUE&& value) { assign_from_value(std::move(value)); }

TYPED_LIST::~TYPED_LIST() { clear(); }

const TYPED_LIST& TYPED_LIST::empty_list() {
    static const TYPED_LIST* shared = new TYPED_LIST();
    return *shared;
}

void TYPED_LIST::assign(const TYPED_LIST& other) {
    if (this == &other) return;
    TYPED_LIST copy(other);
    assign_moved(copy);
}

void TYPED_LIST::assign_moved(TYPED_LIST& other) noexcept {
    if (this == &other) return;
    clear();
    items_.swap(other.items_);
}

void TYPED_LIST::assign_from_value(TYPED_VALUE&& value) {
    TYPED_LIST* held = value.traits && value.get_traits_kind() == TYPED_KIND_LIST ? value.get_list_pointer() : nullptr;
    if (held) {
        assign_moved(*held);
    } else if (this != &empty_list()) {
        clear();
    }
    TYPED_VALUE released;
    value.assign_moved(released);
}

void TYPED_LIST::destroy() noexcept {
    clear();
    decltype(items_)().swap(items_);
}

void TYPED_LIST::clear() noexcept {
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + RELEASE_PREFETCH_DISTANCE < n) __builtin_prefetch(items_[i + RELEASE_PREFETCH_DISTANCE], 1);
        delete_pooled_value(items_[i]);
    }
    items_.clear();
}

void TYPED_LIST::reserve(uint32_t count) {
    if (count > items_.capacity()) items_.reserve(count);
}

const TYPED_VALUE& TYPED_LIST::at(uint32_t index) const {
    const TYPED_VALUE* v = items_[index];
    return v ? *v : TYPED_VALUE::null_value();
}

TYPED_VALUE& TYPED_LIST::at_for_change(uint32_t index) {
    TYPED_VALUE*& v = items_[index];
    if (!v) v = new_pooled_value();
    return *v;
}

void TYPED_LIST::grow_for_one_more() {
    if (items_.size() == items_.capacity()) items_.reserve(next_capacity(items_.capacity(), items_.size() + 1));
}

void TYPED_LIST::push_back(const TYPED_VALUE& value) {
    grow_for_one_more();
    items_.push_back(new_pooled_value_copy(value));
}

void TYPED_LIST::push_back_moved(TYPED_VALUE&& value) {
    grow_for_one_more();
    items_.push_back(new_pooled_value_moved(value));
}

TYPED_VALUE& TYPED_LIST::push_back_null() {
    grow_for_one_more();
    TYPED_VALUE* value = new_pooled_value();
    items_.push_back(value);
    return *value;
}

void TYPED_LIST::insert_at(const TYPED_VALUE& value, uint32_t index) {
    grow_for_one_more();
    const size_t at = std::min<size_t>(index, items_.size());
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), new_pooled_value_copy(value));
}

void TYPED_LIST::insert_moved(TYPED_VALUE&& value, uint32_t index) {
    grow_for_one_more();
    const size_t at = std::min<size_t>(index, items_.size());
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), new_pooled_value_moved(value));
}

void TYPED_LIST::set_at(const TYPED_VALUE& value, uint32_t index) {
    if (index >= items_.size()) items_.resize(static_cast<size_t>(index) + 1, nullptr);
    TYPED_VALUE*& slot_value = items_[index];
    if (!slot_value) {
        slot_value = new_pooled_value_copy(value);
    } else {
        replace_with_copy(*slot_value, value);
    }
}

void TYPED_LIST::set_at_moved(TYPED_VALUE&& value, uint32_t index) {
    if (index >= items_.size()) items_.resize(static_cast<size_t>(index) + 1, nullptr);
    TYPED_VALUE*& slot_value = items_[index];
    if (!slot_value) {
        slot_value = new_pooled_value_moved(value);
    } else {
        replace_with_moved(*slot_value, value);
    }
}

void TYPED_LIST::append(const TYPED_LIST& other) {
    const size_t count = other.items_.size();  // fixed before growing: `other` may be this list
    reserve(static_cast<uint32_t>(items_.size() + count));
    for (size_t i = 0; i < count; ++i) {
        const TYPED_VALUE* v = other.items_[i];
        items_.push_back(v ? new_pooled_value_copy(*v) : nullptr);
    }
}

void TYPED_LIST::append_moved(TYPED_LIST& other) {
    if (this == &other) return;
    reserve(static_cast<uint32_t>(items_.size() + other.items_.size()));
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    other.items_.clear();
}

bool TYPED_LIST::add_unique_moved(TYPED_VALUE&& value) {
    for (uint32_t i = 0; i < size(); ++i) {
        if (TYPED_VALUE::equals(at(i), value)) return false;
    }
    push_back_moved(std::move(value));
    return true;
}

void TYPED_LIST::retain_only(const TYPED_LIST& other) {
    if (this == &other) return;
    for (size_t i = items_.size(); i-- > 0;) {
        const TYPED_VALUE& mine = at(static_cast<uint32_t>(i));
        bool found = false;
        for (uint32_t k = 0; k < other.size() && !found; ++k) found = TYPED_VALUE::equals(mine, other.at(k));
        if (!found) {
            delete_pooled_value(items_[i]);
            items_.erase(items_.begin() + static_cast<ptrdiff_t>(i));
        }
    }
}

bool TYPED_LIST::equals(const TYPED_LIST& other) const {
    if (size() != other.size()) return false;
    for (uint32_t i = 0; i < size(); ++i) {
        if (!TYPED_VALUE::equals(at(i), other.at(i))) return false;
    }
    return true;
}

bool TYPED_LIST::contains_value(const TYPED_VALUE& value, bool recursive, bool identity) const {
    for (const TYPED_VALUE* v : items_) {
        if (!v) continue;
        if (matches(*v, value, identity)) return true;
        if (recursive) {
            if (v->is_record() && v->get_record().contains_value(value, true, identity)) return true;
            if (v->is_list() && v->get_list().contains_value(value, true, identity)) return true;
        }
    }
    return false;
}

STRING TYPED_LIST::to_text(bool brackets) const {
    std::string text;
    if (brackets) text += '[';
    for (uint32_t i = 0; i < size(); ++i) {
        if (i) text += ", ";
        const TYPED_VALUE& v = at(i);
        if (v.get_kind() == TYPED_KIND_INT) {
            const int32_t number = static_cast<int32_t>(v.get_int());
            text += std::to_string(number);
            text += " (";
            text += make_code_string(static_cast<FOUR_CHAR_CODE>(number)).view();
            text += ')';
        } else {
            text += v.get_string().view();
        }
    }
    if (brackets) text += ']';
    return STRING(std::string_view(text));
}

}  // namespace vhcore
