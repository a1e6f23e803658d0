#pragma once
// QB_BENCH_QUICK=1 runs a benchmark once through with a short count: the test command does so for
// every benchmark, so that one that can no longer run fails the run. Its figures then mean
// nothing; only that it ran to its end does.

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

inline bool quick() {
    const char* value = std::getenv("QB_BENCH_QUICK");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// The count of runs to make of something measured count times.
inline int runsOf(int count) {
    return quick() ? std::min(count, 1) : count;
}

}  // namespace bench
