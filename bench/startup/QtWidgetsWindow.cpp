// startup_qt_widgets_window: what Qt alone takes to start a window of the diary's size with as
// many widgets and menu items as the diary makes at its start, as many of them shown (counted on
// the running program: 29 menus holding 581 items, 7 tool bars of 30 buttons with 16 x 16
// pictures, 292 labels with text of which 267 shown, 45 panels of which 20 shown, a status bar;
// the rest stand in a window made hidden, as the diary's dialogs are), in a program linked with
// Qt Widgets only. No diary is read and nothing is drawn beyond Qt's own painting: it shows how
// much of the diary's start is Qt's building, laying out and painting of that many widgets.
// Reports as startup_bare_window does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "ReportIdle.h"
#include "support/Offscreen.h"

namespace {

constexpr int kTopMenus = 8;
constexpr int kSubmenus = 21;
constexpr int kMenuItems = 581;
constexpr int kToolBars = 7;
constexpr int kToolButtons = 30;
constexpr int kLabels = 267;
constexpr int kPanels = 20;
constexpr int kHiddenLabels = 25;
constexpr int kHiddenPanels = 25;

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
    for (int t = 0; t < kToolBars; ++t) {
        QToolBar* bar = window.addToolBar(QStringLiteral("Bar %1").arg(t));
        for (int b = t; b < kToolButtons; b += kToolBars) {
            bar->addAction(QIcon(picture), QStringLiteral("Button %1").arg(b));
        }
    }
}

void fill(QWidget* parent, int panels, int labels) {
    for (int p = 0; p < panels; ++p) {
        (new QWidget(parent))->setGeometry(p * 4, p * 6, 120, 40);
    }
    for (int l = 0; l < labels; ++l) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(l), parent);
        label->setGeometry((l % 6) * 140, (l / 6) * 12, 130, 15);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(876, 659);
    window.setWindowTitle(QStringLiteral("Qt widgets"));
    addMenus(window);
    addToolBars(window);
    auto* centre = new QWidget;
    fill(centre, kPanels, kLabels);
    window.setCentralWidget(centre);
    QWidget hidden;
    fill(&hidden, kHiddenPanels, kHiddenLabels);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    bench::showAndReportWhenIdle(window, [&window] { return window.isVisible(); });
    return app.exec();
}
