/*
 * Turns the runtime's variant answers into plain C++ types. Each helper forwards its question to
 * the runtime and passes the answer to expect(), together with a label that names the member for
 * the error text. The two object helpers also reject null, so their callers can dereference the
 * result without a test.
 */
#include "platform/services/JavaBridge.h"

namespace engine {

namespace {

// Matches the exact alternative and converts nothing: an integer where text is wanted throws, and
// so does an empty value.
template <class T>
T expect(JavaValue v, std::string_view what) {
    if (auto* t = std::get_if<T>(&v)) return std::move(*t);
    throw JavaError("JavaBridge: " + std::string(what) +
                    " did not give the expected kind of value");
}

}  // namespace

std::shared_ptr<JavaObject> JavaBridge::staticObject(std::string_view className,
                                                     std::string_view field) {
    auto o = expect<std::shared_ptr<JavaObject>>(runtime_->getStatic(className, field),
                                                 std::string(className) + "." + std::string(field));
    // A null pointer still counts as the object alternative and passes expect(), so it needs its
    // own check.
    if (!o)
        throw JavaError("JavaBridge: " + std::string(className) + "." + std::string(field) +
                        " is null");
    return o;
}

std::shared_ptr<JavaObject> JavaBridge::callObject(const JavaObject& self, std::string_view method,
                                                   const std::vector<JavaValue>& args) {
    auto o = expect<std::shared_ptr<JavaObject>>(runtime_->call(self, method, args),
                                                 std::string(method) + "()");
    if (!o) throw JavaError("JavaBridge: " + std::string(method) + "() gave null");
    return o;
}

std::int64_t JavaBridge::callInt(const JavaObject& self, std::string_view method,
                                 const std::vector<JavaValue>& args) {
    return expect<std::int64_t>(runtime_->call(self, method, args), std::string(method) + "()");
}

std::string JavaBridge::fieldText(const JavaObject& self, std::string_view field) {
    return expect<std::string>(runtime_->getField(self, field), std::string(field));
}

}  // namespace engine
