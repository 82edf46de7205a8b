#include "database/services/search_thread.h"

#include <algorithm>
#include <shared_mutex>
#include <string_view>

#include "database/records/database.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/record_names.h"
#include "generic/core/unicode.h"

namespace db {

namespace {

// The table of each kind; kind 6 takes the request's record type.
constexpr int32_t KIND_RECORD_TYPES[SEARCH_KIND_COUNT] = {
    RECORD_TYPE_CLUB,  RECORD_TYPE_PERSON,       RECORD_TYPE_NATION, RECORD_TYPE_COMP,     RECORD_TYPE_AWARD,
    RECORD_TYPE_MEDIA_SOURCE, RECORD_TYPE_NONE, RECORD_TYPE_STADIUM, RECORD_TYPE_LANGUAGE, RECORD_TYPE_CLUB,
};
// Kinds that a search of every kind leaves out.
constexpr uint8_t FIRST_NAMED_ONLY_KIND = SEARCH_LANGUAGES;

constexpr vhcore::FOUR_CHAR_CODE DELETED_CODE = vhcore::make_four_char_code("DELE");
// Positions a thread examines before it publishes them to its counter.
constexpr int32_t PROGRESS_STEP = 256;
// Persons a thread tests under one hold of the person lock; a writer waits
// for at most this many.
constexpr int32_t PERSONS_PER_LOCK = 32;

vhcore::RESULT start_thread(SEARCH_THREAD& thread) { return thread.start(); }

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

uint32_t hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    return static_cast<uint32_t>(c - 'A' + 10);
}

// The id of "id_<number>": hexadecimal after "0x", else signed decimal after
// optional white space; no digits give 0. Digits past 32 bits wrap.
int32_t parse_record_id(std::string_view text) {
    uint32_t value = 0;
    size_t at = 0;
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        for (at = 2; at < text.size() && is_hex_digit(text[at]); ++at) value = value * 16 + hex_value(text[at]);
        return static_cast<int32_t>(value);
    }
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<uint32_t>(text[at] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

// ---- SEARCH_THREAD

SEARCH_THREAD::SEARCH_THREAD() : vhcore::THREAD(vhcore::STRING("SEARCH_THREAD")) {
    vhcore::create_auto_reset_event(wake_);
}

SEARCH_THREAD::~SEARCH_THREAD() = default;

void SEARCH_THREAD::hand_over(REQUEST request) {
    request_ = std::move(request);
    for (std::vector<DATABASE_RECORD*>& results : results_) results.clear();
    examined_.store(0, std::memory_order_relaxed);
    found_.store(0, std::memory_order_relaxed);
    total_.store(0, std::memory_order_relaxed);
    busy_.exchange(1);
    vhcore::signal_event(wake_);
}

void SEARCH_THREAD::ask_to_stop() {
    stop_.exchange(1);
    vhcore::signal_event(wake_);
}

vhcore::RESULT SEARCH_THREAD::do_work() {
    for (;;) {
        if (!vhcore::wait_for_event(wake_, vhcore::infinite_wait)) continue;
        if (busy_.load(std::memory_order_acquire)) {
            run_request();
            // Released after the last append: an owner that sees it clear
            // sees every result.
            busy_.exchange(0);
        }
        if (stop_.load(std::memory_order_acquire)) return vhcore::RESULT(0);
    }
}

void SEARCH_THREAD::run_request() {
    request_id_ = -1;
    has_request_id_ = false;
    if (!request_.filter) {
        if (request_.tokens.empty()) return;
        const std::string_view word = request_.tokens.front().view();
        if (request_.tokens.size() == 1 && word.substr(0, 3) == "id_") {
            request_id_ = parse_record_id(word.substr(3));
            has_request_id_ = true;
        }
    }
    pattern_.tokens = request_.tokens;
    const bool passes[2] = {false, true};
    for (const bool counting : {true, false}) {
        for (const bool second : passes) {
            if (second && !request_.second_pass) continue;
            for (uint8_t kind = 0; kind < SEARCH_KIND_COUNT; ++kind)
                if (is_kind_selected(kind)) search_kind(kind, counting, second);
        }
    }
}

bool SEARCH_THREAD::is_kind_selected(uint8_t kind) const {
    if (kind == SEARCH_RECORD_TYPE && request_.record_type == -1) return false;
    if (request_.kind == SEARCH_ALL) return kind < FIRST_NAMED_ONLY_KIND;
    return request_.kind == kind;
}

bool SEARCH_THREAD::accepts(const DATABASE_RECORD& record, bool second_pass) const {
    if (request_.filter) {
        if (record.is_person()) {
            const auto* person = dynamic_cast<const PERSON*>(&record);
            if (person && person->is_virtual_player()) return false;
        }
        if (request_.exclude_deleted) {
            vhcore::TYPED_VALUE deleted;
            if (record.get_property(DELETED_CODE, deleted) && deleted.get_bool()) return false;
        }
        static const vhmigration::FILTER_CONTEXT empty_context;
        uint8_t failed_rules = 0;
        const DATABASE_RECORD_FILTERABLE filterable(&record);
        if (!request_.filter->match(filterable, request_.filter_context ? *request_.filter_context : empty_context,
                                    failed_rules))
            return false;
    }
    if (pattern_.tokens.empty()) return true;
    if (!record.is_usable()) return false;
    if (second_pass) return record.matches_search_text(pattern_, NAME_MATCH_LOOSE);
    return (has_request_id_ && record.unique_id == request_id_) || record.matches_search_text(pattern_, 0);
}

void SEARCH_THREAD::search_kind(uint8_t kind, bool counting, bool second_pass) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    if (!database) return;
    const int32_t type = kind == SEARCH_RECORD_TYPE ? request_.record_type : KIND_RECORD_TYPES[kind];
    DATABASE_TABLE_BASE* table = database->get_table(type);
    if (!table) return;
    // Persons may be added and removed while the search runs; whoever does
    // it holds the lock exclusively.
    const bool persons = table == database->get_table(RECORD_TYPE_PERSON);
    std::shared_mutex& person_lock = person_table_lock();
    uint64_t count = 0;
    if (persons) {
        std::shared_lock<std::shared_mutex> lock(person_lock);
        count = table->get_count();
    } else {
        count = table->get_count();
    }
    if (counting) {
        total_.fetch_add(static_cast<int32_t>(count), std::memory_order_relaxed);
        return;
    }

    std::vector<DATABASE_RECORD*>& results = results_[kind];
    size_t cursor = 0;  // the second pass walks the first pass's results once
    int32_t accepted = 0;
    const auto test = [&](uint64_t position) {
        DATABASE_RECORD* record = table->get_record(static_cast<int32_t>(position));
        if (!record || !accepts(*record, second_pass)) return;
        std::lock_guard<std::mutex> kind_lock(kind_locks_[kind]);
        if (!second_pass) {
            results.push_back(record);
        } else {
            while (cursor < results.size() && results[cursor]->table_index < record->table_index) ++cursor;
            if (cursor < results.size() && results[cursor] == record) return;
        }
        found_.fetch_add(1, std::memory_order_relaxed);
        ++accepted;
    };
    // A person is fetched and tested under the lock, so it cannot be deleted
    // meanwhile. The lock is kept for a few persons at a time: taking it for
    // each one makes the threads fight over it.
    std::shared_lock<std::shared_mutex> lock(person_lock, std::defer_lock);
    int32_t tested_under_lock = 0;
    // Every position counts as examined once the scan has passed it; the
    // owner polls the counter, so it is published every few hundred.
    const int32_t examined_before = examined_.load(std::memory_order_relaxed);
    const auto publish = [&](uint64_t passed) {
        examined_.store(examined_before + static_cast<int32_t>(passed), std::memory_order_relaxed);
    };
    const bool striped = request_.stripe_count >= 2;
    const uint64_t step = striped ? request_.stripe_count : 1;
    uint64_t published = 0;
    uint64_t position = striped ? request_.stripe_index : 0;
    for (; position < count; position += step) {
        if ((request_.limit != -1 && accepted >= request_.limit) || stop_.load(std::memory_order_relaxed)) break;
        if (position - published >= PROGRESS_STEP) {
            publish(position);
            published = position;
        }
        if (persons && !lock.owns_lock()) lock.lock();
        test(position);
        if (persons && ++tested_under_lock == PERSONS_PER_LOCK) {
            lock.unlock();
            tested_under_lock = 0;
        }
    }
    publish(std::min(position, count));
}

// ---- SEARCH_THREAD_GROUP

SEARCH_THREAD_GROUP::SEARCH_THREAD_GROUP() : starter_(&start_thread) {}

SEARCH_THREAD_GROUP::~SEARCH_THREAD_GROUP() { release_threads(); }

bool SEARCH_THREAD_GROUP::any_busy() const {
    return std::any_of(threads_.begin(), threads_.end(), [](const auto& thread) { return thread->is_busy(); });
}

size_t SEARCH_THREAD_GROUP::prepare_threads(uint64_t count) {
    // Stopped threads no longer run, and a start over a running search
    // would change a request under its thread: both start afresh.
    if (stopped_ || any_busy()) release_threads();
    while (threads_.size() < count) {
        auto thread = std::make_unique<SEARCH_THREAD>();
        if (starter_(*thread).failed() || thread->state() == vhcore::THREAD_STATE_FAILED_TO_START) {
            // A thread that never ran would never clear its busy flag nor
            // finish; the request goes to the threads that run.
            break;
        }
        threads_.push_back(std::move(thread));
    }
    return std::min<size_t>(threads_.size(), count);
}

void SEARCH_THREAD_GROUP::hand_over(SEARCH_THREAD::REQUEST request, size_t count) {
    request_threads_ = count;
    for (size_t index = 0; index < count; ++index) {
        SEARCH_THREAD::REQUEST own = request;
        own.stripe_index = index;
        own.stripe_count = count;
        threads_[index]->hand_over(std::move(own));
    }
}

void SEARCH_THREAD_GROUP::start_name_search(const vhcore::STRING& text, uint8_t kind, uint64_t thread_count,
                                            bool second_pass, int32_t limit, vhmigration::FILTER_REFERENCE& filter,
                                            int32_t record_type) {
    if (stopped_ || any_busy()) release_threads();
    filter_ = std::move(filter);
    filter.reset();
    limit_ = limit;
    tokens_ = make_name_pattern(vhcore::remove_diacritics(text)).tokens;
    request_threads_ = 0;
    if (tokens_.empty() && !filter_) return;
    const size_t count = prepare_threads(thread_count);
    SEARCH_THREAD::REQUEST request;
    request.tokens = tokens_;
    request.filter = filter_.get();
    request.record_type = record_type;
    request.kind = kind;
    request.second_pass = second_pass;
    request.limit = limit;
    hand_over(std::move(request), count);
}

void SEARCH_THREAD_GROUP::start_filter_search(int32_t record_type, vhmigration::FILTER_REFERENCE& filter,
                                              const vhmigration::FILTER_CONTEXT* context, uint64_t thread_count,
                                              int32_t limit, bool exclude_deleted) {
    if (stopped_ || any_busy()) release_threads();
    filter_ = std::move(filter);
    filter.reset();
    limit_ = limit;
    const size_t count = prepare_threads(thread_count);
    SEARCH_THREAD::REQUEST request;
    request.filter = filter_.get();
    request.filter_context = context;
    request.record_type = record_type;
    request.kind = SEARCH_RECORD_TYPE;
    request.exclude_deleted = exclude_deleted;
    request.limit = limit;
    hand_over(std::move(request), count);
}

bool SEARCH_THREAD_GROUP::is_searching() {
    bool busy = false;
    int64_t found = 0;
    for (size_t index = 0; index < request_threads_; ++index) {
        busy = threads_[index]->is_busy() || busy;
        found += threads_[index]->get_found();
    }
    if (limit_ >= 0 && found > limit_) {
        stop();
        return false;
    }
    return busy;
}

int32_t SEARCH_THREAD_GROUP::get_progress() const {
    if (request_threads_ == 0) return 100;
    int64_t sum = 0;
    for (size_t index = 0; index < request_threads_; ++index) {
        const SEARCH_THREAD& thread = *threads_[index];
        const int64_t total = thread.get_total();
        const int64_t examined = thread.get_examined();
        if (total == 0) continue;
        sum += examined == total ? 100 : examined * 100 / total;
    }
    return static_cast<int32_t>(sum / static_cast<int64_t>(request_threads_));
}

int32_t SEARCH_THREAD_GROUP::get_found_count() const {
    int32_t found = 0;
    for (size_t index = 0; index < request_threads_; ++index) found += threads_[index]->get_found();
    return found;
}

bool SEARCH_THREAD_GROUP::collect_results(std::vector<DATABASE_RECORD*>& out) const {
    for (size_t index = 0; index < request_threads_; ++index)
        if (threads_[index]->is_busy()) return false;
    for (size_t index = 0; index < request_threads_; ++index) {
        const SEARCH_THREAD& thread = *threads_[index];
        int64_t room = limit_ >= 0 ? limit_ - static_cast<int64_t>(out.size()) : INT64_MAX;
        for (const std::vector<DATABASE_RECORD*>& results : thread.results_) {
            if (room <= 0) break;
            const size_t taken = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(results.size())));
            out.insert(out.end(), results.begin(), results.begin() + static_cast<std::ptrdiff_t>(taken));
            if (limit_ >= 0) room -= static_cast<int64_t>(taken);
        }
    }
    return true;
}

void SEARCH_THREAD_GROUP::stop() {
    for (const auto& thread : threads_) thread->ask_to_stop();
    // A busy thread notices the flag before its next position.
    for (const auto& thread : threads_) thread->wait_with_message_pump();
    if (!threads_.empty()) stopped_ = true;
}

void SEARCH_THREAD_GROUP::release_threads() {
    stop();
    threads_.clear();
    request_threads_ = 0;
    stopped_ = false;
}

}  // namespace db
