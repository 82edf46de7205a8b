#pragma once
// Serialised objects of one type kept in one ".obs" file and found again by
// key. Each object is written through its own compression stream; an
// in-memory entry list records where each lies. With a size limit the file
// works as a ring: writing restarts at the beginning and the entries whose
// bytes are overwritten are dropped.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/allocation.h"
#include "generic/memory/memory_pool.h"
#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace db {

constexpr uint32_t COUNTED_VECTOR_LIMIT = 1u << 27;
constexpr int64_t OBJECT_STORAGE_COPY_BLOCK = 524288;

// Reads a u32 count and that many elements, each made by `create_and_read`
// (answers the element or null when its read failed). Answers the stream's
// status, 1 for a count at or above 2^27 or a failed element; elements read
// before a failure stay in the vector.
template <typename T, typename CREATE_AND_READ>
int32_t read_counted_record_vector(vhcore::INPUT_STREAM& stream, std::vector<std::unique_ptr<T>>& out,
                                   CREATE_AND_READ create_and_read) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return stream.status;
    if (count >= COUNTED_VECTOR_LIMIT) return 1;
    // The count comes from the data: reserve a modest start and let the
    // vector grow with what is really there.
    out.reserve(out.size() + std::min<uint32_t>(count, 4096));
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<T> element = create_and_read(stream);
        if (!element) return 1;
        if (!stream.is_good()) break;
        out.push_back(std::move(element));
    }
    return stream.status;
}

// Copies `count` bytes between streams through one fixed block; stops at the
// first stream error. A count below 1 copies nothing and succeeds.
bool copy_stream_bytes(vhcore::INPUT_STREAM& from, vhcore::OUTPUT_STREAM& to, int64_t count);

class OBJECT_STORAGE_ENTRY_BASE {
public:
    virtual ~OBJECT_STORAGE_ENTRY_BASE() = default;
    virtual bool save(vhcore::OUTPUT_STREAM& stream) const;
    virtual bool load(vhcore::INPUT_STREAM& stream);

    bool overlaps(const OBJECT_STORAGE_ENTRY_BASE& other) const {
        return int64_t{offset} + length - 1 >= other.offset && int64_t{other.offset} + other.length - 1 >= offset;
    }

    int32_t offset = 0;
    int32_t length = 0;
};

// KEY offers write(OUTPUT_STREAM&) -> bool, read(INPUT_STREAM&) -> bool, ==.
template <typename KEY>
class OBJECT_STORAGE_ENTRY : public OBJECT_STORAGE_ENTRY_BASE {
public:
    OBJECT_STORAGE_ENTRY() = default;
    explicit OBJECT_STORAGE_ENTRY(const KEY& entry_key) : key(entry_key) {}
    bool save(vhcore::OUTPUT_STREAM& stream) const override {
        return key.write(stream) && OBJECT_STORAGE_ENTRY_BASE::save(stream);
    }
    bool load(vhcore::INPUT_STREAM& stream) override {
        return key.read(stream) && OBJECT_STORAGE_ENTRY_BASE::load(stream);
    }

    // Entries come from one pool per key type.
    static void* operator new(size_t size) {
        // A derived kind that adds fields does not fit the pool.
        if (size != sizeof(OBJECT_STORAGE_ENTRY)) return ::operator new(size);
        return pool().allocate();
    }
    static void operator delete(void* block, size_t size) {
        if (!block) return;
        if (size != sizeof(OBJECT_STORAGE_ENTRY)) {
            ::operator delete(block);
        } else {
            pool().free(block);
        }
    }

    KEY key{};

private:
    static vhcore::MEMORY_POOL& pool() {
        // Leaked on purpose: entries may still be freed by static destructors.
        static vhcore::MEMORY_POOL* shared = new vhcore::MEMORY_POOL(
            "OBJECT_STORAGE_ENTRY<KEY_CLASS>", 256, sizeof(OBJECT_STORAGE_ENTRY), false, false, 256,
            vhcore::alignment_to_allocation_flags(alignof(OBJECT_STORAGE_ENTRY)));
        return *shared;
    }
};

class OBJECT_STORAGE_BASE {
public:
    static constexpr uint8_t COMPRESSION_NONE = 0;
    static constexpr uint8_t COMPRESSION_ZLIB = 1;
    static constexpr uint8_t COMPRESSION_ZSTD = 3;

    // A limit of 0 or below means no limit: -1 is the usual mark, and 0 is
    // what an owner passes when its rules set no size (taken literally it
    // would keep only the newest object).
    OBJECT_STORAGE_BASE(vhcore::INPUT_STREAM_REFERENCE input, vhcore::OUTPUT_STREAM_REFERENCE output,
                        int32_t size_limit, bool compress);
    virtual ~OBJECT_STORAGE_BASE() = default;
    OBJECT_STORAGE_BASE(const OBJECT_STORAGE_BASE&) = delete;
    OBJECT_STORAGE_BASE& operator=(const OBJECT_STORAGE_BASE&) = delete;

    virtual void clear();
    void set_version(uint16_t new_version) { version = new_version; }

    // Reads limit, write offset, compression and high-water mark, then copies
    // the file's bytes from the save into the file and applies the byte-order
    // flag to both file streams. A block with a negative offset or mark or an
    // unknown compression is refused; when the file bytes cannot be restored
    // the mark drops to 0, so no entry reads what was not restored.
    bool load_state(vhcore::INPUT_STREAM& stream);

