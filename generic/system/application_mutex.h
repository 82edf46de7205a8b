#pragma once
// Tells the start-up whether another instance of the same program already
// runs for this user. The name is held as an exclusive lock on
// "<name>.lock" in the user's runtime folder; the lock goes with the
// holder, even when it ends abnormally.
#include <cstdint>

#include "generic/core/singleton.h"
#include "generic/core/string.h"

namespace vhapplication {

constexpr uint32_t ERROR_ALREADY_EXISTS = 183;

class APPLICATION_MUTEX_BASE {
public:
    virtual ~APPLICATION_MUTEX_BASE() = default;
    virtual bool is_only_instance() = 0;
    virtual bool create(const vhcore::STRING& name) = 0;
};

// The platform part (a file lock here).
class APPLICATION_MUTEX_WINDOWS : public APPLICATION_MUTEX_BASE {
public:
    APPLICATION_MUTEX_WINDOWS() = default;
    // Gives the name up.
    ~APPLICATION_MUTEX_WINDOWS() override;
    APPLICATION_MUTEX_WINDOWS(const APPLICATION_MUTEX_WINDOWS&) = delete;
    APPLICATION_MUTEX_WINDOWS& operator=(const APPLICATION_MUTEX_WINDOWS&) = delete;

    // False unless another instance already holds the name. Only the first
    // call with a name does anything; an empty name does nothing.
    bool create(const vhcore::STRING& name) override;
    // False only when create saw another instance; a creation that failed
    // for another reason, or none at all, saw nobody else.
    bool is_only_instance() override;

    const vhcore::STRING& full_name() const { return full_name_; }

    int mutex = -1;               // the descriptor holding the lock
    uint32_t creation_error = 0;  // ERROR_ALREADY_EXISTS, or the failing call's errno

private:
    bool created_ = false;
    vhcore::STRING full_name_;
};

class APPLICATION_MUTEX : public vhcore::AUTOMATIC_SINGLETON<APPLICATION_MUTEX> {
public:
    APPLICATION_MUTEX();
    virtual ~APPLICATION_MUTEX();
    APPLICATION_MUTEX(const APPLICATION_MUTEX&) = delete;
    APPLICATION_MUTEX& operator=(const APPLICATION_MUTEX&) = delete;

    bool create(const vhcore::STRING& name) { return platform->create(name); }
    bool is_only_instance() { return platform->is_only_instance(); }

    APPLICATION_MUTEX_BASE* platform;
};

// The singleton, made on first use (thread-safe).
APPLICATION_MUTEX& get_application_mutex();

// "Local\" and the name with every space as "_".
vhcore::STRING make_application_mutex_name(const vhcore::STRING& name);

}  // namespace vhapplication
