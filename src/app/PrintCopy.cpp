#include "app/PrintCopy.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextOption>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/richedit/RichEditMarks.h"

namespace qb {
namespace {

// A paragraph longer than this, in characters, is copied as pieces of whole lines of about this
// length, each a paragraph of its own in the copy: no single step shapes and breaks more.
constexpr int kPieceCharacters = 8000;
// Short paragraphs are copied this many characters between two polls.
constexpr int kCopyCharacters = 20000;

// A document the sheets are laid out in: the page's pictures come from the page.
class LayoutDocument final : public QTextDocument {
  public:
    explicit LayoutDocument(const QTextDocument& page) : page_(page) {}

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        return page_.resource(type, name);
    }

  private:
    const QTextDocument& page_;
};

// Keeps a layout from laying out ahead on its own timer: a step of that kind takes as long as
// the text it reaches, and Cancel could not get in before it ends.
class NoLayoutAhead final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// The settings of the page that its layout depends on, and those of the sheets: no document
// margin, long words broken rather than cut off, unrounded glyph widths.
void takeSettings(QTextDocument& doc, const QTextDocument& page) {
    // A document lays itself out at every setting once it has a layout and a page size:
    // everything is set before, so that the text is laid out once, step by step.
    doc.setPageSize(QSizeF(0, 0));
    doc.setDefaultFont(page.defaultFont());
    doc.setIndentWidth(page.indentWidth());
    doc.rootFrame()->setFrameFormat(page.rootFrame()->frameFormat());
    doc.setDocumentMargin(0);
    QTextOption wrap = page.defaultTextOption();
    // A word longer than the body's width is broken rather than cut off at its edge; a text the
    // editor breaks anywhere (long runs without blanks) keeps that.
    if (wrap.wrapMode() != QTextOption::WrapAnywhere) {
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    // Unrounded glyph widths: the line is scaled up many times on paper.
    wrap.setUseDesignMetrics(true);
    doc.setDefaultTextOption(wrap);
}

std::unique_ptr<QTextDocument> layoutDocument(const QTextDocument& page) {
    auto doc = std::make_unique<LayoutDocument>(page);
    takeSettings(*doc, page);
    return doc;
}

int endOf(const QTextBlock& block) {
    return block.position() + block.length() - 1;  // its paragraph separator
}

// The format of the pieces after a long paragraph's first: the paragraph's own, without what
// belongs to its first line (first-line indent, space above, bullet, a sheet break before), at
// the bullet's indent and in the paragraph's direction.
QTextBlockFormat continuationOf(const QTextBlock& block) {
    QTextBlockFormat format = block.blockFormat();
    format.clearProperty(QTextFormat::ObjectIndex);
    if (const QTextList* list = block.textList()) {
        format.setIndent(format.indent() + list->format().indent());
    }
    format.setTextIndent(0);
    format.setTopMargin(0);
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    format.setLayoutDirection(block.textDirection());
    return format;
}

// Writes paragraphs of the page at the end of a layout document: their text, character formats,
// pictures, paragraph formats and bullets.
class Writer {
  public:
    // One edit of doc for all the writing: a cursor outside one would place itself on the lines
    // of its paragraph after every insertion, breaking a long one into lines again each time.
    explicit Writer(QTextDocument& doc) : end_(&doc) {
        doc.setUndoRedoEnabled(false);
        end_.beginEditBlock();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { end_.endEditBlock(); }

    // Starts a paragraph of format after source's (in source's list when listed).
    void startParagraph(const QTextBlock& source, QTextBlockFormat format, bool listed) {
        format.clearProperty(QTextFormat::ObjectIndex);
        if (first_) {
            end_.setBlockFormat(format);
            end_.setBlockCharFormat(source.charFormat());
            first_ = false;
        } else {
            end_.insertBlock(format, source.charFormat());
        }
        QTextList* list = listed ? source.textList() : nullptr;
        if (list == nullptr) {
            return;
        }
        const auto made = lists_.find(list);
        if (made == lists_.end()) {
            lists_.emplace(list, end_.createList(list->format()));
        } else {
            made->second->add(end_.block());
        }
    }

    // Ends the paragraph written last as a piece that the next one continues: no space below it
    // and no sheet break after it.
    void joinNext() {
        QTextBlockFormat format = end_.blockFormat();
        format.setBottomMargin(0);
        format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
        end_.setBlockFormat(format);
    }

    // Appends the page's characters [from, to) of the paragraph that at holds, at being at or
    // before from; leaves at where the next stretch of the same paragraph starts.
    void append(QTextBlock::iterator& at, int from, int to) {
        for (; !at.atEnd(); ++at) {
            const QTextFragment fragment = at.fragment();
            const int start = std::max(from, fragment.position());
            const int stop = std::min(to, fragment.position() + fragment.length());
            if (start < stop) {
                end_.insertText(fragment.text().mid(start - fragment.position(), stop - start),
                                fragment.charFormat());
            }
            if (fragment.position() + fragment.length() > to) {
                return;
            }
        }
    }

  private:
    QTextCursor end_;
    bool first_ = true;  // the first paragraph goes into the document's own first block
    std::map<const QTextList*, QTextList*> lists_;  // the page's lists and their copies
};

void startLayout(QTextDocument& doc, QPaintDevice& device, QSizeF body) {
    // A paragraph that runs over a sheet's edge is drawn on each of the sheets: it keeps its
    // shaped text instead of shaping it again each time (for one running over many sheets the
    // cost would grow with the square of its length).
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
    }
    richedit::drawFootnoteMarks(doc);
    doc.documentLayout()->setPaintDevice(&device);
    // A picture taller than the body runs on over as many sheets as its height needs: the layout
    // gives a finite number of pages whatever it holds.
    doc.setPageSize(body);
}

// Copies the page into a layout document a stretch at a time, a long paragraph in pieces of
// whole lines.
class Copier {
  public:
    using Poll = PrintCopy::Poll;

    Copier(const QTextDocument& page, QPaintDevice& device, QSizeF body)
        : text_(page), device_(device), body_(body) {}

    // Gives doc (empty, with the page's settings) the page's text; false when poll ended it.
    bool copy(QTextDocument& doc, const Poll& poll) {
        Writer writer(doc);
        int sincePoll = 0;
        for (QTextBlock block = text_.begin(); block.isValid(); block = block.next()) {
            // A paragraph kept on one line has no lines to cut it at.
            if (block.length() > kPieceCharacters && !block.blockFormat().nonBreakableLines()) {
                if (!appendLongBlock(block, writer, poll)) {
                    return false;
                }
                continue;
            }
            writer.startParagraph(block, block.blockFormat(), true);
            QTextBlock::iterator at = block.begin();
            writer.append(at, block.position(), endOf(block));
            sincePoll += block.length();
            if (sincePoll >= kCopyCharacters) {
                sincePoll = 0;
                if (!poll()) {
                    return false;
                }
            }
        }
        return true;
    }

    bool appendLongBlock(const QTextBlock& block, Writer& writer, const Poll& poll) {
        const QTextBlockFormat rest = continuationOf(block);
        QTextBlock::iterator at = block.begin();
        int start = block.position();
        do {
            if (!poll()) {
                return false;
            }
            const bool first = start == block.position();
            const int stop =
                start + wholeLinesFrom(block, start, first ? block.blockFormat() : rest, at);
            if (!first) {
                writer.joinNext();
            }
            writer.startParagraph(block, first ? block.blockFormat() : rest, first);
            writer.append(at, start, stop);
            start = stop;
        } while (start < endOf(block));
        return true;
    }

    // The characters from start that make whole lines of block laid out as the sheets lay it out,
    // a piece starting there in format: a stretch of the paragraph is laid out on its own, and all
    // its lines but the last are the paragraph's own (the last may have been cut short).
    int wholeLinesFrom(const QTextBlock& block, int start, const QTextBlockFormat& format,
                       const QTextBlock::iterator& at) {
        const bool first = start == block.position();
        for (int window = kPieceCharacters;; window *= 2) {
            const int stop = std::min(endOf(block), start + window);
            if (stop == endOf(block)) {
                return stop - start;
            }
            const std::unique_ptr<QTextDocument> probe = layoutDocument(text_);
            {
                Writer writer(*probe);
                writer.startParagraph(block, format, first);
                QTextBlock::iterator from = at;
                writer.append(from, start, stop);
            }
            startLayout(*probe, device_, body_);
            const QTextBlock laid = probe->firstBlock();
            probe->documentLayout()->blockBoundingRect(laid);
            const QTextLayout* layout = laid.layout();
            if (layout->lineCount() > 1) {
                return layout->lineAt(layout->lineCount() - 1).textStart();
            }
        }
    }

  private:
    const QTextDocument& text_;
    QPaintDevice& device_;
    QSizeF body_;
};

}  // namespace

PrintCopy::PrintCopy(const QTextDocument& text, QSizeF body) : text_(text), body_(body) {
    reference_.setDotsPerMeterX(int(std::lround(kPrintLayoutDpi / 0.0254)));
    reference_.setDotsPerMeterY(int(std::lround(kPrintLayoutDpi / 0.0254)));
}

PrintCopy::~PrintCopy() = default;

bool PrintCopy::layOut(int number, const Poll& poll) {
    if (!doc_) {
        if (!text_.rootFrame()->childFrames().isEmpty()) {
            // Tables and other frames are copied whole, as the page holds them.
            doc_.reset(text_.clone());
            takeSettings(*doc_, text_);
        } else {
            doc_ = layoutDocument(text_);
            if (!Copier(text_, reference_, body_).copy(*doc_, poll)) {
                return false;
            }
        }
        startLayout(*doc_, reference_, body_);
        doc_->documentLayout()->installEventFilter(new NoLayoutAhead(doc_.get()));
        next_ = doc_->firstBlock();
    }
    const qreal bottom = number * body_.height();
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    while (next_.isValid()) {
        if (!poll()) {
            return false;
        }
        // A paragraph that starts below the sheet leaves it whole, and the next sheet has
        // something on it.
        if (layout->blockBoundingRect(next_).top() >= bottom) {
            known_ = std::max(known_, number + 1);
            return true;
        }
        next_ = next_.next();
    }
    known_ = doc_->pageCount();
    return true;
}

void PrintCopy::draw(QPainter& painter, int number) const {
    const QRectF view(QPointF(0, (number - 1) * body_.height()), body_);
    painter.save();
    painter.translate(-view.topLeft());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout draws every line that touches its clip: a line ending on the sheet's lower edge
    // would be drawn again, clipped away but still in the file, at the top of the next sheet.
    context.clip = view.adjusted(0, 1, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    doc_->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace qb
