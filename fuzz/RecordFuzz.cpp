// libFuzzer target for the project record reader: every input is opened as a project in a
// fresh editor and the outcome is checked (see RecordOutcome.h); a wrong outcome aborts, so
// libFuzzer keeps the input as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/RecordOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const std::string wrong = cw::checkRecordOutcome(cw::recordOutcomeWorld(), record);
    if (!wrong.empty()) {
        std::fprintf(stderr, "record outcome: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
