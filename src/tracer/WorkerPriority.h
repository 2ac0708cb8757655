// Workers that render pictures yield to the thread that draws the frames: on Linux (and so
// Android) each lowers its own scheduling priority, so a render on every core leaves the
// window responsive. Elsewhere it does nothing.
#pragma once

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace cw::tracer {

inline void lowerThisThreadsPriority() {
#if defined(__linux__)
    // A nice value applies to one thread on Linux when given its thread id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace cw::tracer
