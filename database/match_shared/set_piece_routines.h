#pragma once
// Set-piece routines: for one kind of dead ball (a corner, a free kick at the
// edge of the area, central, wide or deep, a long throw-in or a throw-in,
// defended or taken) each of the eleven player slots gets an instruction and
// a position. The routine also keeps its name, the slots whose instruction
// was chosen by hand (which a refresh of the defaults leaves alone), an
// option byte and, for the attacking kinds, how the set piece is taken.
//
// Kinds 0 to 5 are defended, 6 to 11 taken, each in the order corner, free
// kick at the edge of the area, central, wide, deep, throw-in. A routine's
// stream form does not carry its kind: the reader knows it from where the
// routine stands.
#include <cstdint>
#include <memory>
#include <vector>

#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

// The instruction and strategy values; their meaning belongs to the match
// engine that plays the routines. 0 is "none yet".
enum PLAYER_DEFEND_SET_PIECE_INSTRUCTION : uint8_t { DEFEND_SET_PIECE_NO_INSTRUCTION = 0 };
enum PLAYER_ATTACK_SET_PIECE_INSTRUCTION : uint8_t { ATTACK_SET_PIECE_NO_INSTRUCTION = 0 };
enum CORNER_TAKING_STRATEGY : uint8_t { CORNER_TAKING_DEFAULT = 0 };
enum FREE_KICK_TAKING_STRATEGY : uint8_t { FREE_KICK_TAKING_DEFAULT = 0 };
enum THROW_IN_TAKING_STRATEGY : uint8_t { THROW_IN_TAKING_DEFAULT = 0 };

}  // namespace vhmatchshared

namespace vhmatch {

enum SET_PIECE_KIND : uint8_t {
    DEFEND_CORNER = 0,
    DEFEND_FREE_KICK_EDGE_OF_AREA = 1,
    DEFEND_FREE_KICK_CENTRAL = 2,
    DEFEND_FREE_KICK_WIDE = 3,
    DEFEND_FREE_KICK_DEEP = 4,
    DEFEND_LONG_THROW_IN = 5,
    ATTACK_CORNER = 6,
    ATTACK_FREE_KICK_EDGE_OF_AREA = 7,
    ATTACK_FREE_KICK_CENTRAL = 8,
    ATTACK_FREE_KICK_WIDE = 9,
    ATTACK_FREE_KICK_DEEP = 10,
    ATTACK_THROW_IN = 11,
};
constexpr uint8_t SET_PIECE_KINDS = 12;
constexpr uint8_t ROUTINE_SLOTS = 11;
// get_strategy of a kind that has none.
constexpr uint8_t NO_STRATEGY = 255;
// Both position bytes 255: the slot has no position.
constexpr uint16_t NO_ROUTINE_POSITION = 0xFFFF;

constexpr bool is_attacking_kind(uint8_t kind) { return kind >= ATTACK_CORNER && kind < SET_PIECE_KINDS; }
// The bytes of one routine in a stream, its name's length word included
// and its name's bytes not.
constexpr int64_t routine_stream_size(uint8_t kind) { return (is_attacking_kind(kind) ? 37 : 36) + 4; }

class SET_PIECE_ROUTINE {
public:
    virtual ~SET_PIECE_ROUTINE() = default;

