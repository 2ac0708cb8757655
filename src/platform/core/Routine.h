// Frame-stepped routines on C++20 coroutines.
//   engine::Routine blink() { co_await engine::nextFrame(); co_await engine::seconds(0.5); }
// A routine belongs to the component that started it and ends with it. A wait for seconds
// resumes in the first frame whose time is at least the due time (less 1e-9 s).
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineWait {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

inline RoutineWait nextFrame() { return {WaitKind::NextFrame}; }
inline RoutineWait endOfFrame() { return {WaitKind::EndOfFrame}; }
inline RoutineWait seconds(double s) { return {WaitKind::Seconds, s}; }

}  // namespace engine
