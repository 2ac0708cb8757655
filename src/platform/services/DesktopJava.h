// The desktop's stand-in for the Android runtime behind the Java bridge. It knows the calls of
// a package check and answers them from a setting, the list of installed package names (empty
// by default, so no store or social app counts as installed):
//   SDLActivity.mSingleton         -> the activity
//   activity.getPackageManager()   -> the package manager
//   packageManager.getInstalledPackages(0) -> a list; list.size(); list.get(i) -> a package
//   package.packageName            -> its name
// Anything else throws JavaError.
#pragma once

#include <string>
#include <vector>

#include "platform/services/JavaBridge.h"

namespace engine {

class DesktopJava : public JavaRuntime {
public:
    DesktopJava() = default;

    void setInstalledPackages(std::vector<std::string> names) { installed_ = std::move(names); }
    const std::vector<std::string>& installedPackages() const { return installed_; }

    JavaValue getStatic(std::string_view className, std::string_view field) override;
    JavaValue call(const JavaObject& self, std::string_view method,
                   const std::vector<JavaValue>& args) override;
    JavaValue getField(const JavaObject& self, std::string_view field) override;

private:
    std::vector<std::string> installed_;
};

// A runtime that records every call ("Class.field", "method(args)", ".field") and passes it to
// another runtime: tests check the sequence of calls a package check makes.
class RecordingJava : public JavaRuntime {
public:
    explicit RecordingJava(std::unique_ptr<JavaRuntime> inner) : inner_(std::move(inner)) {}
    JavaValue getStatic(std::string_view className, std::string_view field) override;
    JavaValue call(const JavaObject& self, std::string_view method,
                   const std::vector<JavaValue>& args) override;
    JavaValue getField(const JavaObject& self, std::string_view field) override;
    std::vector<std::string>& calls() { return calls_; }
    JavaRuntime& inner() { return *inner_; }

private:
    std::unique_ptr<JavaRuntime> inner_;
    std::vector<std::string> calls_;
};

}  // namespace engine
