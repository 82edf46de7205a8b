#include "generic/object/symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/farmhash.h"
#include "generic/object/resource_id.h"
#include "generic/object/symbol_manager.h"

using namespace vhcore;

namespace {

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

std::string name_of(SYMBOL s) { return std::string(s.get_name().view()); }

}  // namespace

TEST(Symbol, EmptyNameIsTheNullSymbol) {
    const SYMBOL empty = SYMBOL::intern("");
    for (SYMBOL s : {empty, SYMBOL::intern(nullptr), SYMBOL(), SYMBOL::construct_null(), NULL_SYMBOL,
                     get_symbol_manager().null_symbol()}) {
        EXPECT_EQ(s, empty);
        EXPECT_TRUE(s.is_null());
        EXPECT_FALSE(s.has_code());
        EXPECT_EQ(s.get_code(), farmhash_hash32("", 0));
        EXPECT_STREQ(s.c_str(), "");
    }
    SYMBOL found = SYMBOL::intern("x");
    EXPECT_TRUE(get_symbol_manager().find("", found));
    EXPECT_TRUE(found.is_null());
    EXPECT_FALSE(SYMBOL::intern("x").is_null());
}

TEST(Symbol, NamesInternByExactBytes) {
    const SYMBOL abc = SYMBOL::intern("abc");
    EXPECT_EQ(SYMBOL::intern("abc"), abc);
    EXPECT_EQ(SYMBOL::intern_string_with_code(STRING("abc"), NULL_FOUR_CHAR_CODE), abc);
    EXPECT_NE(SYMBOL::intern("ABC"), abc);
    EXPECT_NE(SYMBOL::intern("abc "), abc);
    EXPECT_EQ(name_of(abc), "abc");
    // An uncoded symbol's key is FarmHash's Hash32 of its name.
    EXPECT_FALSE(abc.has_code());
    EXPECT_EQ(abc.get_code(), 0x2F635EC7u);
    const SYMBOL accented = SYMBOL::intern("caf\xC3\xA9");
    EXPECT_EQ(accented.get_code(), farmhash_hash32("caf\xC3\xA9", 5));
}

TEST(Symbol, AddedNameSharesTheCallersBlock) {
    BASE_SYMBOL_MANAGER table;
    const STRING name("shared_block_name");
    const SYMBOL s = table.find_or_add(name);
    EXPECT_EQ(s.get_name().handle(), name.handle());
    EXPECT_EQ(name.reference_count(), 2);
    const STRING again("shared_block_name");
    EXPECT_EQ(table.find_or_add(again), s);
    EXPECT_EQ(again.reference_count(), 1);  // an existing entry keeps its own block
}

TEST(Symbol, FindAddsNothing) {
    BASE_SYMBOL_MANAGER table;
    SYMBOL out = NULL_SYMBOL;
    EXPECT_FALSE(table.find("absent", out));
    EXPECT_FALSE(table.find(STRING("absent"), out));
    EXPECT_TRUE(out.is_null());
    const SYMBOL added = table.find_or_add("absent");
    EXPECT_TRUE(table.find("absent", out));
    EXPECT_EQ(out, added);
    // Tables are separate name spaces.
    SYMBOL global = NULL_SYMBOL;
    EXPECT_FALSE(get_symbol_manager().find("absent", global));
}

