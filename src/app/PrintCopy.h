#pragma once
// The copy of a page that the sheets are printed from, apart from the page itself (which keeps
// its own layout): its layout's pages are the sheets' bodies. It is made and laid out as the
// sheets need it, a bounded stretch of work at a time with a poll between two (the status
// window's Cancel), however long the page or any one paragraph of it.

#include <QImage>
#include <QSizeF>
#include <QTextBlock>

#include <functional>
#include <memory>

class QPainter;
class QTextDocument;

namespace qb {

// The page's lengths (indents, pictures, tab stops) are kept in pixels of a 96-dpi screen, 15
// twips to the pixel, its fonts in points: laid out at that resolution and drawn scaled up, the
// copy on paper has every length at its size in points, as on screen.
inline constexpr double kPrintLayoutDpi = 96;

class PrintCopy {
  public:
    // Runs between two stretches of work; false ends the work.
    using Poll = std::function<bool()>;

    // body: a sheet's body in pixels of the layout's resolution.
    PrintCopy(const QTextDocument& text, QSizeF body);
    PrintCopy(const PrintCopy&) = delete;
    PrintCopy& operator=(const PrintCopy&) = delete;
    ~PrintCopy();

    // Copies and lays out until sheets 1 to number are whole; false when poll ended the work.
    bool layOut(int number, const Poll& poll);

    // Whether the text reaches sheet number, as far as it is laid out.
    bool hasSheet(int number) const { return number <= known_; }
    int sheets() const { return known_; }

    // Draws the body of sheet number with its top-left corner at the painter's origin, in
    // layout pixels, clipped to the body.
    void draw(QPainter& painter, int number) const;

  private:
    const QTextDocument& text_;
    QSizeF body_;
    QImage reference_{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QTextDocument> doc_;
    QTextBlock next_;
    int known_ = 1;
};

}  // namespace qb
