/*
 * Prints a rich-edit text as sheets, each with the title and a rule at the top, a page number and
 * a rule at the bottom, and the body drawn from a PrintCopy inside a one-inch margin.
 * PrintActionExecute finds the current editor and its title, runs the print dialog and the choice
 * of output, then prints straight away or hands the drawing to a preview. RvSystem1Print lays the
 * copy out only as far as each sheet needs, polling the status window between stretches of work.
 * The body is scaled from the copy's 96-dpi layout pixels to the printer's resolution.
 */
#include "app/PrintUnit.h"

#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/MainUnit.h"
#include "app/PrintCopy.h"
#include "platform/core/Dialogs.h"
#include "platform/richedit/RichEdit.h"
#include "platform/ui/Components.h"

namespace qb {
namespace {

// The sheet in device pixels, and the inch in them.
struct Sheet {
    double inch = 0;
    double width = 0;
    double height = 0;

    QPointF at(double x, double y) const { return {x * inch, y * inch}; }
    // A one-inch margin on every side. For example, a sheet 5100 by 6600 pixels at 600 dpi has a
    // body of 3900 by 5400, and 624 by 864 layout pixels once RvSystem1Print scales it by 96/600.
    QSizeF body() const { return {width - 2 * inch, height - 2 * inch}; }
};

QFont reportFont() {
    QFont font(QStringLiteral("Arial"), 10);
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    return font;
}

void drawRule(QPainter& painter, const Sheet& sheet, double y) {
    // Runs from 0.4 inch in from the left edge to 0.4 inch in from the right edge, at y inches
    // down.
    painter.drawLine(sheet.at(0.4, y), QPointF(sheet.width - 0.4 * sheet.inch, y * sheet.inch));
}

void RvSystem1PrintHeader(QPainter& painter, const Sheet& sheet, const QString& title) {
    painter.setFont(reportFont());
    painter.drawText(sheet.at(0.5, 0.5), title);
    drawRule(painter, sheet, 0.6);
}

void RvSystem1PrintFooter(QPainter& painter, const Sheet& sheet, int number) {
    // The sheet's height in inches, so the footer can be placed by distances up from the lower
    // edge.
    const double bottom = sheet.height / sheet.inch;
    painter.setFont(reportFont());
    painter.drawText(sheet.at(0.5, bottom - 0.5),
                     QStringLiteral("Page ") + QString::number(number));
    drawRule(painter, sheet, bottom - 0.7);
}

}  // namespace

int RvSystem1Print(QPrinter& printer, const QTextDocument& text, const QString& title) {
    // Drawing onto the preview makes its pages; anything else goes to the printer.
    const bool preview =
        printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
    const QString status =
        preview ? QStringLiteral("Generating page %p") : QStringLiteral("Printing page %p");
    // The window comes before any work on the text, however long the text.
    const std::unique_ptr<ReportStatus> window = dialogs().reportStatus();
    const auto poll = [&window] { return window->poll(); };

    // Positions count from the paper's corner, not from the printable area.
    printer.setFullPage(true);
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const Sheet sheet{double(printer.resolution()), double(paper.width()), double(paper.height())};
    PrintCopy copy(text, sheet.body() * (kPrintLayoutDpi / sheet.inch));

    // fromPage is 0 when no range was chosen, which here means starting at sheet 1.
    int from = std::max(printer.fromPage(), 1);
    int to = printer.toPage();
    if (to == 0) {
        // With no upper bound the loop ends at the break on the first sheet the text does not
        // reach.
        to = std::numeric_limits<int>::max();
    }
    // Printers that cannot make copies themselves (PDF files among them) get every sheet again.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    // With 2 copies of sheets 1 to 3, collated copies run 1,2,3,1,2,3 and uncollated ones run
    // 1,1,2,2,3,3.
    const int documentCopies = collate ? copies : 1;
    const int sheetCopies = collate ? 1 : copies;

    // The painter starts with the first sheet: a run cancelled before it sends nothing.
    QPainter painter;
    QPen rule(Qt::black);
    // One 96-dpi pixel wide, whatever the printer's resolution.
    rule.setWidthF(sheet.inch / 96.0);
    const auto startSheet = [&] {
        if (!painter.isActive()) {
            if (!painter.begin(&printer)) {
                throw std::runtime_error("The printer could not be started");
            }
        } else if (!printer.newPage()) {
            throw std::runtime_error("The printer could not start a new sheet");
        }
    };
    const auto finish = [&] {
        if (painter.isActive()) {
            painter.end();
        }
        // The count of sheets known so far, on cancel as well.
        return copy.sheets();
    };

    for (int c = 0; c < documentCopies; ++c) {
        for (int number = from; number <= to; ++number) {
            // The first sheet of the range is not tested here: known_ starts at 1, and the sheet
            // is only known after layOut runs below.
            if (number > from && !copy.hasSheet(number)) {
                break;
            }
            for (int s = 0; s < sheetCopies; ++s) {
                // Cancel stops before a sheet is begun: what was sent are whole sheets.
                if (!window->show(
                        QString(status).replace(QStringLiteral("%p"), QString::number(number))) ||
                    !copy.layOut(number, poll)) {
                    return finish();
                }
                // A range starting past the text's end reaches this point; the next number then
                // fails the test above.
                if (!copy.hasSheet(number)) {
                    break;
                }
                startSheet();
                painter.setPen(rule);
                RvSystem1PrintHeader(painter, sheet, title);
                painter.save();
                painter.translate(sheet.at(1.0, 1.0));
                // After this, layout pixels are the units of drawing, from the body's corner one
                // inch in from the paper's corner.
                painter.scale(sheet.inch / kPrintLayoutDpi, sheet.inch / kPrintLayoutDpi);
                copy.draw(painter, number);
                painter.restore();
                RvSystem1PrintFooter(painter, sheet, number);
            }
        }
    }
    return finish();
}

void PrintActionExecute(QWidget* frame) {
    auto* edit = frame ? findComponent<TRichEdit>(frame, u"RichEdit") : nullptr;
    if (!edit) {
        return;
    }
    const auto* label = findComponent<QLabel>(frame, u"TitleLabel");
    const QString title = label ? label->text() : QString();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (!dialogs().printDialog(printer)) {
        return;
    }
    const std::optional<PrintDestination> destination = dialogs().outputOptions(printer);
    if (!destination) {
        return;
    }
    // Captures title by reference, which is safe only while this function is running, as both
    // calls below are.
    const auto paint = [edit, &title](QPrinter& target) {
        RvSystem1Print(target, *edit->document(), title);
    };
    if (*destination == PrintDestination::Preview) {
        dialogs().printPreview(printer, paint);
    } else {
        paint(printer);
    }
}

void InstallPrintAction(TMainForm& main) {
    main.SetActionHandler(main.PrintAction, [&main] { PrintActionExecute(main.CurrentEditor()); });
}

}  // namespace qb