TEST(Symbol, CodeRegistration) {
    BASE_SYMBOL_MANAGER table;
    SYMBOL out;

    const SYMBOL pspr = SYMBOL::intern_with_code("pspr_name", code("pspr"), &table);
    EXPECT_TRUE(pspr.has_code());
    EXPECT_EQ(pspr.get_code(), code("pspr"));
    EXPECT_TRUE(table.find_by_code(code("pspr"), out));
    EXPECT_EQ(out, pspr);

    // 'NULL' registers nothing and keeps the code the name has.
    EXPECT_EQ(SYMBOL::intern_with_code("pspr_name", NULL_FOUR_CHAR_CODE, &table), pspr);
    EXPECT_EQ(pspr.get_code(), code("pspr"));
    out = NULL_SYMBOL;
    EXPECT_FALSE(table.find_by_code(NULL_FOUR_CHAR_CODE, out));

    // One name under two codes: the symbol keeps the later, both codes find it.
    SYMBOL::intern_with_code("pspr_name", code("pspX"), &table);
    EXPECT_EQ(pspr.get_code(), code("pspX"));
    out = NULL_SYMBOL;
    EXPECT_TRUE(table.find_by_code(code("pspr"), out));
    EXPECT_EQ(out, pspr);

    // One code for two names: the later name is found, both report the code.
    const SYMBOL first = SYMBOL::intern_with_code("first_name", code("dup "), &table);
    const SYMBOL later = SYMBOL::intern_string_with_code(STRING("later_name"), code("dup "), &table);
    EXPECT_TRUE(table.find_by_code(code("dup "), out));
    EXPECT_EQ(out, later);
    EXPECT_EQ(first.get_code(), code("dup "));
    EXPECT_EQ(later.get_code(), code("dup "));

    // set_code changes the symbol only.
    const SYMBOL plain = table.find_or_add("plain_name");
    plain.set_code(code("plai"));
    EXPECT_EQ(plain.get_code(), code("plai"));
    out = NULL_SYMBOL;
    EXPECT_FALSE(table.find_by_code(code("plai"), out));
    EXPECT_TRUE(out.is_null());  // left as it was
}

TEST(Symbol, ManyNamesShareBucketsCorrectly) {
    BASE_SYMBOL_MANAGER table;
    constexpr int kNames = 3 * BASE_SYMBOL_MANAGER::kBucketCount;  // long chains in every bucket
    std::vector<SYMBOL> symbols;
    symbols.reserve(kNames);
    for (int i = 0; i < kNames; ++i) symbols.push_back(table.find_or_add("name_" + std::to_string(i)));
    std::vector<SYMBOL> sorted = symbols;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (int i = 0; i < kNames; i += 7) {
        SYMBOL out;
        ASSERT_TRUE(table.find("name_" + std::to_string(i), out));
        EXPECT_EQ(out, symbols[i]);
        EXPECT_EQ(name_of(out), "name_" + std::to_string(i));
    }
}

// Eight threads intern an overlapping set of names in different orders while
// registering and reading codes; every name must end up with one entry. Run
// it under ThreadSanitizer to check the lock-free look-ups.
TEST(Symbol, InterningFromManyThreads) {
    constexpr int kThreads = 8, kNames = 4000;
    BASE_SYMBOL_MANAGER table;
    std::vector<std::vector<SYMBOL>> seen(kThreads, std::vector<SYMBOL>(kNames));
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<int> order(kNames);
            for (int i = 0; i < kNames; ++i) order[i] = i;
            std::shuffle(order.begin(), order.end(), std::mt19937(t));
            start.arrive_and_wait();
            for (int i : order) {
                const std::string name = "shared_" + std::to_string(i);
                SYMBOL s = (i % 3 == 0) ? SYMBOL::intern_with_code(name.c_str(), 0x10000u + i, &table)
                                        : table.find_or_add(name);
                seen[t][i] = s;
                SYMBOL by_code;
                if (table.find_by_code(0x10000u + i, by_code)) {
                    EXPECT_EQ(by_code.get_code(), 0x10000u + i);
                }
                EXPECT_EQ(s.get_name().view(), name);
                (void)s.get_code();
                table.find_or_add(("own_" + std::to_string(t) + "_" + std::to_string(i)).c_str());
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int i = 0; i < kNames; ++i) {
        SYMBOL found;
        ASSERT_TRUE(table.find("shared_" + std::to_string(i), found));
        for (int t = 0; t < kThreads; ++t) ASSERT_EQ(seen[t][i], found) << i;
        if (i % 3 == 0) {
            EXPECT_EQ(found.get_code(), 0x10000u + i);
        }
    }
}

TEST(ResourceId, OwnTableOfNames) {
    using vhapplication::RESOURCE_ID;
    const RESOURCE_ID a = RESOURCE_ID::from_c_string("panel_background");
    EXPECT_EQ(RESOURCE_ID::from_string(STRING("panel_background")), a);
    EXPECT_FALSE(RESOURCE_ID::from_c_string("Panel_background") == a);
    EXPECT_EQ(std::string(a.get_name().view()), "panel_background");
    EXPECT_TRUE(RESOURCE_ID::from_c_string("").is_null());
    EXPECT_TRUE(RESOURCE_ID().is_null());
    SYMBOL out;
    EXPECT_FALSE(get_symbol_manager().find("panel_background", out));
}
