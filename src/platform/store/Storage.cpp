#include "platform/store/Storage.h"

#include <chrono>
#include <system_error>
#include <thread>

namespace engine {

Storage::Storage(const std::filesystem::path& dataDir, std::string appIdentifier)
    : appData_(AppData::at(dataDir, &problem_)), appIdentifier_(std::move(appIdentifier)) {
    if (appData_.ok()) {
        problem_.clear();
        const auto file = appData_.file("prefs.sqlite3");
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(lockRetryMs);
        bool locked = false;
        // open() can itself wait for the lock, so the deadline limits when a new try starts, not
        // the total time.
        do {
            prefs_ = PrefStore::open(file, &problem_, &locked);
            if (prefs_ || !locked) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        if (prefs_)
            problem_.clear();
        else if (locked)
            problem_ = "the store is in use by another program (" + problem_ + ")";
    }
    // No error pointer is passed here, so problem_ keeps the disk failure and durable() stays
    // false.
    if (!prefs_) prefs_ = PrefStore::openInMemory();
}

bool Storage::fileStillThere() {
    if (!problem_.empty()) return false;
    std::string why;
    if (prefs_->stillAtPath(&why)) return true;
    problem_ = why;
    // The projects are gone with the file; the work of this run need not be: a new store at
    // the same path takes the journal, so a restart finds it.
    std::error_code ec;
    std::filesystem::create_directories(appData_.file("prefs.sqlite3").parent_path(), ec);
    startedOver_ = !ec && prefs_->reopen();
    ++generation_;
    if (startedOver_) problem_ += "; the work of this run is kept in a new store";
    return false;
}

bool Storage::keepsWork() {
    if (fileStillThere()) return true;
    return startedOver_ && prefs_->stillAtPath();
}

}  // namespace engine