    // No hand-set slots; the template classes also clear the instructions,
    // the positions and the strategy. Name and option stay.
    virtual void reset();
    // Copies from a routine of any kind; answers this routine.
    virtual SET_PIECE_ROUTINE& assign(const SET_PIECE_ROUTINE& other);
    // The name is never compared.
    virtual bool equals(const SET_PIECE_ROUTINE& other) const;
    // True when the stream reports no error after the last field.
    virtual bool write(vhcore::OUTPUT_STREAM& stream) const;
    virtual bool read(vhcore::INPUT_STREAM& stream);
    virtual uint8_t get_kind() const = 0;
    // Exchanges the hand-set marks of two slots (and, in the template
    // classes, their instructions). A slot above 10 changes nothing and
    // answers false.
    virtual bool swap_players(uint8_t a, uint8_t b);
    // 0 for a slot above 10.
    virtual uint8_t get_instruction(uint8_t slot) const = 0;
    // Ignored for a slot above 10.
    virtual void set_instruction(uint8_t slot, uint8_t value) = 0;
    // The low byte into `first`, the high byte into `second`; a slot above
    // 10 writes nothing.
    virtual void get_position(uint8_t slot, uint8_t& first, uint8_t& second) const = 0;
    virtual void set_position(uint8_t slot, uint8_t first, uint8_t second) = 0;
    virtual uint8_t get_strategy() const { return NO_STRATEGY; }
    virtual void set_strategy(uint8_t) {}
    // Takes over the other's hand-set instructions (and strategy); false with
    // nothing changed when the kinds differ.
    virtual bool merge_manual_instructions(const SET_PIECE_ROUTINE& other);

    // Copies the instruction of every slot not set by hand from the source.
    void fill_unset_instructions(const SET_PIECE_ROUTINE& source);
    bool is_manual(uint8_t slot) const { return slot < ROUTINE_SLOTS && ((manual_mask >> slot) & 1); }

    // Routines come from the small-object pools.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    vhcore::STRING name;
    uint16_t manual_mask = 0;  // bit i: slot i's instruction set by hand
    uint8_t routine_option = 0;

protected:
    SET_PIECE_ROUTINE() = default;
    SET_PIECE_ROUTINE(const SET_PIECE_ROUTINE&) = default;
    SET_PIECE_ROUTINE& operator=(const SET_PIECE_ROUTINE&) = default;
};

template <class INSTRUCTION, uint8_t KIND>
class SET_PIECE_ROUTINE_TEMPLATE : public SET_PIECE_ROUTINE {
public:
    void reset() override;
    SET_PIECE_ROUTINE& assign(const SET_PIECE_ROUTINE& other) override;
    bool equals(const SET_PIECE_ROUTINE& other) const override;
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    bool read(vhcore::INPUT_STREAM& stream) override;
    uint8_t get_kind() const override { return KIND; }
    bool swap_players(uint8_t a, uint8_t b) override;
    uint8_t get_instruction(uint8_t slot) const override { return slot < ROUTINE_SLOTS ? instructions[slot] : 0; }
    void set_instruction(uint8_t slot, uint8_t value) override {
        if (slot < ROUTINE_SLOTS) instructions[slot] = static_cast<INSTRUCTION>(value);
    }
    void get_position(uint8_t slot, uint8_t& first, uint8_t& second) const override;
    void set_position(uint8_t slot, uint8_t first, uint8_t second) override;

