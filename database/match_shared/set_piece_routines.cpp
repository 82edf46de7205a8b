#include "database/match_shared/set_piece_routines.h"

#include <algorithm>

#include "generic/memory/size_class_allocator.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhmatch {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;

// ---------------------------------------------------------------- base

void* SET_PIECE_ROUTINE::operator new(size_t size) { return vhcore::stl_pool_allocate_multi_threaded(size); }

void SET_PIECE_ROUTINE::operator delete(void* block, size_t size) {
    if (block) vhcore::stl_pool_free_multi_threaded(block, size);
}

void SET_PIECE_ROUTINE::reset() { manual_mask = 0; }

SET_PIECE_ROUTINE& SET_PIECE_ROUTINE::assign(const SET_PIECE_ROUTINE& other) {
    if (&other != this) name = other.name;
    routine_option = other.routine_option;
    manual_mask = other.manual_mask;
    return *this;
}

bool SET_PIECE_ROUTINE::equals(const SET_PIECE_ROUTINE& other) const {
    return manual_mask == other.manual_mask && routine_option == other.routine_option;
}

bool SET_PIECE_ROUTINE::write(OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, routine_option);
    vhcore::write_uint16(stream, manual_mask);
    vhcore::write_string(stream, name);
    return stream.is_good();
}

bool SET_PIECE_ROUTINE::read(INPUT_STREAM& stream) {
    vhcore::read_uint8(stream, routine_option);
    vhcore::read_uint16(stream, manual_mask);
    vhcore::read_string(stream, name);
    return stream.is_good();
}

bool SET_PIECE_ROUTINE::swap_players(uint8_t a, uint8_t b) {
    if (a >= ROUTINE_SLOTS || b >= ROUTINE_SLOTS) return false;
    const bool bit_a = is_manual(a), bit_b = is_manual(b);
    manual_mask = static_cast<uint16_t>((manual_mask & ~(1u << a)) | (unsigned{bit_b} << a));
    manual_mask = static_cast<uint16_t>((manual_mask & ~(1u << b)) | (unsigned{bit_a} << b));
    return false;
}

bool SET_PIECE_ROUTINE::merge_manual_instructions(const SET_PIECE_ROUTINE& other) {
    if (other.get_kind() != get_kind()) return false;
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        if (!other.is_manual(slot)) continue;
        set_instruction(slot, other.get_instruction(slot));
        manual_mask = static_cast<uint16_t>(manual_mask | (1u << slot));
    }
    return true;
}

void SET_PIECE_ROUTINE::fill_unset_instructions(const SET_PIECE_ROUTINE& source) {
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        if (!is_manual(slot)) set_instruction(slot, source.get_instruction(slot));
    }
}

// ---------------------------------------------------------------- template

template <class INSTRUCTION, uint8_t KIND>
void SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::reset() {
    manual_mask = 0;
    std::fill(std::begin(instructions), std::end(instructions), INSTRUCTION{});
    std::fill(std::begin(positions), std::end(positions), NO_ROUTINE_POSITION);
}

