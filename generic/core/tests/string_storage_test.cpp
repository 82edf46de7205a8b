#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/string_cache.h"

using vhcore::STRING;

namespace {

TEST(StringStorage, BlockLayout) {
    STRING s("x");
    ASSERT_NE(s.handle(), nullptr);
    // count | length | text | zero, the handle at the length.
    int32_t count, length;
    std::memcpy(&count, s.handle() - 4, 4);
    std::memcpy(&length, s.handle(), 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(s.handle()[4], 'x');
    EXPECT_EQ(s.handle()[5], 0);
    EXPECT_EQ(s.c_str(), s.handle() + 4);
}

TEST(StringStorage, EmptyIsNullEverywhere) {
    STRING a, b(""), c("abc", 0), d(nullptr), e("abc", -5);
    for (const STRING* s : {&a, &b, &c, &d, &e}) {
        EXPECT_EQ(s->handle(), nullptr);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_EQ(s->length(), 0);
        EXPECT_EQ(s->reference_count(), 0);
    }
    STRING copy(a);
    EXPECT_EQ(copy.handle(), nullptr);
}

TEST(StringStorage, CopiesShareAndReleaseOnce) {
    STRING a("shared text");
    {
        STRING b(a);
        EXPECT_EQ(b.handle(), a.handle());
        EXPECT_EQ(a.reference_count(), 2);
        EXPECT_FALSE(a.is_sole_owner());
    }
    EXPECT_EQ(a.reference_count(), 1);
    EXPECT_TRUE(a.is_sole_owner());

    STRING c;
    c = a;
    c = c;  // self-assignment keeps the block
    EXPECT_EQ(a.reference_count(), 2);
    STRING d(std::move(c));
    EXPECT_EQ(c.handle(), nullptr);
    EXPECT_EQ(a.reference_count(), 2);
    d = std::move(a);  // same block: one reference goes
    EXPECT_EQ(d.reference_count(), 1);
    EXPECT_EQ(d, "shared text");
}

TEST(StringStorage, LengthsAreBytesAndTextMayHoldZeros) {
    const char raw[] = {'a', 0, 'b'};
    STRING s(raw, 3);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.view(), std::string_view(raw, 3));
    EXPECT_EQ(STRING("caf\xC3\xA9").length(), 5);
}

TEST(StringCacheNumbers, SlotsHoldDecimalTexts) {
    vhcore::STRING_CACHE_NUMBERS numbers;
    struct { int64_t v; const char* text; } cases[] = {
        {-99, "-99"}, {0, "0"}, {99, "99"}, {1950, "1950"}, {2050, "2050"}};
    for (auto& c : cases) {
        const STRING* s = numbers.find(c.v);
        ASSERT_NE(s, nullptr) << c.v;
        EXPECT_EQ(*s, c.text);
    }
    for (int64_t v : {-100, 100, 1949, 2051}) EXPECT_EQ(numbers.find(v), nullptr) << v;
}

TEST(StringCache, FoldsEqualTextsAndGrows) {
    vhcore::STRING_CACHE cache;
    STRING a("name"), b("name");
    EXPECT_NE(a.handle(), b.handle());
    // Disabled: the argument comes back.
    EXPECT_EQ(cache.find_or_add(b).handle(), b.handle());
    EXPECT_FALSE(cache.enable());
    EXPECT_EQ(cache.find_or_add(a).handle(), a.handle());
    EXPECT_EQ(cache.find_or_add(b).handle(), a.handle());
    EXPECT_EQ(cache.find_or_add(STRING()).handle(), nullptr);  // the empty string is an entry too
    for (int i = 0; i < 100; ++i) cache.find_or_add(STRING(std::to_string(i)));
    EXPECT_EQ(cache.size(), 102u);
    EXPECT_GE(cache.bucket_count(), cache.size());  // load factor at most 1
    // Still one block per text after growing.
    EXPECT_EQ(cache.find_or_add(STRING("name")).handle(), a.handle());
    cache.clear_and_disable();
    EXPECT_FALSE(cache.is_enabled());
    EXPECT_EQ(a.reference_count(), 1);
}

// Look-ups take no lock: threads find and add texts while the table grows
// and is cleared under them. Every answer holds the asked text, and once the
// clearing stops every text has one block.
TEST(StringCache, ThreadsFindAndAddWhileItGrowsAndClears) {
    vhcore::STRING_CACHE cache;
    cache.enable();
    constexpr int TEXTS = 600;
    std::atomic<bool> clearing{true};
    std::atomic<int> wrong{0};
    std::thread clearer([&] {
        for (int i = 0; i < 400; ++i) {
            cache.clear_and_disable();
            cache.enable();
        }
        clearing = false;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            const auto pass = [&] {
                for (int i = 0; i < TEXTS; ++i) {
                    const std::string text = "club " + std::to_string((i * 7 + t) % TEXTS);
                    const STRING found = cache.find_or_add(STRING(text));
                    if (found.view() != text) wrong.fetch_add(1);
                }
            };
            while (clearing) pass();
            pass();  // after the last clear: every text is in again
        });
    }
    clearer.join();
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(cache.size(), static_cast<size_t>(TEXTS));
    for (int i = 0; i < TEXTS; ++i) {
        const STRING a = cache.find_or_add(STRING("club " + std::to_string(i)));
        const STRING b = cache.find_or_add(STRING("club " + std::to_string(i)));
        EXPECT_EQ(a.handle(), b.handle());
        EXPECT_EQ(a.reference_count(), 3);  // the cache's own and these two
    }
}

TEST(StringStreamNotifyScope, FoldsOnlyOnTheOwningThread) {
    STRING first("folded text");
    STRING second("folded text");
    {
        vhcore::STRING_STREAM_NOTIFY_SCOPE scope;
        ASSERT_TRUE(scope.is_active());
        vhcore::fold_read_string(first);
        vhcore::fold_read_string(second);
        EXPECT_EQ(first.handle(), second.handle());

        // Another thread reading meanwhile keeps its own blocks.
        std::thread other([] {
            vhcore::STRING_STREAM_NOTIFY_SCOPE inner;
            EXPECT_FALSE(inner.is_active());
            STRING x("other text"), y("other text");
            vhcore::fold_read_string(x);
            vhcore::fold_read_string(y);
            EXPECT_NE(x.handle(), y.handle());
        });
        other.join();

        {
            vhcore::STRING_STREAM_NOTIFY_SCOPE nested;  // same thread: stays owner after
            EXPECT_TRUE(nested.is_active());
        }
        auto* manager = vhcore::STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->owner_thread.load(), vhcore::current_thread_id());
    }
    auto* manager = vhcore::STRING_STREAM_NOTIFY_MANAGER::get_instance_pointer();
    EXPECT_EQ(manager->owner_thread.load(), 0u);
    // Outside a scope nothing is folded.
    STRING third("folded text");
    vhcore::fold_read_string(third);
    EXPECT_NE(third.handle(), first.handle());
}

}  // namespace
