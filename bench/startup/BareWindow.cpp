// startup_bare_window: the reference start for startup_bench, a bare Qt window in a program linked
// with Qt Widgets only, so its load cost is Qt's alone. It prints the monotonic clock when its
// event loop first goes idle with the window shown.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ReportIdle.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(876, 659);
    window.setWindowTitle(QStringLiteral("bare"));
    QTimer::singleShot(0, &window, [&] { window.show(); });
    bench::reportWhenIdle([&window] { return window.isVisible(); });
    return app.exec();
}