template <class INSTRUCTION, uint8_t KIND>
SET_PIECE_ROUTINE& SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::assign(const SET_PIECE_ROUTINE& other) {
    if (other.get_kind() == KIND) {
        const auto& same = static_cast<const SET_PIECE_ROUTINE_TEMPLATE&>(other);
        std::copy(std::begin(same.instructions), std::end(same.instructions), instructions);
        std::copy(std::begin(same.positions), std::end(same.positions), positions);
    }
    return SET_PIECE_ROUTINE::assign(other);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::equals(const SET_PIECE_ROUTINE& other) const {
    if (other.get_kind() == KIND) {
        const auto& same = static_cast<const SET_PIECE_ROUTINE_TEMPLATE&>(other);
        for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
            if (instructions[slot] != same.instructions[slot] || positions[slot] != same.positions[slot]) return false;
        }
    }
    return SET_PIECE_ROUTINE::equals(other);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::write_body(OUTPUT_STREAM& stream) const {
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        vhcore::write_uint8(stream, static_cast<uint8_t>(instructions[slot]));
        vhcore::write_uint16(stream, positions[slot]);
    }
    return SET_PIECE_ROUTINE::write(stream);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::read_body(INPUT_STREAM& stream) {
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        uint8_t instruction = 0;
        vhcore::read_uint8(stream, instruction);
        instructions[slot] = static_cast<INSTRUCTION>(instruction);
        vhcore::read_uint16(stream, positions[slot]);
    }
    return SET_PIECE_ROUTINE::read(stream);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::write(OUTPUT_STREAM& stream) const {
    return write_body(stream);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::read(INPUT_STREAM& stream) {
    return read_body(stream);
}

template <class INSTRUCTION, uint8_t KIND>
bool SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::swap_players(uint8_t a, uint8_t b) {
    if (a >= ROUTINE_SLOTS || b >= ROUTINE_SLOTS) return false;
    SET_PIECE_ROUTINE::swap_players(a, b);
    std::swap(instructions[a], instructions[b]);
    return true;
}

template <class INSTRUCTION, uint8_t KIND>
void SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::get_position(uint8_t slot, uint8_t& first,
                                                                 uint8_t& second) const {
    if (slot >= ROUTINE_SLOTS) return;
    first = static_cast<uint8_t>(positions[slot]);
    second = static_cast<uint8_t>(positions[slot] >> 8);
}

template <class INSTRUCTION, uint8_t KIND>
void SET_PIECE_ROUTINE_TEMPLATE<INSTRUCTION, KIND>::set_position(uint8_t slot, uint8_t first, uint8_t second) {
    if (slot < ROUTINE_SLOTS) positions[slot] = static_cast<uint16_t>(first | (second << 8));
}

// ---------------------------------------------------------------- with strategy

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
void SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::reset() {
    BASE::reset();
    strategy = STRATEGY{};
}

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
SET_PIECE_ROUTINE& SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::assign(
    const SET_PIECE_ROUTINE& other) {
    if (other.get_kind() == KIND) strategy = static_cast<STRATEGY>(other.get_strategy());
    return BASE::assign(other);
}

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
bool SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::equals(
    const SET_PIECE_ROUTINE& other) const {
    if (other.get_kind() == KIND && other.get_strategy() != strategy) return false;
    return BASE::equals(other);
}

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
bool SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::write(OUTPUT_STREAM& stream) const {
    vhcore::write_uint8(stream, static_cast<uint8_t>(strategy));
    return BASE::write_body(stream);
}

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
bool SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::read(INPUT_STREAM& stream) {
    uint8_t value = 0;
    vhcore::read_uint8(stream, value);
    strategy = static_cast<STRATEGY>(value);
    return BASE::read_body(stream);
}

template <class INSTRUCTION, uint8_t KIND, class STRATEGY>
bool SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<INSTRUCTION, KIND, STRATEGY>::merge_manual_instructions(
    const SET_PIECE_ROUTINE& other) {
    if (!SET_PIECE_ROUTINE::merge_manual_instructions(other)) return false;
    strategy = static_cast<STRATEGY>(other.get_strategy());
    return true;
}

template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_CORNER>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_FREE_KICK_EDGE_OF_AREA>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_FREE_KICK_CENTRAL>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_FREE_KICK_WIDE>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_FREE_KICK_DEEP>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_DEFEND_SET_PIECE_INSTRUCTION, DEFEND_LONG_THROW_IN>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_CORNER>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_EDGE_OF_AREA>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_CENTRAL>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_WIDE>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_DEEP>;
template class SET_PIECE_ROUTINE_TEMPLATE<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_THROW_IN>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_CORNER,
                                                        CORNER_TAKING_STRATEGY>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION,
                                                        ATTACK_FREE_KICK_EDGE_OF_AREA, FREE_KICK_TAKING_STRATEGY>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_CENTRAL,
                                                        FREE_KICK_TAKING_STRATEGY>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_WIDE,
                                                        FREE_KICK_TAKING_STRATEGY>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_FREE_KICK_DEEP,
                                                        FREE_KICK_TAKING_STRATEGY>;
template class SET_PIECE_ROUTINE_TEMPLATE_WITH_STRATEGY<PLAYER_ATTACK_SET_PIECE_INSTRUCTION, ATTACK_THROW_IN,
                                                        THROW_IN_TAKING_STRATEGY>;

// ---------------------------------------------------------------- lists

SET_PIECE_ROUTINE_POINTER make_set_piece_routine(uint8_t kind) {
    switch (kind) {
    case DEFEND_CORNER: return SET_PIECE_ROUTINE_POINTER(new DEFEND_CORNER_ROUTINE());
    case DEFEND_FREE_KICK_EDGE_OF_AREA: return SET_PIECE_ROUTINE_POINTER(new DEFEND_FREE_KICK_EDGE_OF_AREA_ROUTINE());
    case DEFEND_FREE_KICK_CENTRAL: return SET_PIECE_ROUTINE_POINTER(new DEFEND_FREE_KICK_CENTRAL_ROUTINE());
    case DEFEND_FREE_KICK_WIDE: return SET_PIECE_ROUTINE_POINTER(new DEFEND_FREE_KICK_WIDE_ROUTINE());
    case DEFEND_FREE_KICK_DEEP: return SET_PIECE_ROUTINE_POINTER(new DEFEND_FREE_KICK_DEEP_ROUTINE());
    case DEFEND_LONG_THROW_IN: return SET_PIECE_ROUTINE_POINTER(new DEFEND_LONG_THROW_IN_ROUTINE());
    case ATTACK_CORNER: return SET_PIECE_ROUTINE_POINTER(new ATTACK_CORNER_ROUTINE());
    case ATTACK_FREE_KICK_EDGE_OF_AREA: return SET_PIECE_ROUTINE_POINTER(new ATTACK_FREE_KICK_EDGE_OF_AREA_ROUTINE());
    case ATTACK_FREE_KICK_CENTRAL: return SET_PIECE_ROUTINE_POINTER(new ATTACK_FREE_KICK_CENTRAL_ROUTINE());
    case ATTACK_FREE_KICK_WIDE: return SET_PIECE_ROUTINE_POINTER(new ATTACK_FREE_KICK_WIDE_ROUTINE());
    case ATTACK_FREE_KICK_DEEP: return SET_PIECE_ROUTINE_POINTER(new ATTACK_FREE_KICK_DEEP_ROUTINE());
    case ATTACK_THROW_IN: return SET_PIECE_ROUTINE_POINTER(new ATTACK_THROW_IN_ROUTINE());
    default: return SET_PIECE_ROUTINE_POINTER();
    }
}

SET_PIECE_ROUTINE_POINTER copy_set_piece_routine(const SET_PIECE_ROUTINE& routine) {
    SET_PIECE_ROUTINE_POINTER copy = make_set_piece_routine(routine.get_kind());
    if (copy) copy->assign(routine);
    return copy;
}

bool read_routine_list(SET_PIECE_ROUTINE_LIST& list, uint8_t kind, INPUT_STREAM& stream) {
    list.clear();
    uint32_t count = 0;
    vhcore::read_uint32(stream, count);
    if (!stream.is_good()) return false;
    if (kind >= SET_PIECE_KINDS) return count == 0;
    // A tactic file is outside input: reserve no more routines than the
    // bytes left can hold.
    const int64_t remaining = vhcore::get_remaining_size(stream);
    const int64_t fit = remaining >= 0 ? remaining / routine_stream_size(kind) : 64;
    list.reserve(static_cast<size_t>(std::min<int64_t>(count, fit)));
    for (uint32_t i = 0; i < count; ++i) {
        SET_PIECE_ROUTINE_POINTER routine = make_set_piece_routine(kind);
        const bool read = routine->read(stream);
        list.push_back(std::move(routine));
        if (!read) return false;
    }
    return stream.is_good();
}

bool write_routine_list(const SET_PIECE_ROUTINE_LIST& list, uint8_t kind, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.size()));
    for (const SET_PIECE_ROUTINE_POINTER& routine : list) {
        if (!routine || routine->get_kind() != kind || !routine->write(stream)) return false;
    }
    return stream.is_good();
}

}  // namespace vhmatch
