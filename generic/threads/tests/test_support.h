#pragma once
// Helpers of the threads tests: a thread that runs calls on demand, and a log
// handler that keeps the text of every entry.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/logging/log_manager.h"

namespace threads_test {

// Runs each call on its own OS thread and waits for it.
class HELPER_THREAD {
public:
    HELPER_THREAD() : thread_([this] { loop(); }) {}
    ~HELPER_THREAD() { end(); }

    void call(const std::function<void()>& work) {
        std::unique_lock<std::mutex> lock(mutex_);
        task_ = work;
        has_task_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !has_task_; });
    }
    // Lets the OS thread end (its thread-local objects are destroyed).
    void end() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return has_task_ || quit_; });
            if (has_task_) {
                task_();
                has_task_ = false;
                changed_.notify_all();
            } else {
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> task_;
    bool has_task_ = false;
    bool quit_ = false;
    std::thread thread_;
};

class CAPTURE_HANDLER : public vhcore::LOG_HANDLER {
public:
    explicit CAPTURE_HANDLER(std::shared_ptr<std::vector<std::string>> texts, std::shared_ptr<std::mutex> mutex)
        : texts_(std::move(texts)), mutex_(std::move(mutex)) {}
    uint32_t write_entry(vhcore::LOG_ENTRY* entry) override {
        vhcore::STRING_BUILDER text;
        vhcore::log_entry_append_text_to(entry, text);
        std::lock_guard<std::mutex> lock(*mutex_);
        texts_->emplace_back(text.view());
        return 0;
    }
    bool accepts_entry(vhcore::LOG_ENTRY*) override { return true; }

private:
    std::shared_ptr<std::vector<std::string>> texts_;
    std::shared_ptr<std::mutex> mutex_;
};

// Runs the log manager with a capturing handler for its lifetime.
class LOG_CAPTURE {
public:
    LOG_CAPTURE() {
        vhcore::log_manager_start_nested();
        vhcore::log_manager_add_handler(new CAPTURE_HANDLER(texts_, mutex_));
    }
    ~LOG_CAPTURE() { vhcore::log_manager_stop_nested(); }

    std::vector<std::string> texts() const {
        std::lock_guard<std::mutex> lock(*mutex_);
        return *texts_;
    }

private:
    std::shared_ptr<std::vector<std::string>> texts_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> mutex_ = std::make_shared<std::mutex>();
};

}  // namespace threads_test
