// Figures the benchmarks report from their own samples: the median (the upper one of an even
// count, 0 for none) and this thread's processor time, in seconds.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace cw::bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace cw::bench
