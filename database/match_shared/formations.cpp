#include "database/match_shared/formations.h"

#include <algorithm>
#include <atomic>

#include "database/match_shared/role_ability_services.h"

namespace vhmatchshared {

namespace {

// One slot of a built-in formation: position code, role bit, duty bit.
struct BUILT_IN_SLOT {
    int8_t position;
    uint8_t role_bit;
    uint8_t duty_bit;
};

struct BUILT_IN_FORMATION {
    uint8_t code;
    BUILT_IN_SLOT slots[11];
};

// Sorted, goalkeeper first, then each line from right to left.
constexpr BUILT_IN_FORMATION BUILT_IN_FORMATIONS[] = {
    {2, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-4, 3, 22}, {-2, 5, 22}, {-1, 15, 21}, {0, 16, 22}, {8, 10, 22}, {10, 11, 23}}},
    {3, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-3, 7, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {4, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {0, 16, 22}, {2, 7, 22}, {6, 7, 22}, {9, 11, 23}}},
    {5, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 21}, {0, 5, 22}, {2, 7, 22}, {6, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {6, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-3, 6, 22}, {-2, 5, 22}, {-1, 15, 21}, {0, 16, 22}, {1, 6, 22}, {8, 10, 22}, {10, 11, 23}}},
    {7, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {0, 16, 22}, {4, 9, 22}, {8, 10, 22}, {10, 11, 23}}},
    {8, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-3, 7, 22}, {-2, 5, 22}, {-1, 15, 21}, {0, 16, 22}, {1, 7, 22}, {9, 18, 23}}},
    {9, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-3, 6, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 6, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}}},
    {10, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-3, 6, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 6, 22}, {4, 17, 22}, {8, 10, 22}, {10, 11, 23}}},
    {11, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-3, 6, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 6, 22}, {3, 9, 22}, {5, 17, 23}, {9, 11, 23}}},
    {12, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 22}, {-1, 5, 21}, {0, 16, 22}, {3, 9, 22}, {5, 17, 22}, {9, 11, 23}}},
    {14, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 22}, {-1, 5, 21}, {0, 16, 22}, {4, 17, 22}, {8, 10, 22}, {10, 11, 23}}},
    {15, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-6, 4, 21}, {-4, 3, 22}, {-2, 5, 22}, {0, 16, 22}, {4, 9, 22}, {9, 11, 23}}},
    {16, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-3, 7, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 7, 22}, {4, 17, 22}, {9, 11, 23}}},
    {18, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 21}, {0, 5, 22}, {3, 9, 22}, {4, 17, 22}, {5, 9, 22}, {9, 11, 23}}},
    {19, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 16, 22}, {-1, 5, 22}, {0, 16, 22}, {4, 17, 22}, {9, 11, 23}}},
    {20, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {-1, 17, 22}, {0, 16, 22}, {8, 10, 22}, {10, 11, 23}}},
    {21, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 21}, {0, 5, 22}, {2, 7, 22}, {4, 17, 22}, {6, 7, 22}, {9, 11, 23}}},
    {22, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-3, 7, 22}, {1, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {23, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-1, 5, 22}, {2, 7, 22}, {6, 7, 23}, {9, 11, 23}}},
    {24, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-2, 5, 22}, {0, 16, 22}, {8, 10, 22}, {10, 11, 23}}},
    {25, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-6, 4, 21}, {-3, 6, 22}, {-1, 5, 22}, {1, 6, 22}, {4, 9, 22}, {8, 10, 22}, {10, 11, 23}}},
    {26, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {0, 16, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}}},
    {27, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {0, 16, 22}, {3, 9, 22}, {5, 17, 22}, {9, 11, 23}}},
    {28, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {2, 7, 22}, {6, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {29, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {2, 7, 22}, {4, 9, 22}, {6, 7, 22}, {9, 11, 23}}},
    {30, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-6, 4, 21}, {-4, 3, 22}, {-2, 5, 22}, {0, 16, 22}, {8, 10, 22}, {10, 11, 23}}},
    {31, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-7, 4, 21}, {-5, 15, 22}, {-4, 3, 22}, {-2, 5, 22}, {0, 16, 22}, {9, 11, 23}}},
    {32, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-3, 7, 22}, {-2, 5, 22}, {0, 16, 22}, {1, 7, 22}, {9, 11, 23}}},
    {33, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-3, 7, 22}, {1, 7, 22}, {4, 9, 22}, {9, 11, 23}}},
    {34, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-7, 4, 21}, {-5, 15, 22}, {-3, 7, 22}, {-1, 5, 22}, {1, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {35, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-7, 4, 21}, {-5, 15, 22}, {-4, 3, 22}, {2, 7, 22}, {6, 7, 22}, {9, 11, 23}}},
    {36, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 22}, {-1, 5, 21}, {0, 5, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}}},
    {37, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 21}, {0, 5, 22}, {7, 7, 22}, {8, 10, 22}, {10, 11, 23}, {11, 7, 22}}},
    {38, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-9, 2, 22}, {-3, 7, 22}, {-2, 5, 22}, {0, 16, 22}, {1, 7, 22}, {9, 18, 23}}},
    {39, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-1, 5, 21}, {3, 9, 22}, {5, 17, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}}},
    {40, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 4, 22}, {3, 9, 22}, {4, 17, 22}, {5, 9, 22}, {9, 11, 23}}},
    {41, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-4, 3, 22}, {-2, 5, 21}, {0, 5, 22}, {4, 9, 22}, {8, 10, 22}, {10, 11, 23}}},
    {42, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {0, 16, 22}, {8, 10, 22}, {10, 11, 23}}},
    {43, {{-15, 0, 21}, {-12, 1, 21}, {-10, 1, 21}, {-2, 5, 22}, {-1, 5, 21}, {0, 5, 22}, {7, 7, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}, {11, 7, 22}}},
    {44, {{-15, 0, 21}, {-12, 1, 21}, {-10, 1, 21}, {-3, 6, 22}, {-2, 5, 21}, {0, 5, 22}, {1, 6, 22}, {7, 7, 22}, {8, 10, 23}, {10, 11, 22}, {11, 7, 23}}},
    {45, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-2, 5, 21}, {0, 5, 22}, {7, 7, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}, {11, 7, 22}}},
    {46, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-2, 5, 22}, {-1, 5, 21}, {0, 16, 22}, {7, 7, 22}, {8, 10, 22}, {10, 11, 23}, {11, 7, 22}}},
    {47, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-9, 2, 22}, {-2, 5, 21}, {0, 5, 22}, {8, 10, 22}, {9, 11, 23}, {10, 10, 22}}},
    {50, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-2, 5, 22}, {1, 6, 22}, {2, 7, 22}, {5, 9, 22}, {9, 11, 23}}},
    {51, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {2, 7, 22}, {3, 9, 22}, {5, 41, 23}, {6, 7, 22}}},
    {52, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-3, 6, 22}, {-1, 5, 22}, {1, 6, 22}, {8, 10, 22}, {10, 11, 23}}},
    {53, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-6, 4, 21}, {-3, 6, 22}, {0, 5, 22}, {3, 9, 22}, {6, 7, 22}, {9, 11, 23}}},
    {54, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-3, 7, 22}, {-1, 5, 22}, {1, 7, 22}, {9, 11, 23}}},
    {55, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 4, 21}, {-5, 15, 22}, {-3, 7, 22}, {-1, 5, 22}, {1, 7, 22}, {4, 41, 23}}},
    {56, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-6, 4, 21}, {-4, 3, 22}, {-2, 17, 22}, {-1, 5, 22}, {0, 16, 22}, {9, 11, 23}}},
    {57, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-9, 2, 22}, {-7, 5, 21}, {-5, 15, 22}, {-3, 7, 22}, {1, 7, 22}, {9, 11, 23}}},
    {58, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-9, 2, 22}, {-7, 5, 21}, {-5, 5, 22}, {-3, 7, 22}, {1, 7, 22}, {4, 41, 23}}},
    {59, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-4, 3, 22}, {-2, 5, 21}, {0, 5, 22}, {3, 9, 22}, {5, 17, 22}, {9, 11, 23}}},
    {60, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-6, 4, 21}, {-3, 7, 22}, {-2, 5, 22}, {0, 16, 22}, {1, 7, 22}, {8, 10, 22}, {10, 11, 23}}},
    {61, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-4, 3, 22}, {-2, 5, 21}, {0, 5, 22}, {2, 10, 22}, {6, 11, 22}, {9, 11, 23}}},
    {62, {{-15, 0, 21}, {-13, 2, 22}, {-12, 1, 21}, {-10, 1, 21}, {-9, 2, 22}, {-7, 33, 21}, {-5, 50, 22}, {3, 9, 22}, {5, 17, 22}, {8, 10, 22}, {10, 11, 23}}},
    {63, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-7, 4, 21}, {-5, 4, 22}, {-4, 3, 22}, {3, 9, 22}, {5, 17, 22}, {9, 11, 23}}},
    {64, {{-15, 0, 21}, {-12, 1, 21}, {-11, 1, 26}, {-10, 1, 21}, {-8, 3, 22}, {-7, 28, 21}, {-5, 4, 22}, {-4, 3, 22}, {4, 9, 22}, {8, 10, 22}, {10, 11, 23}}},
};

