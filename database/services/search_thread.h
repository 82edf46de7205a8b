#pragma once
// Background record search for the editor's panels: a group of worker
// threads gets one request; each thread scans its own stripe of the table
// positions (position mod thread count = its index), so the threads share no
// queue and no lock. The owner polls progress and counts and collects the
// records once no thread is busy.
//
// Passes per request: counting, first pass; counting, second pass; scanning,
// first pass; scanning, second pass (the second ones only when asked), each
// over the selected kinds in ascending order. The first pass matches names
// strictly (or the id of a single "id_<number>" word) and keeps the records;
// the second matches loosely and only counts what the first did not find.
//
// Person records are read under the database's person lock in shared mode,
// held for each record from its fetch until it has been tested, so a writer
// that takes the lock exclusively waits for one record at most.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "database/records/record_names.h"
#include "database/services/record_filter.h"
#include "generic/core/string.h"
#include "generic/core/thread.h"
#include "generic/threads/event.h"

namespace db {

class DATABASE_RECORD;
class DATABASE_TABLE_BASE;

// Kinds: each names one table. 255 searches kinds 0-7 (6 only with a
// record type); 8 and 9 only when named.
enum SEARCH_KIND : uint8_t {
    SEARCH_CLUBS = 0,
    SEARCH_PERSONS = 1,
    SEARCH_NATIONS = 2,
    SEARCH_COMPETITIONS = 3,
    SEARCH_AWARDS = 4,
    SEARCH_MEDIA_SOURCES = 5,
    SEARCH_RECORD_TYPE = 6,  // the table of the request's record type
    SEARCH_STADIUMS = 7,
    SEARCH_LANGUAGES = 8,
    SEARCH_CLUBS_ONLY = 9,
    SEARCH_ALL = 255,
};
inline constexpr size_t SEARCH_KIND_COUNT = 10;

class SEARCH_THREAD final : public vhcore::THREAD {
public:
    SEARCH_THREAD();
    ~SEARCH_THREAD() override;

    // Waits for requests until told to stop; exit code 0.
    vhcore::RESULT do_work() override;

    bool is_busy() const { return busy_.load(std::memory_order_acquire) != 0; }
    int32_t get_examined() const { return examined_.load(std::memory_order_relaxed); }
    int32_t get_found() const { return found_.load(std::memory_order_relaxed); }
    int32_t get_total() const { return total_.load(std::memory_order_relaxed); }

private:
    friend class SEARCH_THREAD_GROUP;

    struct REQUEST {
        std::vector<vhcore::STRING> tokens;
        const vhmigration::FILTER* filter = nullptr;  // borrowed from the group
        const vhmigration::FILTER_CONTEXT* filter_context = nullptr;
        int32_t record_type = -1;
        uint64_t stripe_index = 0;
        uint64_t stripe_count = 1;
        int32_t limit = -1;
        uint8_t kind = SEARCH_ALL;
        bool second_pass = false;
        bool exclude_deleted = false;
    };

    // Owner's thread, while the thread is not busy: the request, cleared
    // counters and results, then busy, then the wake signal.
    void hand_over(REQUEST request);
    void ask_to_stop();

    void run_request();
    bool is_kind_selected(uint8_t kind) const;
    void search_kind(uint8_t kind, bool counting, bool second_pass);
    // Whether the record passes the request's filter and name test.
    bool accepts(const DATABASE_RECORD& record, bool second_pass) const;

    REQUEST request_;
    NAME_PATTERN pattern_;
    int32_t request_id_ = -1;
    bool has_request_id_ = false;
    std::vector<DATABASE_RECORD*> results_[SEARCH_KIND_COUNT];
    std::mutex kind_locks_[SEARCH_KIND_COUNT];
    vhcore::AUTO_RESET_EVENT wake_;
    std::atomic<uint8_t> stop_{0};
    std::atomic<uint8_t> busy_{0};
    std::atomic<int32_t> examined_{0};
    std::atomic<int32_t> found_{0};
    std::atomic<int32_t> total_{0};
};

// All operations belong to the owner's thread.
class SEARCH_THREAD_GROUP {
public:
    // Starts a thread; tests replace it to see a thread that cannot start.
    using THREAD_STARTER = vhcore::RESULT (*)(SEARCH_THREAD& thread);

    SEARCH_THREAD_GROUP();
    ~SEARCH_THREAD_GROUP();
    SEARCH_THREAD_GROUP(const SEARCH_THREAD_GROUP&) = delete;
    SEARCH_THREAD_GROUP& operator=(const SEARCH_THREAD_GROUP&) = delete;

    // A search by the words of `text` (diacritics removed), and by the
    // filter when one is given, which the group takes over. Without words
    // and filter no thread gets the request.
    void start_name_search(const vhcore::STRING& text, uint8_t kind, uint64_t thread_count, bool second_pass,
                           int32_t limit, vhmigration::FILTER_REFERENCE& filter, int32_t record_type);
    // The filter alone over one table (kind 6); deleted records ('DELE') are
    // left out on request. The context must outlive the search.
    void start_filter_search(int32_t record_type, vhmigration::FILTER_REFERENCE& filter,
                             const vhmigration::FILTER_CONTEXT* context, uint64_t thread_count, int32_t limit,
                             bool exclude_deleted);

    // True while a thread of the request is busy. Once more records than
    // the limit are found, stops every thread and answers false.
    bool is_searching();
    // 0-100, the mean of the request's threads; 100 without any.
    int32_t get_progress() const;
    // Matches of both passes over the request's threads.
    int32_t get_found_count() const;
    // Appends the first pass's records, thread by thread and kind by kind,
    // at most the limit; false (nothing appended) while a thread is busy.
    bool collect_results(std::vector<DATABASE_RECORD*>& out) const;
    // Ends every thread and waits for each; the group keeps its results
    // until the next start, which makes new threads.
    void stop();
    // stop, then deletes the threads.
    void release_threads();

    size_t get_thread_count() const { return threads_.size(); }
    const SEARCH_THREAD& get_thread(size_t index) const { return *threads_[index]; }
    void set_thread_starter(THREAD_STARTER starter) { starter_ = starter; }

private:
    // Threads for a request of `count` stripes; answers how many run.
    size_t prepare_threads(uint64_t count);
    void hand_over(SEARCH_THREAD::REQUEST request, size_t count);
    bool any_busy() const;

    std::vector<std::unique_ptr<SEARCH_THREAD>> threads_;
    vhmigration::FILTER_REFERENCE filter_;
    std::vector<vhcore::STRING> tokens_;
    int32_t limit_ = -1;
    // The threads of the current request: the first ones of threads_.
    size_t request_threads_ = 0;
    bool stopped_ = false;
    THREAD_STARTER starter_;
};

}  // namespace db
