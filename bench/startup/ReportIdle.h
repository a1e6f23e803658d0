#pragma once
// How a measured start reports: the monotonic clock on standard output at the first moment its
// event loop goes idle with ready() holding, then the end of the program.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>

#include <cstdio>
#include <ctime>
#include <functional>

namespace bench {

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void reportWhenIdle(std::function<bool()> ready) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [ready] {
        static bool done = false;
        if (!done && ready()) {
            done = true;
            std::printf("%lld\n", monotonicNs());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
}

}  // namespace bench