const BUILT_IN_FORMATION& built_in(FORMATION_CODE code) {
    const BUILT_IN_FORMATION* code_3 = nullptr;
    for (const BUILT_IN_FORMATION& f : BUILT_IN_FORMATIONS) {
        if (f.code == code) return f;
        if (f.code == 3) code_3 = &f;
    }
    return *code_3;
}

int8_t sign_extend(uint32_t bits, int width) {
    const uint32_t sign = 1u << (width - 1);
    return static_cast<int8_t>(static_cast<int32_t>((bits ^ sign) - sign));
}

bool slot_less(FORMATION_SLOT a, FORMATION_SLOT b) {
    if (slot_position_code(a) != slot_position_code(b)) return slot_position_code(a) < slot_position_code(b);
    if (slot_role_code(a) != slot_role_code(b)) return slot_role_code(a) < slot_role_code(b);
    return slot_duty_code(a) < slot_duty_code(b);
}

ROLE_SET lowest_bit(ROLE_SET set) { return set & (~set + 1); }

bool in_list(FORMATION_CODE code, std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool in_ranges(FORMATION_CODE code, std::initializer_list<std::pair<uint8_t, uint8_t>> ranges) {
    for (const auto& [low, high] : ranges) {
        if (code >= low && code <= high) return true;
    }
    return false;
}

std::atomic<const ROLE_ABILITY_SERVICES*> g_services{nullptr};

// Defend / support / attack.
struct DUTIES {
    int32_t defend, support, attack;
};

DUTIES distribute(int32_t mentality, int32_t setting, int32_t cb, int32_t cm, int32_t cf) {
    const bool many_mid = cm >= 3 && cb < 3;  // three central midfielders, fewer centre backs
    const bool many_back = cb >= 3 && cm < 3;
    const bool other = setting < 0 || setting > 4;
    switch (mentality) {
    case 1:
        if (setting == 0) return cf >= 2 ? DUTIES{7, 0, 3} : DUTIES{6, 2, 2};
        if (setting == 1) return {6, 2, 2};
        if (setting == 2) return {5, 4, 1};
        return {4, 6, 0};
    case 2:
        if (setting == 0) return {6, 0, 4};
        if (setting == 1) return {5, 2, 3};
        if (setting == 2) return {4, 4, 2};
        if (setting == 3) return {3, 6, 1};
        return many_mid ? DUTIES{2, 8, 0} : DUTIES{3, 6, 1};
    case 3:
        if (setting == 0 || setting == 1) return {5, 1, 4};
        if (setting == 2) return {4, 3, 3};
        if (setting == 3) return many_back ? DUTIES{4, 3, 3} : DUTIES{3, 5, 2};
        if (many_mid) return {2, 7, 1};
        if (other && many_back) return {4, 3, 3};
        return {3, 5, 2};
    case 4:
        if (setting == 0) return {5, 0, 5};
        if (setting == 1) return {4, 2, 4};
        if (setting == 2) return many_back ? DUTIES{4, 2, 4} : DUTIES{3, 4, 3};
        if (setting == 3) return many_mid ? DUTIES{2, 6, 2} : DUTIES{3, 4, 3};
        if (setting == 4) return {1, 8, 1};
        if (cm >= 3 && cb < 2) return {1, 8, 1};
        if (cm >= 3 && cb == 2) return {2, 6, 2};
        if (many_back) return {4, 2, 4};
        return {3, 4, 3};
    case 5:
        if (setting == 0) return {4, 1, 5};
        if (setting == 1) return {3, 2, 5};
        if (setting == 2) return many_back ? DUTIES{3, 2, 5} : DUTIES{3, 3, 4};
        if (setting == 3) return many_mid ? DUTIES{2, 5, 3} : DUTIES{3, 3, 4};
        if (setting == 4) return {1, 7, 2};
        if (cm >= 3 && cb < 2) return {1, 7, 2};
        if (cm >= 3 && cb == 2) return {2, 5, 3};
        if (many_back) return {3, 2, 5};
        return {3, 3, 4};
    case 6:
        if (setting == 0) return {4, 0, 6};
        if (setting == 1) return {3, 2, 5};
        if (setting == 2) return many_mid ? DUTIES{2, 4, 4} : DUTIES{3, 2, 5};
        if (setting == 3) return {1, 5, 4};
        if (setting == 4) return {1, 6, 3};
        if (cm >= 3 && cb < 2) return {1, 6, 3};
        if (cm >= 3 && cb == 2) return {1, 5, 4};
        return {3, 2, 5};
    default:  // 7
        if (setting == 0) return cb < 3 && cf <= 1 ? DUTIES{2, 2, 6} : DUTIES{3, 0, 7};
        if (setting >= 1 && setting <= 3) return cb >= 3 ? DUTIES{3, 0, 7} : DUTIES{2, 2, 6};
        if (cb < 2) return {1, 4, 5};
        if (cb == 2) return {2, 2, 6};
        return {3, 0, 7};
    }
}

}  // namespace

