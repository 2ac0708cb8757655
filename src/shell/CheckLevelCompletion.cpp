/*
 * Parses the object's name into a count and writes the count back into the name after each
 * decrement, so the two stay in step.
 */
#include "shell/CheckLevelCompletion.h"

#include <charconv>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace cw {

namespace {

// The whole text must be used up: "12a" stops at the a, short of the end, and is refused, as are
// an empty name, a leading space and a value too large for int.
int parseCount(const std::string& text, const char* operation) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument(std::string(operation) + ": '" + text +
                                    "' is not a whole number");
    return v;
}

}  // namespace

void CheckLevelCompletion::onStart() {
    numberofchild = parseCount(gameObject().name(), "CheckLevelCompletion.start");
}

void CheckLevelCompletion::setName(const std::string& name) {
    // Parsing comes first, so a name that throws changes neither the count nor the object's name.
    numberofchild = parseCount(name, "CheckLevelCompletion.setName");
    gameObject().setName(name);
}

void CheckLevelCompletion::complete() {
    --numberofchild;
    gameObject().setName(std::to_string(numberofchild));
    // Calls past zero go on to -1, -2 and so on, and send nothing more.
    if (numberofchild != 0) return;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) throw std::runtime_error("CheckLevelCompletion.complete: no main camera");
    camera->gameObject().sendMessage("onComplete");
}

const engine::MethodTableBase* CheckLevelCompletion::methods() const {
    static const engine::MethodTable<CheckLevelCompletion> table{
        {"complete", &CheckLevelCompletion::complete}};
    return &table;
}

}  // namespace cw