    INSTRUCTION instructions[ROUTINE_SLOTS] = {};
    uint16_t positions[ROUTINE_SLOTS] = {};  // low byte first coordinate, high byte second

protected:
    // The slots, option, mask and name, as write and read take them.
    bool write_body(vhcore::OUTPUT_STREAM& stream) const;
    bool read_body(vhcore::INPUT_STREAM& stream);
};

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY : public SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND> {
    using BASE = SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>;

public:
    void reset() override;
    SET_PIECE_ROUTINE& assign(const SET_PIECE_ROUTINE& other) override;
    bool equals(const SET_PIECE_ROUTINE& other) const override;
    // The strategy byte first.
    bool write(vhcore::OUTPUT_STREAM& stream) const override;
    bool read(vhcore::INPUT_STREAM& stream) override;
    uint8_t get_strategy() const override { return strategy; }
    void set_strategy(uint8_t value) override { strategy = static_cast<STRATEGY>(value); }
    bool merge_manual_instructions(const SET_PIECE_ROUTINE& other) override;

    STRATEGY strategy = {};
};

using vhmatchshared::CORNER_TAKING_STRATEGY;
using vhmatchshared::FREE_KICK_TAKING_STRATEGY;
using vhmatchshared::PLAYER_ATTACK_SET_PIECE_INSTRUCTION;
using vhmatchshared::PLAYER_DEFEND_SET_PIECE_INSTRUCTION;
using vhmatchshared::THROW_IN_TAKING_STRATEGY;

#define VHMATCH_DEFEND_ROUTINE(CLASS, KIND) \
    class CLASS final : public SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, KIND> {}
#define VHMATCH_ATTACK_ROUTINE(CLASS, KIND, STRATEGY)                                                      \
    class CLASS final                                                                                      \
        : public SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, KIND, STRATEGY> {}

VHMATCH_DEFEND_ROUTINE(DEFEND_CORNER_ROUTINE, DEFEND_CORNER);
VHMATCH_DEFEND_ROUTINE(DEFEND_FREE_KICK_EDGE_OF_AREA_ROUTINE, DEFEND_FREE_KICK_EDGE_OF_AREA);
VHMATCH_DEFEND_ROUTINE(DEFEND_FREE_KICK_CENTRAL_ROUTINE, DEFEND_FREE_KICK_CENTRAL);
VHMATCH_DEFEND_ROUTINE(DEFEND_FREE_KICK_WIDE_ROUTINE, DEFEND_FREE_KICK_WIDE);
VHMATCH_DEFEND_ROUTINE(DEFEND_FREE_KICK_DEEP_ROUTINE, DEFEND_FREE_KICK_DEEP);
VHMATCH_DEFEND_ROUTINE(DEFEND_LONG_THROW_IN_ROUTINE, DEFEND_LONG_THROW_IN);
VHMATCH_ATTACK_ROUTINE(ATTACK_CORNER_ROUTINE, ATTACK_CORNER, CORNER_TAKING_STRATEGY);
VHMATCH_ATTACK_ROUTINE(ATTACK_FREE_KICK_EDGE_OF_AREA_ROUTINE, ATTACK_FREE_KICK_EDGE_OF_AREA,
                       FREE_KICK_TAKING_STRATEGY);
VHMATCH_ATTACK_ROUTINE(ATTACK_FREE_KICK_CENTRAL_ROUTINE, ATTACK_FREE_KICK_CENTRAL, FREE_KICK_TAKING_STRATEGY);
VHMATCH_ATTACK_ROUTINE(ATTACK_FREE_KICK_WIDE_ROUTINE, ATTACK_FREE_KICK_WIDE, FREE_KICK_TAKING_STRATEGY);
VHMATCH_ATTACK_ROUTINE(ATTACK_FREE_KICK_DEEP_ROUTINE, ATTACK_FREE_KICK_DEEP, FREE_KICK_TAKING_STRATEGY);
VHMATCH_ATTACK_ROUTINE(ATTACK_THROW_IN_ROUTINE, ATTACK_THROW_IN, THROW_IN_TAKING_STRATEGY);

#undef VHMATCH_DEFEND_ROUTINE
#undef VHMATCH_ATTACK_ROUTINE

using SET_PIECE_ROUTINE_POINTER = std::unique_ptr<SET_PIECE_ROUTINE>;
using SET_PIECE_ROUTINE_LIST =
    std::vector<SET_PIECE_ROUTINE_POINTER, vhcore::MULTI_THREADED_STL_ALLOCATOR<SET_PIECE_ROUTINE_POINTER>>;

// A new routine of the kind with every field 0 (positions too); null for a
// kind above 11.
SET_PIECE_ROUTINE_POINTER make_set_piece_routine(uint8_t kind);
// A new routine of the same kind with the same fields.
SET_PIECE_ROUTINE_POINTER copy_set_piece_routine(const SET_PIECE_ROUTINE& routine);

// Empties the list, then reads a 32-bit count and that many routines of the
// kind. A routine cut short is kept and ends the read with false; a count of
// 0 answers true on a sound stream. Room is reserved only for as many
// routines as the bytes left can hold.
bool read_routine_list(SET_PIECE_ROUTINE_LIST& list, uint8_t kind, vhcore::INPUT_STREAM& stream);
// The count, then each routine; false on a stream error or a routine of
// another kind.
bool write_routine_list(const SET_PIECE_ROUTINE_LIST& list, uint8_t kind, vhcore::OUTPUT_STREAM& stream);

}  // namespace vhmatch
