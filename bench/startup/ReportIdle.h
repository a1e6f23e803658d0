#pragma once
// How a measured start shows its window and reports: the monotonic clock on standard output at the
// first moment its event loop goes idle with ready() holding, then the end of the program.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

namespace bench {

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The window is shown once the event loop runs, as the program's own start shows its main window.
inline void showAndReportWhenIdle(QWidget& window, std::function<bool()> ready) {
    QTimer::singleShot(0, &window, [&window] { window.show(); });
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
