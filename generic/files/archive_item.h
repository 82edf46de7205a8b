#pragma once
// What an archive-entry output stream touches of a packed archive: the entry
// it writes (its stored and content sizes) and the archive's record of the
// entry being written and of where the next entry starts.
#include <cstdint>

#include "generic/core/reference_counted.h"

namespace vhapplication {

class PACKED_ARCHIVE : public vhcore::REFERENCE_COUNTED<PACKED_ARCHIVE> {
public:
    ~PACKED_ARCHIVE() override = default;
    // Position of the archive's underlying output stream; -2 when unknown.
    virtual int64_t get_stream_position() const = 0;

    // The entry output stream being written (identity only, not owned); the
    // stream clears it when it is destroyed.
    const void* current_entry_stream = nullptr;
    // Where the next entry starts.
    int64_t end_position = 0;
};

class ARCHIVE_ITEM : public vhcore::REFERENCE_COUNTED<ARCHIVE_ITEM> {
public:
    ~ARCHIVE_ITEM() override = default;

    // Bytes as stored (after compression and enciphering).
    int64_t stored_size = 0;
    // Bytes as the user wrote them.
    int64_t content_size = 0;
    vhcore::REFERENCE_COUNTER<PACKED_ARCHIVE> archive;
};

}  // namespace vhapplication
