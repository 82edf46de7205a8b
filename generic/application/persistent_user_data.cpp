#include "generic/application/persistent_user_data.h"

#include <atomic>

#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"

using vhcore::STRING;

// Level "normal": the debug lines below are written only when asked for.
vhcore::LOG_CHANNEL_DEFINITION PERSISTENT_USER_DATA_LOG("PERSISTENT_USER_DATA_LOG", 233, vhcore::LOG_LEVEL_NORMAL,
                                                        &vhcore::root_log_channel);

namespace vhdistribution {

namespace {
std::atomic<GAME_SAVE_PROVIDER_HOOK> g_provider_hook{nullptr};
const vhcore::SYMBOL g_cloud_application = vhcore::SYMBOL::intern("cloud_application");
}  // namespace

void install_game_save_provider_hook(GAME_SAVE_PROVIDER_HOOK hook) { g_provider_hook.store(hook); }

GAME_SAVE_PROVIDER* get_game_save_provider() {
    const GAME_SAVE_PROVIDER_HOOK hook = g_provider_hook.load();
    return hook ? hook() : nullptr;
}

void PERSISTENT_DATA_SOURCE_STEAMWORKS_AUTOCLOUD::get_local_file_item(std::promise<FILE_PATH>& promise) {
    vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    vhcore::FILE_ITEM_REFERENCE cloud = manager ? manager->get_special_item(g_cloud_application)
                                                : vhcore::FILE_ITEM_REFERENCE();
    if (!cloud) {
        promise.set_value(FILE_PATH());
        return;
    }
    // The data name is one folder below the cloud folder, never a path
    // that leads elsewhere.
    const STRING folder_name = vhcore::make_valid_file_name(data_name);
    const STRING path = vhcore::join_path(cloud->get_path(), folder_name, vhcore::file_item_constants().folder_type);
    if (!vhcore::file_path_exists(path)) vhcore::make_path_item_creating(path);
    promise.set_value(path);
}

uint64_t PERSISTENT_DATA_SOURCE_STEAMWORKS_AUTOCLOUD::get_remaining_space() {
    GAME_SAVE_PROVIDER* provider = get_game_save_provider();
    return provider ? provider->get_available_bytes() : 0;
}

uint64_t PERSISTENT_DATA_SOURCE_STEAMWORKS_AUTOCLOUD::get_total_space() {
    GAME_SAVE_PROVIDER* provider = get_game_save_provider();
    return provider ? provider->get_total_bytes() : 0;
}

}  // namespace vhdistribution

#define USER_DATA_DEBUG(...) VHCORE_LOG(PERSISTENT_USER_DATA_LOG, vhcore::LOG_LEVEL_DEBUG, __VA_ARGS__)

PERSISTENT_USER_DATA::PERSISTENT_USER_DATA(const STRING& data_name)
    : source_(new vhdistribution::PERSISTENT_DATA_SOURCE_STEAMWORKS_AUTOCLOUD(data_name)) {
    USER_DATA_DEBUG("User data object constructed: ", data_name);
}

PERSISTENT_USER_DATA::~PERSISTENT_USER_DATA() { USER_DATA_DEBUG("User data object destroyed: ", source_->data_name); }

std::future<vhdistribution::FILE_PATH> PERSISTENT_USER_DATA::get_local_file_item() {
    USER_DATA_DEBUG("Pulling user data for : ", source_->data_name);
    std::future<vhdistribution::FILE_PATH> future;
    {
        std::promise<vhdistribution::FILE_PATH> promise;
        future = promise.get_future();
        source_->get_local_file_item(promise);
    }
    return future;
}

int32_t PERSISTENT_USER_DATA::commit() {
    USER_DATA_DEBUG("User data object committed: ", source_->data_name);
    return source_->commit();
}

void PERSISTENT_USER_DATA::abandon() {
    USER_DATA_DEBUG("User data object abandoned: ", source_->data_name);
    source_->abandon();
}

int32_t PERSISTENT_USER_DATA::delete_file(const STRING& file_name) {
    USER_DATA_DEBUG("User data object deleted: ", source_->data_name, "\\", file_name);
    return source_->delete_file(file_name);
}

uint64_t PERSISTENT_USER_DATA::get_remaining_space() {
    USER_DATA_DEBUG("Querying remaining space for data: ", source_->data_name);
    return source_->get_remaining_space();
}

uint64_t PERSISTENT_USER_DATA::get_total_space() {
    USER_DATA_DEBUG("Querying total space for data: ", source_->data_name);
    return source_->get_total_space();
}

bool PERSISTENT_USER_DATA::is_cloud_storage_enabled() {
    vhdistribution::GAME_SAVE_PROVIDER* provider = vhdistribution::get_game_save_provider();
    return provider && provider->is_cloud_storage_enabled();
}