    int32_t limit;
    int32_t write_offset = 0;
    int32_t high_water_mark = 0;
    uint16_t version = 1;
    uint8_t compression;
    vhcore::INPUT_STREAM_REFERENCE input_stream;
    vhcore::OUTPUT_STREAM_REFERENCE output_stream;

protected:
    bool has_limit() const { return limit > 0; }
    // The stream to write an object through at `offset` (the version already
    // written), or none.
    vhcore::OUTPUT_STREAM_REFERENCE open_for_write(int32_t offset);
    // The stream to read the object of that entry from (the version already
    // read), limited to the entry's bytes; none when it cannot be had.
    vhcore::INPUT_STREAM_REFERENCE open_for_read(const OBJECT_STORAGE_ENTRY_BASE& entry);
    // Writes fields 3 to 8 of the saved block.
    bool save_state(vhcore::OUTPUT_STREAM& stream);
};

// Opens "name.obs" in the "temporary_application" folder for reading and
// writing (version 1; a file of another version is made anew). Either stream
// may come back none.
std::pair<vhcore::INPUT_STREAM_REFERENCE, vhcore::OUTPUT_STREAM_REFERENCE> open_object_storage_streams(
    const vhcore::STRING& name);

template <typename OBJECT, typename KEY>
class OBJECT_STORAGE_STANDARD : public OBJECT_STORAGE_BASE {
public:
    using ENTRY = OBJECT_STORAGE_ENTRY<KEY>;
    using OBJECT_STORAGE_BASE::OBJECT_STORAGE_BASE;

    void clear() override {
        entries.clear();
        OBJECT_STORAGE_BASE::clear();
    }

    // The saved block: byte 1, the entry list, then the state and the file.
    bool save_entries(vhcore::OUTPUT_STREAM& stream) {
        vhcore::write_uint8(stream, 1);
        vhcore::write_uint32(stream, static_cast<uint32_t>(entries.size()));
        for (const auto& entry : entries) {
            if (!entry->save(stream)) return false;
        }
        return save_state(stream);
    }

    // Reads a block written by save_entries (the leading byte is not checked).
    // A block that cannot be read whole leaves the storage empty rather than
    // with entries that point at bytes never restored.
    bool load_entries(vhcore::INPUT_STREAM& stream) {
        uint8_t marker = 0;
        entries.clear();
        if (vhcore::read_uint8(stream, marker) != vhcore::STREAM_STATUS_GOOD) return false;
        const int32_t status = read_counted_record_vector(stream, entries, [](vhcore::INPUT_STREAM& s) {
            auto entry = std::make_unique<ENTRY>();
            if (!entry->load(s)) entry.reset();
            return entry;
        });
        if (status == vhcore::STREAM_STATUS_GOOD && load_state(stream)) return true;
        clear();
        return false;
    }

    std::vector<std::unique_ptr<ENTRY>> entries;
};

template <typename OBJECT, typename KEY>
class OBJECT_STORAGE : public OBJECT_STORAGE_STANDARD<OBJECT, KEY> {
public:
    using BASE = OBJECT_STORAGE_STANDARD<OBJECT, KEY>;
    using typename BASE::ENTRY;
    using BASE::BASE;

    // OBJECT offers write(OUTPUT_STREAM&) -> bool and read(INPUT_STREAM&) -> bool.
    bool store(const OBJECT& object, const KEY& key) {
        auto entry = std::make_unique<ENTRY>(key);
        for (;;) {
            if (!this->output_stream) return false;
            if (this->has_limit() && this->write_offset >= this->limit) this->write_offset = 0;
            const int32_t start = this->write_offset;
            {
                vhcore::OUTPUT_STREAM_REFERENCE stream = this->open_for_write(start);
                if (!stream || !object.write(*stream)) return false;
            }  // releasing the stream finishes the compressed data
            // Finishing can fail as well (a full disk): then nothing was stored.
            if (this->output_stream->flush() != vhcore::STREAM_STATUS_GOOD || !this->output_stream->is_good()) {
                return false;
            }
            const int64_t end = this->output_stream->get_position();
            // An unknown position, or a file grown past what 32-bit offsets reach,
            // cannot be described by an entry.
            if (end < start || end > INT32_MAX) return false;
            if (end != start || !this->has_limit() || end <= 0) {
                entry->offset = start;
                entry->length = static_cast<int32_t>(end - start);
                this->write_offset = static_cast<int32_t>(end);
                if (this->write_offset > this->high_water_mark) this->high_water_mark = this->write_offset;
                break;
            }
            this->write_offset = 0;
        }
        auto& list = this->entries;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i]->overlaps(*entry)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        list.push_back(std::move(entry));
        return true;
    }

    // Reads the newest object stored under the key. Older ones stay listed
    // until their bytes are overwritten, which in a ring happens before the
    // newer one's, so an outdated object never comes back.
    bool load(OBJECT& object, const KEY& key) {
        const auto& list = this->entries;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i]->key == key) {
                vhcore::INPUT_STREAM_REFERENCE stream = this->open_for_read(*list[i]);
                return stream && object.read(*stream);
            }
        }
        return false;
    }
};

}  // namespace db
