#pragma once
// Helpers of the threads tests: a thread that runs calls on demand, and the
// log capture.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generic/logging/tests/log_capture.h"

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

// Runs the log manager with a capturing handler for its lifetime.
using LOG_CAPTURE = vhcore::testing::LOG_CAPTURE;

}  // namespace threads_test
