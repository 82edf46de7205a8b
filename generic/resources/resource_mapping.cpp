#include "generic/resources/resource_mapping.h"

#include <algorithm>

#include "generic/memory/memory_pool.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

namespace {

// Mappings may be released on any thread, so their pool is the locked kind.
vhcore::MEMORY_POOL& mapping_pool() {
    static vhcore::MEMORY_POOL* pool =
        new vhcore::MEMORY_POOL("RESOURCE_MAPPING_IMP", 1024, sizeof(RESOURCE_MAPPING_IMP), false, false, 1024, 0);
    return *pool;
}

// A damaged count must not size the entries before the first read fails.
constexpr uint32_t MAXIMUM_PRESIZED_ENTRIES = 4096;

template <class SET, class TABLE>
SET* follow(TABLE& table, RESOURCE_ID name, const vhcore::STRING& filter_text, RESOURCE_ID& resolved) {
    RESOURCE_ID current = name;
    bool may_follow = true;
    std::vector<RESOURCE_ID> visited;
    for (;;) {
        resolved = current;
        auto found = table.find(current);
        if (found == table.end()) return nullptr;
        SET* set = &found->second;
        if (!may_follow) return set;
        const RESOURCE_MAPPING_IMP* mapping = find_mapping(*set);
        if (!mapping) return set;
        const RESOURCE_MAPPING_ENTRY* chosen = mapping->choose_entry(filter_text);
        if (!chosen) return set;
        // A name met twice means the mappings run in a circle.
        if (std::find(visited.begin(), visited.end(), current) != visited.end()) return nullptr;
        visited.push_back(current);
        current = chosen->target;
        may_follow = !chosen->final;
    }
}

}  // namespace

RESOURCE_MAPPING_IMP::RESOURCE_MAPPING_IMP() : RESOURCE_IMP({}, {}) { entries.push_back({}); }

RESOURCE_MAPPING_IMP::RESOURCE_MAPPING_IMP(RESOURCE_ID target, const vhcore::STRING& filter, bool final)
    : RESOURCE_IMP({}, {}) {
    entries.push_back({target, filter, final});
}

RESOURCE_MAPPING_IMP::~RESOURCE_MAPPING_IMP() = default;

void* RESOURCE_MAPPING_IMP::operator new(size_t) { return mapping_pool().allocate(); }

void RESOURCE_MAPPING_IMP::operator delete(void* block, size_t) {
    if (block) mapping_pool().free(block);
}

const RESOURCE_TYPE* RESOURCE_MAPPING_IMP::get_type() const { return &RESOURCE_MAPPING_TYPE_IMP::get_instance(); }

void RESOURCE_MAPPING_IMP::add_entry(RESOURCE_ID target, const vhcore::STRING& filter, bool final) {
    entries.push_back({target, filter, final});
}

const RESOURCE_MAPPING_ENTRY* RESOURCE_MAPPING_IMP::choose_entry(const vhcore::STRING& filter_text) const {
    if (entries.empty()) return nullptr;
    if (filter_text.is_empty()) return &entries.front();
    for (const RESOURCE_MAPPING_ENTRY& entry : entries) {
        if (entry.filter.is_empty() || entry.filter.view() == filter_text.view()) return &entry;
    }
    return nullptr;
}

int32_t RESOURCE_MAPPING_IMP::read_cache(vhcore::INPUT_STREAM* stream) {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    uint32_t count = 0;
    if (vhcore::read_uint32(*stream, count) != vhcore::STREAM_STATUS_GOOD) return stream->status;
    entries.clear();
    entries.reserve(std::min(count, MAXIMUM_PRESIZED_ENTRIES));
    for (uint32_t i = 0; i < count; ++i) {
        RESOURCE_MAPPING_ENTRY entry;
        vhcore::STRING target;
        uint8_t final = 0;
        vhcore::read_string(*stream, target);
        vhcore::read_string(*stream, entry.filter);
        vhcore::read_uint8(*stream, final);
        if (!stream->is_good()) break;
        entry.target = RESOURCE_ID::from_string(target);
        entry.final = final != 0;
        entries.push_back(std::move(entry));
    }
    return stream->status;
}

int32_t RESOURCE_MAPPING_IMP::write_cache(vhcore::OUTPUT_STREAM* stream) const {
    if (!stream) return vhcore::STREAM_STATUS_NOT_POSSIBLE;
    vhcore::write_uint32(*stream, static_cast<uint32_t>(entries.size()));
    for (const RESOURCE_MAPPING_ENTRY& entry : entries) {
        if (!stream->is_good()) break;
        vhcore::write_resource_id(*stream, entry.target);
        vhcore::write_string(*stream, entry.filter);
        vhcore::write_uint8(*stream, entry.final ? 1 : 0);
    }
    return stream->status;
}

RESOURCE_MAPPING_TYPE_IMP& RESOURCE_MAPPING_TYPE_IMP::get_instance() {
    static RESOURCE_MAPPING_TYPE_IMP instance;
    return instance;
}

RESOURCE_REFERENCE RESOURCE_MAPPING_TYPE_IMP::create_resource(const vhcore::FILE_ITEM_REFERENCE&,
                                                              const RESOURCE_CACHE_REFERENCE&) {
    return RESOURCE_REFERENCE(new RESOURCE_MAPPING_IMP());
}

RESOURCE_MAPPING_IMP* find_mapping(const RESOURCE_SET& set) {
    const RESOURCE_TYPE* type = &RESOURCE_MAPPING_TYPE_IMP::get_instance();
    for (const RESOURCE_REFERENCE& resource : set) {
        if (resource && resource->get_type() == type) return static_cast<RESOURCE_MAPPING_IMP*>(resource.get());
    }
    return nullptr;
}

RESOURCE_SET* follow_resource_mappings(RESOURCE_TABLE& table, RESOURCE_ID name, const vhcore::STRING& filter_text,
                                       RESOURCE_ID& resolved) {
    return follow<RESOURCE_SET>(table, name, filter_text, resolved);
}

const RESOURCE_SET* follow_resource_mappings(const RESOURCE_TABLE& table, RESOURCE_ID name,
                                             const vhcore::STRING& filter_text, RESOURCE_ID& resolved) {
    return follow<const RESOURCE_SET>(table, name, filter_text, resolved);
}

}  // namespace vhapplication
