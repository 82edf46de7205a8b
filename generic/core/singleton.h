#pragma once
// Process-wide singletons. A MANUAL_SINGLETON is made and deleted by explicit
// calls (core start-up, the application). An AUTOMATIC_SINGLETON is made on
// first use and deleted by an exit handler; used again after that it is made
// anew and then kept until the process ends.
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace vhcore {

template <class T>
class MANUAL_SINGLETON {
public:
    static T* get_instance_pointer() { return instance_.load(std::memory_order_acquire); }
    static bool exists() { return get_instance_pointer() != nullptr; }
    static bool is_being_created() { return creating_.load(std::memory_order_acquire); }
    static bool is_being_destroyed() { return destroying_.load(std::memory_order_acquire); }

    template <class... ARGS>
    static T* create_instance(ARGS&&... args) {
        creating_.store(true, std::memory_order_release);
        T* made = new T(std::forward<ARGS>(args)...);
        instance_.store(made, std::memory_order_release);
        creating_.store(false, std::memory_order_release);
        return made;
    }
    static void destroy_instance() {
        T* old = instance_.exchange(nullptr, std::memory_order_acq_rel);
        if (old) {
            destroying_.store(true, std::memory_order_release);
            delete old;
            destroying_.store(false, std::memory_order_release);
        }
    }

protected:
    static void set_instance(T* p) { instance_.store(p, std::memory_order_release); }
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::atomic<bool> creating_{false};
    static inline std::atomic<bool> destroying_{false};
};

template <class T>
class AUTOMATIC_SINGLETON : public MANUAL_SINGLETON<T> {
    using BASE = MANUAL_SINGLETON<T>;

public:
    static T& get_instance() {
        T* p = BASE::get_instance_pointer();
        if (p) return *p;
        std::lock_guard<std::mutex> lock(creation_mutex());
        p = BASE::get_instance_pointer();
        if (p) return *p;
        BASE::creating_.store(true, std::memory_order_release);
        p = new T();
        BASE::set_instance(p);
        BASE::creating_.store(false, std::memory_order_release);
        if (!exit_handler_registered_) {
            exit_handler_registered_ = true;
            std::atexit(&destroy_at_exit);
        }
        return *p;
    }

private:
    static std::mutex& creation_mutex() {
        static std::mutex m;  // never destroyed before the exit handlers that need it
        return m;
    }
    static void destroy_at_exit() {
        BASE::creating_.store(true, std::memory_order_release);
        BASE::destroy_instance();
        BASE::creating_.store(false, std::memory_order_release);
    }
    static inline bool exit_handler_registered_ = false;
};

}  // namespace vhcore
