#pragma once
// vhcore::RESULT: the answer of an operation that can fail; code 0 is success.
#include <cstdint>

namespace vhcore {

struct RESULT {
    int32_t code = 0;

    constexpr RESULT() = default;
    constexpr RESULT(int32_t result_code) : code(result_code) {}
    constexpr bool succeeded() const { return code == 0; }
    constexpr bool failed() const { return code != 0; }
};

}  // namespace vhcore
