// Where the project library lives in the preference store, and the only code that knows it.
//   "projectNames"     the saved names joined by "," (see ProjectNames.h), oldest first
//   "project:" + name  the project's record (see ProjectRecord.h)
// The prefix keeps records out of the settings' key space: a project named "gpcount" or
// "israted1" never touches the play count or the rated flag. Names are bound as parameters,
// so any text is a safe key. Writes return false on a store failure and change nothing by
// themselves; group them in a PrefStore transaction to save or delete as one step.
// Borrows the store, which must outlive it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefStore;
}

namespace cw {

class ProjectLibrary {
public:
    static constexpr std::string_view namesKey = "projectNames";
    static std::string recordKey(std::string_view name);

    explicit ProjectLibrary(engine::PrefStore& store) : store_(store) {}

    std::vector<std::string> names() const;
    // "" when the project has no record.
    std::string record(std::string_view name) const;
    bool hasRecord(std::string_view name) const;

    bool writeRecord(std::string_view name, std::string_view record);
    bool eraseRecord(std::string_view name);
    // Adds `name` after the stored names, reading the key again rather than trusting a copy.
    bool appendName(std::string_view name);
    bool writeNames(const std::vector<std::string>& names);

private:
    engine::PrefStore& store_;
};

}  // namespace cw
