/*
 * Reads and writes go straight to the store, with no copy kept here. Records and the name list sit
 * under separate keys, and no method updates both, so a save needs writeRecord and appendName.
 */
#include "projects/ProjectLibrary.h"

#include "platform/store/PrefStore.h"
#include "projects/ProjectNames.h"

namespace cw {

std::string ProjectLibrary::recordKey(std::string_view name) {
    std::string key = "project:";
    key += name;
    return key;
}

std::vector<std::string> ProjectLibrary::names() const {
    return splitProjectNames(store_.getString(namesKey));
}

std::string ProjectLibrary::record(std::string_view name) const {
    return store_.getString(recordKey(name));
}

bool ProjectLibrary::hasRecord(std::string_view name) const {
    // Tells a missing record from one stored as "", which record() returns alike.
    return store_.hasKey(recordKey(name));
}

bool ProjectLibrary::writeRecord(std::string_view name, std::string_view record) {
    return store_.setString(recordKey(name), record);
}

bool ProjectLibrary::eraseRecord(std::string_view name) {
    return store_.deleteKey(recordKey(name));
}

bool ProjectLibrary::appendName(std::string_view name) {
    // Duplicates are kept, and the name must hold no ",".
    return store_.setString(namesKey, appendProjectName(store_.getString(namesKey), name));
}

bool ProjectLibrary::writeNames(const std::vector<std::string>& names) {
    return store_.setString(namesKey, joinProjectNames(names));
}

}  // namespace cw
