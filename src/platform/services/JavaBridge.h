// A bridge to the Java classes of the Android runtime: read a static field of a class, call a
// method of an object, read a field of an object. Values are ints, texts or objects. On
// Android a JNI runtime serves it; on the desktop DesktopJava answers the few calls the app
// makes about installed packages. A call the runtime cannot answer throws JavaError, as a
// Java exception would end the caller. Reached with world.get<JavaBridge>().
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/World.h"

namespace engine {

// The engine's Android activity class and its static field that holds the running activity.
inline constexpr std::string_view kPlayerClass = "org.libsdl.app.SDLActivity";
inline constexpr std::string_view kPlayerActivityField = "mSingleton";

struct JavaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An object on the Java side; what it is belongs to the runtime.
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual std::string className() const = 0;
};

using JavaValue =
    std::variant<std::monostate, std::int64_t, std::string, std::shared_ptr<JavaObject>>;

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    virtual JavaValue getStatic(std::string_view className, std::string_view field) = 0;
    virtual JavaValue call(const JavaObject& self, std::string_view method,
                           const std::vector<JavaValue>& args) = 0;
    virtual JavaValue getField(const JavaObject& self, std::string_view field) = 0;
};

class JavaBridge : public Subsystem {
public:
    explicit JavaBridge(std::unique_ptr<JavaRuntime> runtime) : runtime_(std::move(runtime)) {}

    JavaRuntime& runtime() { return *runtime_; }
    void setRuntime(std::unique_ptr<JavaRuntime> runtime) { runtime_ = std::move(runtime); }

    // Typed helpers: each throws JavaError when the value is not of the asked kind.
    std::shared_ptr<JavaObject> staticObject(std::string_view className, std::string_view field);
    std::shared_ptr<JavaObject> callObject(const JavaObject& self, std::string_view method,
                                           const std::vector<JavaValue>& args = {});
    std::int64_t callInt(const JavaObject& self, std::string_view method,
                         const std::vector<JavaValue>& args = {});
    std::string fieldText(const JavaObject& self, std::string_view field);

private:
    std::unique_ptr<JavaRuntime> runtime_;
};

}  // namespace engine