void install_role_ability_services(const ROLE_ABILITY_SERVICES* services) {
    g_services.store(services, std::memory_order_release);
}

const ROLE_ABILITY_SERVICES* get_role_ability_services() { return g_services.load(std::memory_order_acquire); }

FORMATION_SLOT pack_formation_slot(int32_t position_code, int32_t role_code, int32_t duty_code) {
    return static_cast<FORMATION_SLOT>((static_cast<uint32_t>(position_code) & 0x3F) |
                                       (static_cast<uint32_t>(role_code) & 0x7F) << 6 |
                                       (static_cast<uint32_t>(duty_code) & 0x7) << 13);
}

int8_t slot_position_code(FORMATION_SLOT slot) { return sign_extend(slot & 0x3F, 6); }
int8_t slot_role_code(FORMATION_SLOT slot) { return sign_extend((slot >> 6) & 0x7F, 7); }
int8_t slot_duty_code(FORMATION_SLOT slot) { return sign_extend((slot >> 13) & 0x7, 3); }

void sort_formation_slots(FORMATION_SETUP& setup) {
    // Insertion sort: stable, and eleven slots.
    for (int i = 1; i < 11; ++i) {
        const FORMATION_SLOT slot = setup.slots[i];
        int j = i - 1;
        while (j >= 0 && slot_less(slot, setup.slots[j])) {
            setup.slots[j + 1] = setup.slots[j];
            --j;
        }
        setup.slots[j + 1] = slot;
    }
}

