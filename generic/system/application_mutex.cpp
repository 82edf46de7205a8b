#include "generic/system/application_mutex.h"

#include <cerrno>
#include <string>

#include "platform/process/process.h"

namespace vhapplication {

namespace {

const char NAMESPACE_PREFIX[] = "Local\\";

// The lock file's name: the mutex name without its namespace. Characters
// that would lead out of the runtime folder or confuse a listing become "_".
std::string lock_file_name(const vhcore::STRING& full_name) {
    std::string name(full_name.view().substr(sizeof NAMESPACE_PREFIX - 1));
    for (char& c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    }
    return name + ".lock";
}

}  // namespace

vhcore::STRING make_application_mutex_name(const vhcore::STRING& name) {
    return vhcore::STRING(NAMESPACE_PREFIX).concatenate(name.replace_char(' ', '_'));
}

APPLICATION_MUTEX_WINDOWS::~APPLICATION_MUTEX_WINDOWS() {
    vhplatform::release_instance_lock(mutex);
    mutex = -1;
}

bool APPLICATION_MUTEX_WINDOWS::create(const vhcore::STRING& name) {
    if (name.is_empty() || created_) return false;
    created_ = true;
    full_name_ = make_application_mutex_name(name);
    int error = 0;
    mutex = vhplatform::take_instance_lock(lock_file_name(full_name_), &error);
    creation_error = error == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : static_cast<uint32_t>(error);
    return creation_error == ERROR_ALREADY_EXISTS;
}

bool APPLICATION_MUTEX_WINDOWS::is_only_instance() { return creation_error != ERROR_ALREADY_EXISTS; }

APPLICATION_MUTEX::APPLICATION_MUTEX() : platform(new APPLICATION_MUTEX_WINDOWS) {}

APPLICATION_MUTEX::~APPLICATION_MUTEX() { delete platform; }

APPLICATION_MUTEX& get_application_mutex() { return APPLICATION_MUTEX::get_instance(); }

}  // namespace vhapplication
