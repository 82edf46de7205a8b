#pragma once
// Tests of every module read what was logged through this: it runs a nested
// log manager whose one handler keeps the text of the entries it accepts.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"

namespace vhcore::testing {

struct LOG_CAPTURE_FILTER {
    const LOG_CHANNEL* channel = nullptr;  // only this channel's entries
    const char* channel_name = nullptr;    // only entries of a channel of this name
    bool with_function = false;            // "function|text"
};

class LOG_CAPTURE {
public:
    explicit LOG_CAPTURE(LOG_CAPTURE_FILTER filter = {}) : started_(log_manager_start_nested() == 0) {
        if (started_) log_manager_add_handler(new HANDLER(filter, texts_, mutex_));
    }
    ~LOG_CAPTURE() { stop(); }
    LOG_CAPTURE(const LOG_CAPTURE&) = delete;
    LOG_CAPTURE& operator=(const LOG_CAPTURE&) = delete;

    bool started() const { return started_; }
    // Ends the capture early; what was kept stays readable.
    void stop() {
        if (started_) log_manager_stop_nested();
        started_ = false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(*mutex_);
        texts_->clear();
    }
    std::vector<std::string> texts() const {
        std::lock_guard<std::mutex> lock(*mutex_);
        return *texts_;
    }

private:
    using TEXTS = std::shared_ptr<std::vector<std::string>>;

    class HANDLER final : public LOG_HANDLER {
    public:
        HANDLER(LOG_CAPTURE_FILTER filter, TEXTS texts, std::shared_ptr<std::mutex> mutex)
            : filter_(filter), texts_(std::move(texts)), mutex_(std::move(mutex)) {}
        uint32_t write_entry(LOG_ENTRY* entry) override {
            STRING_BUILDER text;
            log_entry_append_text_to(entry, text);
            std::string line = filter_.with_function && entry->function ? std::string(entry->function) + "|" : "";
            line.append(text.view());
            std::lock_guard<std::mutex> lock(*mutex_);
            texts_->push_back(std::move(line));
            return 0;
        }
        bool accepts_entry(LOG_ENTRY* entry) override {
            if (filter_.channel && entry->channel != filter_.channel) return false;
            if (filter_.channel_name)
                return entry->channel && entry->channel->name && std::strcmp(entry->channel->name, filter_.channel_name) == 0;
            return true;
        }

    private:
        LOG_CAPTURE_FILTER filter_;
        TEXTS texts_;
        std::shared_ptr<std::mutex> mutex_;
    };

    TEXTS texts_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
    bool started_;
};

}  // namespace vhcore::testing
