#include "platform/richedit/RichEditMarks.h"

#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <memory>

namespace qb::richedit {

namespace {

// The number laid out as text of the mark's format, so that a superscript one is raised and
// scaled the way the page's own superscript text is.
std::unique_ptr<QTextLayout> numberLayout(QTextDocument* doc, const QTextFormat& format) {
    QTextCharFormat look = format.toCharFormat();
    look.clearProperty(QTextFormat::ObjectType);
    const QFont font = look.font().resolve(doc->defaultFont());
    look.setFont(font);
    const QString number = QString::number(format.intProperty(rtf::kFootnoteNumber));
    auto layout = std::make_unique<QTextLayout>(number, font, doc->documentLayout()->paintDevice());
    layout->setFormats({QTextLayout::FormatRange{0, int(number.size()), look}});
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

class FootnoteMarkPainter final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    using QObject::QObject;

    // As high as the text around it (the object stands on the line's base line).
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const auto layout = numberLayout(doc, format);
        const QFont font = format.toCharFormat().font().resolve(doc->defaultFont());
        return {layout->lineAt(0).naturalTextWidth(),
                QFontMetricsF(font, doc->documentLayout()->paintDevice()).ascent()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        const auto layout = numberLayout(doc, format);
        const QTextLine line = layout->lineAt(0);
        layout->draw(painter, QPointF(rect.left(), rect.bottom() - line.ascent()));
    }
};

}  // namespace

void drawFootnoteMarks(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    if (layout->handlerForObject(rtf::kFootnoteMarkObject) == nullptr) {
        layout->registerHandler(rtf::kFootnoteMarkObject, new FootnoteMarkPainter(layout));
    }
}

}  // namespace qb::richedit

#include "RichEditMarks.moc"
