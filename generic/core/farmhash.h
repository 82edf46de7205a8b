#pragma once
// FarmHash byte-string hashes. Their values are stored in files (symbol codes),
// so they must match the published functions bit for bit.
#include <cstddef>
#include <cstdint>

namespace vhcore {

uint64_t farmhash_hash64(const void* bytes, size_t length);
uint64_t farmhash_fingerprint64(const void* bytes, size_t length);
uint32_t farmhash_hash32(const void* bytes, size_t length);
uint32_t farmhash_hash32_with_seed(const void* bytes, size_t length, uint32_t seed);

}  // namespace vhcore
