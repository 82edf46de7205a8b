#pragma once
// "pools.ini": page object counts of named pools and the size classes of the
// size-class allocators, read once per process from the current folder.
//
//   [Simple Pool Allocators]        pool list: NAME = first[, later]
//   RECORD = 4096, 1024
//   [String Allocator]              size classes: size[, page count]
//   64, 0x200
//   ; comment
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vhcore {

struct POOL_PAGE_COUNTS {
    int32_t first = 0;
    int32_t later = 0;
};

// A size-class entry: size in bytes in the low half, page object count in
// the high half (0 = the allocator chooses).
inline uint64_t make_size_class_entry(uint32_t size, uint32_t page_count) {
    return size | (static_cast<uint64_t>(page_count) << 32);
}
inline uint32_t size_class_entry_size(uint64_t entry) { return static_cast<uint32_t>(entry); }
inline uint32_t size_class_entry_page_count(uint64_t entry) { return static_cast<uint32_t>(entry >> 32); }

// Reads "pools.ini" of the current folder, the first time only.
void load_pool_configuration();
// Replaces the configuration by what the file (or stream) holds; false when
// the file cannot be opened (the configuration is then empty).
bool read_pool_configuration_file(const char* path);
void read_pool_configuration(std::istream& in);
void pool_configuration_reset();

// Both answer false for a null or unknown name.
bool pool_configuration_find_page_counts(const char* pool_name, POOL_PAGE_COUNTS& counts);
bool pool_configuration_find_size_classes(const char* section_name, std::vector<uint64_t>& entries);
// Makes sure the file was read, then looks the allocator's section up.
bool find_allocator_size_classes(const char* allocator_name, std::vector<uint64_t>& entries);

// The built-in size classes of the four allocators.
void set_default_pool_size_classes(std::vector<uint64_t>& entries);                 // 37 entries
void set_default_single_threaded_pool_size_classes(std::vector<uint64_t>& entries);  // 32
void set_default_c_allocator_size_classes(std::vector<uint64_t>& entries);           // 17
void set_default_string_allocator_size_classes(std::vector<uint64_t>& entries);      // 47

}  // namespace vhcore
