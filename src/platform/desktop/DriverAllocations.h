// The GL drivers and the X and D-Bus client libraries keep some allocations for the life of
// the process (and unload before the leak checker can name them); under AddressSanitizer
// they would read as leaks of ours. Hold a DriverAllocations while calling into such a
// library's set-up, so only what it allocates meanwhile is left out of the leak report.
#pragma once

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define CW_LEAK_CHECKER 1
#endif

namespace engine {

class DriverAllocations {
public:
#if defined(CW_LEAK_CHECKER)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}  // user-provided, so a held one never reads as an unused variable
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine
