#include "generic/application/application.h"

#include <algorithm>

#include "generic/application/main_loop.h"
#include "generic/threads/event.h"

namespace vhapplication {

APPLICATION::APPLICATION()
    : application_thread_actions_(std::make_unique<vhcore::THREAD_ACTION_QUEUE>()),
      main_thread_actions_(std::make_unique<vhcore::THREAD_ACTION_QUEUE>()) {}

APPLICATION::~APPLICATION() {
    // The queues cancel what is left, which also releases anyone waiting.
    std::lock_guard<std::recursive_mutex> held(updatables_lock_);
    updatables_.clear();
    main_thread_actions_.reset();
    application_thread_actions_.reset();
}

void APPLICATION::system_loop(const UPDATE_INFO&) {
    if (vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer()) events->process_events();
}

void APPLICATION::request_exit(int32_t code, const vhcore::STRING& message) {
    vhguiapp::APPLICATION_LOOP::record_exit(code, message);
    exit_requested_.store(true);
}

uint32_t APPLICATION::process_main_thread_actions() { return main_thread_actions_->process_actions(); }

uint32_t APPLICATION::process_application_thread_actions() {
    return application_thread_actions_->process_actions();
}

void APPLICATION::add_updatable(UPDATABLE* updatable) {
    if (!updatable) return;
    std::lock_guard<std::recursive_mutex> held(updatables_lock_);
    updatables_.push_back(updatable);
}

void APPLICATION::remove_updatable(UPDATABLE* updatable) {
    std::lock_guard<std::recursive_mutex> held(updatables_lock_);
    updatables_.erase(std::remove(updatables_.begin(), updatables_.end(), updatable), updatables_.end());
}

void APPLICATION::update_updatables() {
    std::lock_guard<std::recursive_mutex> held(updatables_lock_);
    const std::vector<UPDATABLE*> snapshot = updatables_;
    for (UPDATABLE* updatable : snapshot) {
        // Skip one unregistered by an earlier update of this pass.
        if (std::find(updatables_.begin(), updatables_.end(), updatable) == updatables_.end()) continue;
        updatable->update();
    }
}

size_t APPLICATION::updatable_count() const {
    std::lock_guard<std::recursive_mutex> held(updatables_lock_);
    return updatables_.size();
}

AUTO_REGISTER_UPDATABLE::AUTO_REGISTER_UPDATABLE() {
    if (APPLICATION* application = APPLICATION::get_instance_pointer()) application->add_updatable(this);
}

AUTO_REGISTER_UPDATABLE::~AUTO_REGISTER_UPDATABLE() {
    if (APPLICATION* application = APPLICATION::get_instance_pointer()) application->remove_updatable(this);
}

}  // namespace vhapplication
