#pragma once
// The hair styles and colours from which people's looks are drawn: the
// catalogue "configs/hair_config" of hair, facial-hair, eyebrow and eye-lash
// items with their tags and chances, and the named colours of
// "configs/colours/hair". Made and loaded once, on first use and guarded
// against two threads making it at once; read-only afterwards, so any
// thread may ask it.
#include <cstdint>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhcore {
class JSON_VALUE;
}

namespace vhmatchshared {

// Flags of a hair item, one per tag.
enum HAIR_ITEM_FLAG : uint32_t {
    HAIR_NEWGEN = 0x1,        // "newgen"
    HAIR_STAFF = 0x2,         // "staff"
    HAIR_STARTING_DB = 0x4,   // "starting_db"
    HAIR_AFRICAN = 0x8,       // "african"
    HAIR_AFRICAN_ONLY = 0x10, // "african_only"
    HAIR_FEMALE = 0x20,       // "female"
    HAIR_ASIAN = 0x40,        // "asian"
};

struct HAIR_ITEM {
    // 4 for facial hair, eyebrows and eye lashes; else by the file name's
    // first letter: S 1, M 2, L 3, other 0.
    uint8_t length = 0;
    // "override_long" 3, "override_medium" 2, "override_short" 1, else length.
    uint8_t effective_length = 0;
    // Facial hair by the file name's first letter: S 1, B 2, G 3, M 4, H 5.
    uint8_t facial_hair_kind = 0;
    // The number after the file name's first underscore (0 when none).
    int32_t id = 0;
    uint32_t flags = 0;
    float chance = 1.0f;
    bool is_cap = false;
    bool is_facial_hair = false;
    bool is_eyebrow = false;
    bool is_eye_lashes = false;
};

struct HAIR_COLOUR {
    vhcore::STRING name;
    float red = 0, green = 0, blue = 0;                 // 0 to 255, as given
    float red_unit = 0, green_unit = 0, blue_unit = 0;  // the same divided by 255
};

// Items for one use, never "african_only", of the gender asked.
bool is_newgen_hair_item(const HAIR_ITEM& item, bool female);
bool is_staff_hair_item(const HAIR_ITEM& item, bool female);
bool is_starting_db_hair_item(const HAIR_ITEM& item, bool female);

// Builds an item from a catalogue element; false for an element without a
// text "file".
bool make_hair_item(const vhcore::JSON_VALUE& element, HAIR_ITEM& item);

class HAIR_CONFIGURATION : public vhcore::MANUAL_SINGLETON<HAIR_CONFIGURATION> {
public:
    // Empty catalogue, and the colour lists holding only "Unknown".
    HAIR_CONFIGURATION();
    virtual ~HAIR_CONFIGURATION() = default;

    // The configuration, made and loaded from the resources on first use;
    // deleted at exit.
    static HAIR_CONFIGURATION& get_instance();
    // Makes and loads the configuration when there is none; answers true.
    static bool create_instance();

    // From the resource manager's JSON resources; a missing resource or
    // one whose top level is not an array loads nothing.
    void load_hair_items();
    void load_hair_colours();
    // The same from a parsed top level.
    void load_hair_items(const vhcore::JSON_VALUE& catalogue);
    void load_hair_colours(const vhcore::JSON_VALUE& colours);

    // A facial-hair item of the kind (1 to 5, 7 any, 0 none) drawn by the
    // items' chances with the generator seeded by `seed`; the empty item
    // when none qualifies.
    const HAIR_ITEM& choose_facial_hair(uint8_t kind, uint32_t seed, bool staff, bool starting_db) const;
    // The same with the generator's 32-bit draw given.
    const HAIR_ITEM& choose_facial_hair_by_draw(uint8_t kind, uint32_t draw, bool staff, bool starting_db) const;
    // A stored colour: first byte 128, bytes 1 to 3 as red, green and blue;
    // otherwise byte 3 indexes head_hair_colours (past its end: "Unknown").
    void get_head_hair_colour_rgb(const uint8_t (&colour)[4], float& red, float& green, float& blue) const;

    // Every byte 0, the flags all set, chance 1.
    static const HAIR_ITEM& empty_item();

    std::vector<HAIR_ITEM> items;
    std::vector<HAIR_COLOUR> head_hair_colours;
    std::vector<HAIR_COLOUR> ui_head_hair_colours;
    std::vector<HAIR_COLOUR> facial_hair_colours;
};

}  // namespace vhmatchshared
