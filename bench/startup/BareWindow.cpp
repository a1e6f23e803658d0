// startup_bare_window: the reference start for startup_bench, a bare Qt window in a program linked
// with Qt Widgets only, so its load cost is Qt's alone. It prints the monotonic clock when its
// event loop first goes idle with the window shown.

#include <QApplication>
#include <QWidget>

#include "ReportIdle.h"
#include "support/Offscreen.h"

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(876, 659);
    window.setWindowTitle(QStringLiteral("bare"));
    bench::showAndReportWhenIdle(window, [&window] { return window.isVisible(); });
    return app.exec();
}
