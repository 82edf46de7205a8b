#pragma once
// Turning the stored references of loaded records into records. A pass
// carries flags (a table's resolved status, or what a loader passes):
//
//   1, 2, 4  references of that kind are records already: leave them
//            (kind 2: awards, injuries, media sources; 4: persons; 1: the rest)
//   8        the fields hold placeholders (pointer mode), else positions
//   16       leave person references alone in this pass
//   32       resolve person references only
//
// Every operation answers true when the field was resolved (possibly to
// none) and false when it refused; a refused field is left as it was.
#include <cstdint>

#include "database/records/record_field.h"

namespace db {

class DATABASE_BASE;
class DATABASE_TABLE_BASE;

inline constexpr uint8_t RESOLVED_KIND_OTHER = 1;
inline constexpr uint8_t RESOLVED_KIND_AWARD = 2;  // awards, injuries, media sources
inline constexpr uint8_t RESOLVED_KIND_PERSON = 4;
inline constexpr uint8_t RESOLVE_POINTER_MODE = 8;
inline constexpr uint8_t RESOLVE_NO_PERSONS = 16;
inline constexpr uint8_t RESOLVE_PERSONS_ONLY = 32;

// The subtype of a basic person, which the checked operations take as a
// placeholder too.
inline constexpr uint8_t BASIC_PERSON_SUBTYPE = 17;

// Against one table: a placeholder must have the unique id -1.
bool resolve_record_pointer(const DATABASE_BASE* database, RECORD_FIELD& field, const DATABASE_TABLE_BASE* table,
                            uint8_t flags, uint8_t kind, uint8_t extra);
// The same, also taking a basic person as placeholder.
bool resolve_record_pointer_checked(const DATABASE_BASE* database, RECORD_FIELD& field,
                                    const DATABASE_TABLE_BASE* table, uint8_t flags, uint8_t kind, uint8_t extra);

// Applies a pass's mode to a status: OR, and with a mode of exactly 32 the
// persons bit cleared.
uint8_t apply_resolve_mode(uint8_t status, uint8_t mode);

}  // namespace db