void get_formation_setup(FORMATION_SETUP& out, FORMATION_CODE code, uint32_t context) {
    (void)context;
    const BUILT_IN_FORMATION& f = built_in(code);
    for (int i = 0; i < 11; ++i) {
        const BUILT_IN_SLOT& s = f.slots[i];
        out.slots[i] = pack_formation_slot(s.position, role_code_from_flags(role_bit(s.role_bit)),
                                           duty_code_from_flags(role_bit(s.duty_bit)));
    }
    out.mentality = 4;
    out.second_value = 2;
    sort_formation_slots(out);
}

void build_formation_setup(FORMATION_SETUP& out, const FORMATION_LAYOUT& codes) {
    out.mentality = 4;
    out.second_value = 2;
    const ROLE_ABILITY_SERVICES* services = get_role_ability_services();
    for (int i = 0; i < 11; ++i) {
        const POSITION_MASK mask = position_mask_from_code(codes[i]);
        const ROLE_SET role = services ? lowest_bit(services->get_position_roles(mask, true, 0)) : 0;
        const ROLE_SET duty = services && role ? lowest_bit(services->get_role_duties(role) & DUTY_BITS_MASK) : 0;
        out.slots[i] = pack_formation_slot(position_code_from_mask(mask), role_code_from_flags(role),
                                           duty_code_from_flags(duty));
    }
    sort_formation_slots(out);
}

void get_formation_position_codes(const FORMATION_SETUP& setup, FORMATION_LAYOUT& out) {
    for (int i = 0; i < 11; ++i)
        out[i] = position_code_from_mask(position_mask_from_code(slot_position_code(setup.slots[i])));
}

bool is_listable_formation(const FORMATION_SETUP& setup) {
    for (const FORMATION_SLOT slot : setup.slots) {
        const int8_t code = slot_position_code(slot);
        if (position_mask_from_code(code) == 0 || code == 7 || code == 11) return false;
    }
    return true;
}

bool is_formation_available(FORMATION_CODE code) {
    if (formation_flag_count() != 0) return code < 128 && get_formation_flags(code) != 0;
    return code >= 2 && code <= 64 && !in_list(code, {13, 17, 37, 43, 44, 45, 48, 49});
}

