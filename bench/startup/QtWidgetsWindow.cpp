// startup_qt_widgets_window: what Qt alone takes to start a window of the diary's size with as
// many widgets and menu items as the diary makes at its start (counted on the running program:
// 29 menus holding 581 items, 7 tool bars of 30 buttons with 16 x 16 pictures, 292 labels with
// text, 45 panels, a status bar), in a program linked with Qt Widgets only. No diary is read and
// nothing is drawn beyond Qt's own painting: it shows how much of the diary's start is Qt's
// building, laying out and painting of that many widgets. Reports as startup_bare_window does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "ReportIdle.h"

namespace {

constexpr int kTopMenus = 8;
constexpr int kSubmenus = 21;
constexpr int kMenuItems = 581;
constexpr int kToolBars = 7;
constexpr int kToolButtons = 30;
constexpr int kLabels = 292;
constexpr int kPanels = 45;

void addMenus(QMainWindow& window) {
    QList<QMenu*> menus;
    for (int m = 0; m < kTopMenus; ++m) {
        menus << window.menuBar()->addMenu(QStringLiteral("&Menu %1").arg(m));
    }
    for (int m = 0; m < kSubmenus; ++m) {
        menus << menus[m % kTopMenus]->addMenu(QStringLiteral("Submenu %1").arg(m));
    }
    for (int i = 0; i < kMenuItems; ++i) {
        QAction* item = menus[i % menus.size()]->addAction(QStringLiteral("Menu item %1").arg(i));
        if (i < 80) {
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i % 26)));
        }
    }
}

void addToolBars(QMainWindow& window) {
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    QToolBar* bar = nullptr;
    for (int b = 0; b < kToolButtons; ++b) {
        if (b % (kToolButtons / kToolBars + 1) == 0) {
            bar = window.addToolBar(QStringLiteral("Bar %1").arg(b));
        }
        bar->addAction(QIcon(picture), QStringLiteral("Button %1").arg(b));
    }
}

QWidget* makeCentre() {
    auto* centre = new QWidget;
    for (int p = 0; p < kPanels; ++p) {
        (new QWidget(centre))->setGeometry(p * 4, p * 6, 120, 40);
    }
    for (int l = 0; l < kLabels; ++l) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(l), centre);
        label->setGeometry((l % 6) * 140, (l / 6) * 11, 130, 15);
    }
    return centre;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(876, 659);
    window.setWindowTitle(QStringLiteral("Qt widgets"));
    addMenus(window);
    addToolBars(window);
    window.setCentralWidget(makeCentre());
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    QTimer::singleShot(0, &window, [&] { window.show(); });
    bench::reportWhenIdle([&window] { return window.isVisible(); });
    return app.exec();
}
