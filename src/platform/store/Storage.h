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
    // How long a store that another program keeps locked is tried again before giving up.
    static constexpr int lockRetryMs = 2000;

    // Opens DATA/prefs.sqlite3 (DATA made absolute). When that fails (a file in the way, a
    // read-only or full folder, a damaged file, a lock held longer than lockRetryMs) the
    // store falls back to memory so the app still runs, and problem() says why; the file on
    // disk is not touched then.
    // `appIdentifier`: the platform's identifier of the app where it has one.
    explicit Storage(const std::filesystem::path& dataDir,
                     std::string appIdentifier = std::string(AppData::appIdentifier()));

    PrefStore& prefs() { return *prefs_; }
    const PrefStore& prefs() const { return *prefs_; }
    const AppData& appData() const { return appData_; }
    // "" while the store on disk is in use; otherwise why nothing written lasts beyond this run.
    const std::string& problem() const { return problem_; }
    bool durable() const { return problem_.empty(); }
    // Checks that the store's file is still the one at its path (PrefStore::stillAtPath); once
    // it is not, problem() says why from then on and durable() is false, and a new store is
    // started at the path (its folder made again) for the work of this run (keepsWork).
    bool fileStillThere();
    // For a writer that keeps the run's work (the editor's journal): its writes reach a file
    // that the next start reads, the store's own or the new one started where it went away.
    bool keepsWork();
    // Counts the stores started over this way: a writer that saw another number has its
    // earlier writes in a file that is gone.
    int generation() const { return generation_; }
    // A passing trouble of a writer that keeps going (the editor's journal while another
    // program holds the lock, or writes fail): "" when none. The store notice shows it while
    // it lasts.
    const std::string& writeProblem() const { return writeProblem_; }
    void setWriteProblem(std::string why) { writeProblem_ = std::move(why); }
    // What the store notice says now: problem(), else writeProblem(), else "".
    const std::string& notice() const { return problem_.empty() ? writeProblem_ : problem_; }
    const std::string& appIdentifier() const { return appIdentifier_; }
    // The app goes to the background or ends: the store's log goes into its file (see
    // PrefStore::checkpoint; safe from the platform's lifecycle thread).
    bool checkpoint() { return prefs_->checkpoint(); }

private:
    std::string problem_;  // first: the others are made with it
    AppData appData_;
    std::unique_ptr<PrefStore> prefs_;
    std::string appIdentifier_;
    std::string writeProblem_;
    bool startedOver_ = false;  // the file went away and a new store took its place
    int generation_ = 0;
};

}  // namespace engine
