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
    // Keeps the first failure of a run of operations.
    constexpr void keep_first_error(int32_t new_code) {
        if (code == 0) code = new_code;
    }
    // Texts of the two base codes; any other code comes from a layer below.
    constexpr const char* get_description() const {
        return code == 0   ? "The operation was successful"
               : code == 1 ? "The operation has failed"
                           : "Unknown/non-base class vhcore::RESULT code";
    }
};

}  // namespace vhcore
