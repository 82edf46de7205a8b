#pragma once
// A local folder for a named set of user data that the distribution
// platform keeps in the user's cloud storage, with commit, abandon, delete
// and the cloud space figures.
#include <cstdint>
#include <future>
#include <memory>

#include "generic/core/string.h"
#include "generic/logging/log_manager.h"

namespace vhdistribution {

// What the current distribution offers for game saves; the distribution
// layer (above this module) installs a look-up of its provider.
class GAME_SAVE_PROVIDER {
public:
    virtual ~GAME_SAVE_PROVIDER() = default;
    // 0 when cloud storage is off for the account or the application.
    virtual uint64_t get_available_bytes() = 0;
    virtual uint64_t get_total_bytes() = 0;
    virtual bool is_cloud_storage_enabled() = 0;
};
// The current distribution's provider, or null (no distribution, or one
// without a store).
using GAME_SAVE_PROVIDER_HOOK = GAME_SAVE_PROVIDER* (*)();
void install_game_save_provider_hook(GAME_SAVE_PROVIDER_HOOK hook);
GAME_SAVE_PROVIDER* get_game_save_provider();

// A folder path of the system's form ("" when there is none).
using FILE_PATH = vhcore::STRING;

class PERSISTENT_DATA_SOURCE {
public:
    explicit PERSISTENT_DATA_SOURCE(const vhcore::STRING& name) : data_name(name) {}
    virtual ~PERSISTENT_DATA_SOURCE() = default;
    virtual void get_local_file_item(std::promise<FILE_PATH>& promise) = 0;
    virtual int32_t commit() = 0;
    virtual void abandon() = 0;
    virtual int32_t delete_file(const vhcore::STRING& file_name) = 0;
    virtual uint64_t get_remaining_space() = 0;
    virtual uint64_t get_total_space() = 0;

    vhcore::STRING data_name;
};

// The data set lies in the folder the platform synchronises on its own, so
// commit, abandon and delete have nothing to do.
class PERSISTENT_DATA_SOURCE_STEAMWORKS_AUTOCLOUD final : public PERSISTENT_DATA_SOURCE {
public:
    using PERSISTENT_DATA_SOURCE::PERSISTENT_DATA_SOURCE;
    void get_local_file_item(std::promise<FILE_PATH>& promise) override;
    int32_t commit() override { return 0; }
    void abandon() override {}
    int32_t delete_file(const vhcore::STRING&) override { return 0; }
    uint64_t get_remaining_space() override;
    uint64_t get_total_space() override;
};

}  // namespace vhdistribution

extern vhcore::LOG_CHANNEL_DEFINITION PERSISTENT_USER_DATA_LOG;

class PERSISTENT_USER_DATA {
public:
    explicit PERSISTENT_USER_DATA(const vhcore::STRING& data_name);
    ~PERSISTENT_USER_DATA();
    PERSISTENT_USER_DATA(const PERSISTENT_USER_DATA&) = delete;
    PERSISTENT_USER_DATA& operator=(const PERSISTENT_USER_DATA&) = delete;

    // Ready when returned; a source that never answers leaves the
    // broken-promise error in it.
    std::future<vhdistribution::FILE_PATH> get_local_file_item();
    int32_t commit();
    void abandon();
    int32_t delete_file(const vhcore::STRING& file_name);
    uint64_t get_remaining_space();
    uint64_t get_total_space();
    static bool is_cloud_storage_enabled();

private:
    std::unique_ptr<vhdistribution::PERSISTENT_DATA_SOURCE> source_;
};