bool is_formation_available_for(FORMATION_CODE code, uint32_t use) {
    if (formation_flag_count() != 0) {
        static constexpr uint8_t USE_BITS[4] = {0x1, 0x2, 0x8, 0x4};
        if (use > 3 || code >= 128) return false;
        return (get_formation_flags(code) & USE_BITS[use]) != 0;
    }
    switch (use) {
    case 0:
    case 1:
        return in_list(code, {2, 3, 4, 7, 8, 12, 38, 47}) ||
               in_ranges(code, {{14, 16}, {18, 36}, {40, 42}, {50, 64}});
    case 3:
        return in_list(code, {2, 15, 19, 20, 38, 41, 42, 47, 52}) ||
               in_ranges(code, {{22, 25}, {30, 35}, {54, 64}});
    default:
        return is_formation_available(code);
    }
}

bool is_top_level_formation(FORMATION_CODE code) { return in_list(code, {3, 4, 7, 29, 30, 35, 62, 63, 64}); }

bool is_menu_formation(FORMATION_CODE code) {
    return code < 2 || code > 61 || in_list(code, {3, 4, 7, 13, 17, 25, 27, 28, 29, 30, 34, 35, 37, 53}) ||
           in_ranges(code, {{43, 50}});
}

int32_t get_formation_class(FORMATION_CODE code, const FORMATION_LAYOUT* codes) {
    if (codes) {
        const FORMATION_LINE_COUNTS counts = count_formation_lines(*codes);
        if (counts.defence < 4 || counts.attacking_midfield + counts.attack > 3) return 6;
        return counts.defence == 4 ? 1 : 2;
    }
    if (code < 2 || code > 64) return 1;
    if (in_list(code, {14, 26, 28, 36})) return 4;
    if (in_list(code, {5, 6, 9, 10, 11, 39, 46})) return 6;
    if (in_list(code, {3, 4, 7, 8, 12, 16, 18, 21, 23, 27, 29, 40, 41, 47, 50, 51, 53, 59, 61, 64})) return 2;
    return 1;
}

int32_t get_formation_class_weight(FORMATION_CODE code, const FORMATION_LAYOUT* codes) {
    if (!codes && !is_formation_available(code)) return -1;
    const int32_t formation_class = get_formation_class(code, codes);
    return formation_class >= 1 && formation_class <= 6 ? formation_class * 2 + 6 : 10;
}

FORMATION_CODE find_formation_for_layout(const FORMATION_LAYOUT& layout, uint32_t context) {
    for (FORMATION_CODE code = 1; code <= 64; ++code) {
        if (!is_formation_available(code)) continue;
        FORMATION_SETUP setup;
        get_formation_setup(setup, code, context);
        FORMATION_LAYOUT built;
        get_formation_position_codes(setup, built);
        if (formation_layouts_match(built, layout)) return code;
    }
    return 0;
}

void get_duty_distribution(const TACTIC_PLAYER_SLOT (&slots)[11], int32_t mentality, int32_t setting,
                           DUTY_DISTRIBUTION& out) {
    int32_t centre_backs = 0, central_midfield = 0, centre_forwards = 0;
    for (const TACTIC_PLAYER_SLOT& slot : slots) {
        if (slot.position_flags & position_bits::DEFENDER_CENTRE) ++centre_backs;
        if (slot.position_flags & (position_bits::DEFENSIVE_MIDFIELDER | position_bits::MIDFIELDER_CENTRE |
                                   position_bits::ATTACKING_MIDFIELDER_CENTRE))
            ++central_midfield;
        if (slot.position_flags & position_bits::STRIKER_CENTRE) {
            ++centre_forwards;
            if (centre_forwards == 1 && (slot.role_flags & (role_bit(10) | role_bit(40))))
                out.single_forward = true;
            else if (centre_forwards == 2)
                out.single_forward = false;
        }
    }
    out.centre_forwards = centre_forwards;
    out.with_sub_duty = 0;
    out.defend = 3;
    out.support = 2;
    out.attack = 1;
    if (mentality < 1 || mentality > 7) {
        out.with_sub_duty = 4;
        return;
    }
    const DUTIES duties = distribute(mentality, setting, centre_backs, central_midfield, centre_forwards);
    out.defend = duties.defend;
    out.support = duties.support;
    out.attack = duties.attack;
}

const vhcore::SYMBOL& formation_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("formation");
    return symbol;
}

}  // namespace vhmatchshared
