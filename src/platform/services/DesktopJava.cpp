/*
 * Answers a package query from an in-memory list of names, using small marker objects in place of
 * real Java ones. Each answer is the receiver of the next call: activity, package manager, list,
 * package entry, then the name. DesktopJava picks a reply from the receiver's dynamic type
 * together with the member name, so a known name on the wrong kind of object throws JavaError too.
 * RecordingJava notes each access as text, then hands it unchanged to the runtime it owns.
 */
#include "platform/services/DesktopJava.h"

#include "platform/core/CompilerQuirks.h"

namespace engine {

namespace {

struct Activity : JavaObject {
    std::string className() const override { return "android.app.Activity"; }
};
struct PackageManager : JavaObject {
    std::string className() const override { return "android.content.pm.PackageManager"; }
};
// A snapshot of the installed names, as a Java list would be.
struct PackageList : JavaObject {
    std::vector<std::string> names;
    std::string className() const override { return "java.util.List"; }
};
struct PackageInfo : JavaObject {
    std::string packageName;
    std::string className() const override { return "android.content.pm.PackageInfo"; }
};

// call() and getField() end here without a return value, so this must keep throwing on every path.
[[noreturn]] void unknown(const JavaObject& self, std::string_view what) {
    throw JavaError("DesktopJava: " + self.className() + " has no " + std::string(what));
}

std::int64_t intArg(const std::vector<JavaValue>& args, std::string_view method) {
    if (args.size() != 1 || !std::holds_alternative<std::int64_t>(args[0]))
        throw JavaError("DesktopJava: " + std::string(method) + " takes one int");
    return std::get<std::int64_t>(args[0]);
}

// Text is quoted so that it differs from a number in the record: the integer 7 gives 7, the string
// 7 gives "7".
std::string describe(const JavaValue& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    // A null object has no class name to ask for, so the pointer is tested first.
    if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v))
        return *o ? (*o)->className() : "null";
    return "void";
}

}  // namespace

JavaValue DesktopJava::getStatic(std::string_view className, std::string_view field) {
    if (className == kPlayerClass && field == kPlayerActivityField)
        return std::shared_ptr<JavaObject>(std::make_shared<Activity>());
    throw JavaError("DesktopJava: no static field " + std::string(className) + "." +
                    std::string(field));
}

JavaValue DesktopJava::call(const JavaObject& self, std::string_view method,
                            const std::vector<JavaValue>& args) {
    if (dynamic_cast<const Activity*>(&self) && method == "getPackageManager" && args.empty())
        return std::shared_ptr<JavaObject>(std::make_shared<PackageManager>());
    if (dynamic_cast<const PackageManager*>(&self) && method == "getInstalledPackages") {
        // Checks only that one integer was passed; its value does not affect the list.
        intArg(args, method);
        auto list = std::make_shared<PackageList>();
        // Copied, so a later setInstalledPackages() leaves lists already handed out unchanged.
        list->names = installed_;
        return std::shared_ptr<JavaObject>(list);
    }
    if (const auto* list = dynamic_cast<const PackageList*>(&self)) {
        if (method == "size" && args.empty()) return static_cast<std::int64_t>(list->names.size());
        if (method == "get") {
            const std::int64_t i = intArg(args, method);
            // Tested while still signed: -1 cast to size_t would become a huge index. With two
            // names, 0 and 1 pass and 2 throws.
            if (i < 0 || i >= static_cast<std::int64_t>(list->names.size()))
                throw JavaError("DesktopJava: list index " + std::to_string(i) + " out of bounds");
            auto info = std::make_shared<PackageInfo>();
            info->packageName = list->names[static_cast<std::size_t>(i)];
            return std::shared_ptr<JavaObject>(info);
        }
    }
    unknown(self, "method " + std::string(method));
}

JavaValue DesktopJava::getField(const JavaObject& self, std::string_view field) {
    if (const auto* info = dynamic_cast<const PackageInfo*>(&self); info && field == "packageName")
        return info->packageName;
    unknown(self, "field " + std::string(field));
}

JavaValue RecordingJava::getStatic(std::string_view className, std::string_view field) {
    // Recorded before forwarding, so an access that throws still appears in calls().
    calls_.push_back(std::string(className) + "." + std::string(field));
    return inner_->getStatic(className, field);
}

JavaValue RecordingJava::call(const JavaObject& self, std::string_view method,
                              const std::vector<JavaValue>& args) {
    std::string line = std::string(method) + "(";
    // The separator precedes every argument but the first: no arguments give "size()", one gives
    // "get(0)".
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
    calls_.push_back(line + ")");
    return inner_->call(self, method, args);
}

JavaValue RecordingJava::getField(const JavaObject& self, std::string_view field) {
    CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
    calls_.push_back("." + std::string(field));
    CW_GCC12_FALSE_STRING_WARNINGS_END
    return inner_->getField(self, field);
}

}  // namespace engine
