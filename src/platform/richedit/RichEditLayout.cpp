#include "platform/richedit/RichEditLayout.h"

#include "platform/richedit/RichEditMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QtGlobal>

#include <climits>
#include <utility>
#include <vector>

// The typing layout leans on how Qt 6.4's document layout keeps its marks down the page (see
// below); another Qt keeps its own layout unchanged (useTypingLayout then does nothing).
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define QB_TYPING_LAYOUT 1
#include <QtGui/private/qtextdocumentlayout_p.h>
#endif

namespace qb::richedit {

#ifdef QB_TYPING_LAYOUT
namespace {

// What places a line: where it starts and how wide it is laid out, and its height.
struct LineShape {
    QPointF position;
    qreal width;
    qreal ascent;
    qreal descent;
    qreal leading;

    static LineShape of(const QTextLine& line) {
        return {line.position(), line.width(), line.ascent(), line.descent(), line.leading()};
    }
    bool sameHeight(const QTextLine& line) const {
        return line.ascent() == ascent && line.descent() == descent && line.leading() == leading;
    }
};

// The paragraph holding all of an edit's text, or none when the edit reaches into another.
QTextBlock soleBlock(const QTextDocument& doc, int from, int length) {
    const QTextBlock block = doc.findBlock(from);
    if (!block.isValid() || from + length >= block.position() + block.length()) {
        return {};
    }
    return block;
}

int listFormatOf(const QTextBlock& block) {
    const QTextList* list = block.textList();
    return list != nullptr ? list->formatIndex() : -1;
}

class TypingLayout final : public QTextDocumentLayout {
  public:
    explicit TypingLayout(QTextDocument* doc) : QTextDocumentLayout(doc) {}

  protected:
    void documentChanged(int from, int oldLength, int length) override {
        if (!layOutInPlace(from, length)) {
            layOutWithQt(from, oldLength, length);
        }
        remember(from, length);
    }

  private:
    // The paragraph last edited on its own, with the formats its lines were laid out in: an edit
    // changes formats before the layout hears of it, so only a paragraph seen before the edit
    // tells that its margins, indents and list are still those of its lines.
    struct Known {
        int block = -1;
        int format = -1;
        int list = -1;

        bool operator==(const Known&) const = default;
    };

    static Known knownOf(const QTextBlock& block) {
        if (!block.isValid()) {
            return {};
        }
        return {block.fragmentIndex(), block.blockFormatIndex(), listFormatOf(block)};
    }

    void remember(int from, int length) {
        known_ = knownOf(soleBlock(*document(), from, length));
        blockCount_ = document()->blockCount();
    }

    // Lays out again the one paragraph an edit changed when its lines keep their number and
    // heights: then nothing below moves, and the layout stops there. False when the paragraph is
    // not laid out here (Qt's layout then does it all).
    bool layOutInPlace(int from, int length) {
        QTextDocument& doc = *document();
        // Only on a page that wraps at its width and is not cut into pages, the whole text laid
        // out, without frames (tables, floats) that place paragraphs beside each other.
        const QSizeF page = doc.pageSize();
        if (doc.blockCount() != blockCount_ || layoutStatus() != 100 || !(page.width() > 0) ||
            page.height() > 0 || !doc.rootFrame()->childFrames().isEmpty()) {
            return false;
        }
        const QTextBlock block = soleBlock(doc, from, length);
        if (!block.isValid() || !block.isVisible() || knownOf(block) != known_) {
            return false;
        }
        QTextLayout& layout = *block.layout();
        const int lineCount = layout.lineCount();
        if (lineCount == 0 || !optionStillHolds(block, layout.textOption())) {
            return false;
        }
        std::vector<LineShape> lines;
        lines.reserve(std::size_t(lineCount));
        for (int i = 0; i < lineCount; ++i) {
            const QTextLine line = layout.lineAt(i);
            // A line wider than its room was laid out again wider, in a way kept nowhere.
            if (line.naturalTextWidth() >= line.width()) {
                return false;
            }
            lines.push_back(LineShape::of(line));
        }
        if (!relayLines(layout, lines)) {
            return false;  // Qt's layout starts the paragraph afresh
        }
        if (behindFrom_ < 0 || block.position() < behindFrom_) {
            behindFrom_ = block.position();
        }
        const QRectF bounds = blockBoundingRect(block);
        // The whole width: a bullet is drawn in the margin, and glyphs may reach beyond a line.
        emit update(QRectF(0, bounds.top(), qreal(INT_MAX), bounds.height()));
        return true;
    }

    // Whether the paragraph's text option is still the one Qt's layout would give it now (the
    // direction follows the text; a line too wide for its room changes the wrap for good).
    bool optionStillHolds(const QTextBlock& block, const QTextOption& option) const {
        const QTextOption::WrapMode wrap = block.blockFormat().nonBreakableLines()
                                               ? QTextOption::ManualWrap
                                               : document()->defaultTextOption().wrapMode();
        return option.textDirection() == block.textDirection() && option.wrapMode() == wrap;
    }

    // Breaks the paragraph into lines of the widths and places it had; true when every line has
    // its old height and the number of lines is the same, so that every position stays.
    static bool relayLines(QTextLayout& layout, const std::vector<LineShape>& lines) {
        bool same = true;
        std::size_t made = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (made == lines.size()) {
                same = false;
                break;
            }
            const LineShape& was = lines[made++];
            line.setLeadingIncluded(true);
            line.setLineWidth(was.width);
            line.setPosition(was.position);
            if (line.naturalTextWidth() > was.width || !was.sameHeight(line)) {
                same = false;
                break;
            }
        }
        layout.endLayout();
        return same && made == lines.size();
    }

    // Qt's layout keeps its own marks of where paragraphs lie, by text position, and moves them
    // only when it places the paragraphs below an edit. Edits laid out here did not: before Qt
    // lays out an edit further down, it places the text from the first of them once more (in
    // one go when that is the edit's own paragraph).
    void layOutWithQt(int from, int oldLength, int length) {
        const int behind = std::exchange(behindFrom_, -1);
        const bool whole = oldLength == 0 && length == document()->characterCount();
        if (behind >= 0 && from > behind && !whole) {
            if (document()->findBlock(behind) == document()->findBlock(from)) {
                const int ahead = from - behind;
                QTextDocumentLayout::documentChanged(behind, oldLength + ahead, length + ahead);
                return;
            }
            QTextDocumentLayout::documentChanged(behind, 1, 1);
        }
        QTextDocumentLayout::documentChanged(from, oldLength, length);
    }

    Known known_;
    int blockCount_ = -1;
    int behindFrom_ = -1;  // the first paragraph laid out here since Qt's layout last ran
};

}  // namespace

void useTypingLayout(QTextDocument& doc) {
    // Asking the document for its layout would make it lay itself out once with Qt's.
    for (QObject* child : doc.children()) {
        if (dynamic_cast<TypingLayout*>(child) != nullptr) {
            return;
        }
    }
    doc.setDocumentLayout(new TypingLayout(&doc));
    drawFootnoteMarks(doc);
}

#else

void useTypingLayout(QTextDocument& doc) {
    drawFootnoteMarks(doc);
}

#endif

}  // namespace qb::richedit
