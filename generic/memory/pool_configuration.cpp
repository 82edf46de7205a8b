#include "generic/memory/pool_configuration.h"

#include <cstdlib>
#include <fstream>
#include <istream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace vhcore {

namespace {

struct POOL_CONFIGURATION {
    std::mutex mutex;
    std::map<std::string, POOL_PAGE_COUNTS, std::less<>> pools;
    std::map<std::string, std::vector<uint64_t>, std::less<>> sections;
};

// Kept until the process ends: pools made by exit handlers still ask it.
POOL_CONFIGURATION& configuration() {
    static POOL_CONFIGURATION* made = new POOL_CONFIGURATION;
    return *made;
}

constexpr std::string_view BLANKS = " \t\n\v\f\r";

std::string_view trim(std::string_view s) {
    const size_t first = s.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(BLANKS);
    return s.substr(first, last - first + 1);
}

// "0x" + hex digits (up to the first other character), else decimal as
// strtol reads it; either way a signed 32-bit value.
int32_t parse_number(std::string_view field) {
    if (field.size() >= 2 && field[0] == '0' && field[1] == 'x') {
        uint32_t value = 0;
        for (char c : field.substr(2)) {
            uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
            else break;
            value = value * 16 + digit;
        }
        return static_cast<int32_t>(value);
    }
    const std::string text(field);
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Splits at the first `separator`; no separator gives an empty second part.
std::pair<std::string_view, std::string_view> split(std::string_view s, char separator) {
    const size_t at = s.find(separator);
    if (at == std::string_view::npos) return {s, {}};
    return {s.substr(0, at), s.substr(at + 1)};
}

void read_lines(std::istream& in, POOL_CONFIGURATION& c) {
    std::vector<uint64_t>* section = nullptr;
    bool pool_list = false;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::string_view name = split(line.substr(1), ']').first;
            if (name == "POOL_ALLOCATION_DISABLED") continue;
            if (name == "Simple Pool Allocators") {
                pool_list = true;
                section = nullptr;
            } else {
                section = &c.sections[std::string(name)];
                pool_list = false;
            }
            continue;
        }
        if (section) {
            const auto [size_field, count_field] = split(line, ',');
            const int32_t size = parse_number(trim(size_field));
            const int32_t count = parse_number(trim(count_field));
            // A negative count would ask for billions of objects a page.
            if (size > 0) section->push_back(make_size_class_entry(static_cast<uint32_t>(size),
                                                                   count > 0 ? static_cast<uint32_t>(count) : 0));
        } else if (pool_list) {
            const auto [key_field, value] = split(line, '=');
            const auto [first_field, later_field] = split(value, ',');
            const std::string_view key = trim(key_field);
            const int32_t first = parse_number(trim(first_field));
            int32_t later = parse_number(trim(later_field));
            if (later <= 0) later = first;  // a negative count would ask for billions of objects
            if (!key.empty() && first > 0) c.pools[std::string(key)] = {first, later};
        }
    }
}

void append(std::vector<uint64_t>& entries, std::initializer_list<uint64_t> list) {
    entries.insert(entries.end(), list.begin(), list.end());
}

uint64_t e(uint32_t size, uint32_t count = 0) { return make_size_class_entry(size, count); }

const std::vector<uint64_t>& default_pool_entries() {
    static const std::vector<uint64_t> entries = [] {
        std::vector<uint64_t> v;
        append(v, {e(4), e(8), e(12), e(16), e(24), e(28), e(32), e(40), e(48), e(56), e(64), e(72), e(80),
                   e(96), e(112), e(128), e(144), e(160), e(192), e(224), e(256), e(288), e(320), e(384),
                   e(448), e(512), e(640), e(768), e(896), e(1024), e(1280), e(1536), e(2048), e(2560),
                   e(3072, 64), e(3584, 64), e(4096, 64)});
        return v;
    }();
    return entries;
}

const std::vector<uint64_t>& default_single_threaded_entries() {
    static const std::vector<uint64_t> entries(default_pool_entries().begin(), default_pool_entries().begin() + 32);
    return entries;
}

const std::vector<uint64_t>& default_c_allocator_entries() {
    static const std::vector<uint64_t> entries = [] {
        std::vector<uint64_t> v;
        append(v, {e(4, 256), e(8), e(12), e(16), e(24), e(32, 512), e(40, 512), e(48, 1024), e(64, 512),
                   e(64, 512), e(96, 512), e(128, 256), e(176, 256), e(224, 256), e(256, 128), e(320),
                   e(512, 64)});
        return v;
    }();
    return entries;
}

const std::vector<uint64_t>& default_string_allocator_entries() {
    static const std::vector<uint64_t> entries = [] {
        std::vector<uint64_t> v;
        append(v, {e(12), e(16), e(20), e(24), e(28), e(32), e(40), e(48), e(52)});
        for (uint32_t s = 56; s <= 136; s += 8) v.push_back(e(s));
        for (uint32_t s = 152; s <= 280; s += 16) v.push_back(e(s));
        append(v, {e(300), e(332)});
        for (uint32_t s : {364, 396, 428, 460, 492, 524, 588, 652, 716, 780, 908, 1036}) v.push_back(e(s, 64));
        append(v, {e(1548, 32), e(2060, 32), e(2572, 16), e(3084, 16)});
        return v;
    }();
    return entries;
}

}  // namespace

void load_pool_configuration() {
    static const bool loaded = [] {
        read_pool_configuration_file("pools.ini");
        return true;
    }();
    (void)loaded;
}

bool read_pool_configuration_file(const char* path) {
    std::ifstream in;
    if (path) in.open(path);
    if (!in.is_open()) {
        pool_configuration_reset();
        return false;
    }
    read_pool_configuration(in);
    return true;
}

void read_pool_configuration(std::istream& in) {
    POOL_CONFIGURATION parsed;
    read_lines(in, parsed);
    POOL_CONFIGURATION& c = configuration();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.pools.swap(parsed.pools);
    c.sections.swap(parsed.sections);
}

void pool_configuration_reset() {
    POOL_CONFIGURATION& c = configuration();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.pools.clear();
    c.sections.clear();
}

bool pool_configuration_find_page_counts(const char* pool_name, POOL_PAGE_COUNTS& counts) {
    if (!pool_name) return false;
    POOL_CONFIGURATION& c = configuration();
    std::lock_guard<std::mutex> lock(c.mutex);
    const auto found = c.pools.find(std::string_view(pool_name));
    if (found == c.pools.end()) return false;
    counts = found->second;
    return true;
}

bool pool_configuration_find_size_classes(const char* section_name, std::vector<uint64_t>& entries) {
    if (!section_name) return false;
    POOL_CONFIGURATION& c = configuration();
    std::lock_guard<std::mutex> lock(c.mutex);
    const auto found = c.sections.find(std::string_view(section_name));
    if (found == c.sections.end()) return false;
    entries = found->second;
    return true;
}

bool find_allocator_size_classes(const char* allocator_name, std::vector<uint64_t>& entries) {
    load_pool_configuration();
    return pool_configuration_find_size_classes(allocator_name, entries);
}

void set_default_pool_size_classes(std::vector<uint64_t>& entries) { entries = default_pool_entries(); }
void set_default_single_threaded_pool_size_classes(std::vector<uint64_t>& entries) {
    entries = default_single_threaded_entries();
}
void set_default_c_allocator_size_classes(std::vector<uint64_t>& entries) { entries = default_c_allocator_entries(); }
void set_default_string_allocator_size_classes(std::vector<uint64_t>& entries) {
    entries = default_string_allocator_entries();
}

}  // namespace vhcore
