#include "database/records/blocked_names.h"

#include "database/records/stream_counts.h"
#include "generic/object/typed_stream.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

// The least an entry takes: two text lengths.
constexpr int64_t MINIMUM_ENTRY_BYTES = 8;

int32_t read_first(vhcore::INPUT_STREAM& stream, BLOCKED_NAME& entry) {
    return vhcore::read_string(stream, entry.first_name);
}
int32_t read_second(vhcore::INPUT_STREAM& stream, BLOCKED_NAME& entry) {
    return vhcore::read_string(stream, entry.second_name);
}
int32_t read_first(vhcore::INPUT_STREAM& stream, SWEAR_WORD& entry) { return vhcore::read_string(stream, entry.word); }
int32_t read_second(vhcore::INPUT_STREAM& stream, SWEAR_WORD& entry) {
    return vhcore::read_symbol(stream, entry.language);
}

template <class ENTRY>
int32_t read_pairs(vhcore::INPUT_STREAM& stream, std::vector<std::unique_ptr<ENTRY>>& list) {
    uint32_t count = 0;
    vhcore::read_uint32(stream, count);
    if (!stream.is_good()) return stream.status;
    if (count >= NAME_LIST_COUNT_LIMIT) return 1;
    // Room for what the stream can hold at most, never the bare count.
    const size_t wanted = list.size() + static_cast<size_t>(bounded_reserve(stream, count, MINIMUM_ENTRY_BYTES));
    if (list.capacity() < wanted) list.reserve(wanted);
    if (count == 0) return stream.status;
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<ENTRY>();
        if (read_first(stream, *entry) != 0) return 1;
        if (read_second(stream, *entry) != 0 || !stream.is_good()) return 1;
        list.push_back(std::move(entry));
    }
    return stream.status;
}

}  // namespace

int32_t read_blocked_names(vhcore::INPUT_STREAM& stream, BLOCKED_NAME_LIST& list) { return read_pairs(stream, list); }

int32_t read_swear_words(vhcore::INPUT_STREAM& stream, SWEAR_WORD_LIST& list) { return read_pairs(stream, list); }

int32_t write_blocked_names(vhcore::OUTPUT_STREAM& stream, const BLOCKED_NAME_LIST& list) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.size()));
    for (const auto& entry : list) {
        vhcore::write_string(stream, entry->first_name);
        if (vhcore::write_string(stream, entry->second_name) != 0) return 1;
    }
    return stream.status;
}

int32_t write_swear_words(vhcore::OUTPUT_STREAM& stream, const SWEAR_WORD_LIST& list) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.size()));
    for (const auto& entry : list) {
        vhcore::write_string(stream, entry->word);
        if (vhcore::write_symbol(stream, entry->language) != 0) return 1;
    }
    return stream.status;
}

}  // namespace db
