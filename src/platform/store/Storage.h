// The world's access to stored data: the app data folder and the preference store in it.
// Components reach it with world.get<Storage>().
#pragma once

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/store/AppData.h"
#include "platform/store/PrefStore.h"

namespace engine {

class Storage : public Subsystem {
public:
    // Opens DATA/prefs.sqlite3; when that fails (read-only folder, foreign file) the store
    // falls back to memory and error() says why, so the app still runs.
    explicit Storage(const std::filesystem::path& dataDir);

    PrefStore& prefs() { return *prefs_; }
    const AppData& appData() const { return appData_; }
    const std::string& error() const { return error_; }

private:
    AppData appData_;
    std::unique_ptr<PrefStore> prefs_;
    std::string error_;
};

}  // namespace engine
