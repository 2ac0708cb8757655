#include "platform/store/Storage.h"

namespace engine {

Storage::Storage(const std::filesystem::path& dataDir) : appData_(AppData::at(dataDir, &error_)) {
    if (appData_.ok()) prefs_ = PrefStore::open(appData_.file("prefs.sqlite3"), &error_);
    if (!prefs_) prefs_ = PrefStore::openInMemory();
}

}  // namespace engine
