/*
 * Reads and writes the character and paragraph formats of a Qt rich text document in the program's
 * own terms: style flags, colours, whole points and twips. Character edits go through editRuns,
 * which applies a caller's change to each fragment inside a selection and to the paragraph formats
 * that govern typed text. Paragraph edits go through editBlocks and setBullets, which walk from
 * the block holding the selection start through the block holding its end. Each editor makes its
 * changes through a fresh cursor inside one edit block, so they undo as a single step. findText
 * searches a flattened, folded copy of the document and maps each match back to document
 * positions.
 */
#include "platform/richedit/RichEditFormats.h"

#include "platform/core/ComparedText.h"

#include "platform/rtf/Rtf.h"

#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qb::richedit {

namespace {

using rtf::kTwipsPerPixel;

// Properties the format leaves unset are filled from the document's default font, so size and
// style queries see a complete font.
QFont resolvedFont(const QTextCharFormat& format, const QTextDocument& doc) {
    return format.font().resolve(doc.defaultFont());
}

// Letters, digits and underscore count as word characters; only findText's whole-word test uses
// this.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

// Pixels of nesting: the paragraph's own indent levels plus its list's levels, times the
// document's indent width. For example, block indent 1, list indent 2 and width 40 give 120.
qreal levelIndent(const QTextBlock& block) {
    const QTextDocument* doc = block.document();
    qreal levels = block.blockFormat().indent();
    if (const QTextList* list = block.textList()) {
        levels += list->format().indent();
    }
    return levels * doc->indentWidth();
}

// Rounds to the nearest twip, so pixelsOf may not give back exactly the same pixel value.
int twipsOf(qreal pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}

qreal pixelsOf(int twips) {
    return twips / kTwipsPerPixel;
}

// Returns the format of the fragment holding the position. A position past the last fragment, such
// as the paragraph end, gets the last fragment's format; an empty paragraph gets its block char
// format; a position outside the document gets a default format.
QTextCharFormat formatOfCharacter(const QTextDocument& doc, int position) {
    const QTextBlock block = doc.findBlock(position);
    if (!block.isValid()) {
        return {};
    }
    QTextCharFormat last = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() + fragment.length()) {
            return fragment.charFormat();
        }
        last = fragment.charFormat();
    }
    return last;
}

// When the format sets an underline style, any style other than none counts as underline,
// overriding what the resolved font reports.
TFontStyles stylesOf(const QTextCharFormat& format, const QTextDocument& doc) {
    TFontStyles styles = fontStyles(resolvedFont(format, doc));
    if (format.hasProperty(QTextFormat::TextUnderlineStyle)) {
        styles.setFlag(TFontStyle::Underline,
                       format.underlineStyle() != QTextCharFormat::NoUnderline);
    }
    return styles;
}

// The format's first named family wins; with no families, or an empty first one, the document's
// default family is used.
QString faceOf(const QTextCharFormat& format, const QTextDocument& doc) {
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) {
        return families.front();
    }
    return doc.defaultFont().family();
}

// Rounding to a twentieth of a point before truncating keeps float noise from dropping a size:
// 11.999 gives 239.98, which rounds to 240, giving 12, while 11.5 gives 230, giving 11.
int pointsOf(const QTextCharFormat& format, const QTextDocument& doc) {
    const qreal points = resolvedFont(format, doc).pointSizeF();
    // A size that is unset or given in pixels reads as zero or below and reports 0.
    if (points <= 0) {
        return 0;
    }
    // Whole points as the page counts them: a half point is cut off.
    return int(std::lround(points * 20)) / 20;
}

// A format without a foreground brush, or with an empty brush, reports the default text colour
// rather than a colour of its own.
TColor colorOf(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
        format.foreground().style() == Qt::NoBrush) {
        return clWindowText;
    }
    return fromQColor(format.foreground().color());
}

// All four flags are written, so a style missing from the set is explicitly turned off rather than
// left to inheritance.
void setStyles(QTextCharFormat& format, TFontStyles styles) {
    format.setFontWeight(styles.testFlag(TFontStyle::Bold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(styles.testFlag(TFontStyle::Italic));
    format.setFontUnderline(styles.testFlag(TFontStyle::Underline));
    format.setFontStrikeOut(styles.testFlag(TFontStyle::StrikeOut));
}

// Clearing the foreground lets the text use the document's default colour; colorOf reads that back
// as clWindowText.
void setColor(QTextCharFormat& format, TColor color) {
    // No colour at all is never meant as invisible text.
    if (color == clWindowText || color == clDefault || color == clNone) {
        format.clearForeground();
    } else {
        format.setForeground(toQColor(color));
    }
}

// Each fragment is edited from its own format, so properties the edit leaves alone stay as they
// were. The selection covers [start, end); an empty selection changes no fragments, but it does
// change the block char format of a paragraph starting exactly at the caret.
void editRuns(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& edit) {
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* doc = cursor.document();
    QTextCursor run(doc);
    run.beginEditBlock();
    // characterCount includes the final paragraph separator, so end equals count minus one only
    // when the selection reaches the last character.
    const bool toTheEnd = end == doc->characterCount() - 1;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // A paragraph the selection starts also takes the format for text typed into it.
        if (block.position() >= start && (block.position() < end || toTheEnd)) {
            QTextCharFormat f = block.charFormat();
            edit(f);
            run.setPosition(block.position());
            run.setBlockCharFormat(f);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection: a fragment at 10..20 with a selection of 15..30
            // is edited over 15..20 only.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to) {
                continue;
            }
            QTextCharFormat f = fragment.charFormat();
            edit(f);
            run.setPosition(from);
            run.setPosition(to, QTextCursor::KeepAnchor);
            run.setCharFormat(f);
        }
    }
    run.endEditBlock();
}

// Edits every paragraph from the one holding the selection start through the one holding its end,
// inclusive; with no selection, only the caret's paragraph is edited. The edit gets the block so
// it can read list and nesting state.
void editBlocks(QTextCursor& cursor,
                const std::function<void(const QTextBlock&, QTextBlockFormat&)>& edit) {
    QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor at(doc);
    at.beginEditBlock();
    for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        edit(block, f);
        at.setPosition(block.position());
        at.setBlockFormat(f);
        if (block == last) {
            break;
        }
    }
    at.endEditBlock();
}

// The first line's absolute indent in twips: the left margin, plus the first-line offset as read
// for a bullet or plain paragraph, plus nesting. An invalid block gives 0.
int firstIndentTwips(const QTextBlock& block) {
    if (!block.isValid()) {
        return 0;
    }
    const QTextBlockFormat f = block.blockFormat();
    return twipsOf(f.leftMargin() + rtf::firstLineOffset(f, isBullet(block)) + levelIndent(block));
}

// Worked case: levels 0, offset 360 and twips 200 give a left margin of -160, so the margin
// becomes 0 and the first line gets 200.
void setFirstIndentTwips(const QTextBlock& block, QTextBlockFormat& format, int twips) {
    // The first line's offset from the other lines stays, unless that would put the other
    // lines left of the margin: then they stay at the margin.
    const int levels = twipsOf(levelIndent(block));
    const bool bullet = isBullet(block);
    const int offset = twipsOf(rtf::firstLineOffset(format, bullet));
    int left = twips - levels - offset;
    int first = offset;
    if (left < 0) {
        left = 0;
        first = twips - levels;
    }
    format.setLeftMargin(pixelsOf(left));
    rtf::setFirstLineOffset(format, pixelsOf(first), bullet);
}

// Every list is a bullet list: the page has no other numbering.
bool isBullet(const QTextBlock& block) {
    return block.textList() != nullptr;
}

namespace {

// The format of the paragraph's first text; none for a paragraph of pictures or no text.
std::optional<QTextCharFormat> firstTextFormat(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        // Pictures, hidden text and footnotes are objects: their look is not the text's.
        if (f.objectType() == QTextFormat::NoObject) {
            return f;
        }
    }
    return std::nullopt;
}

// Writes only on a change, keeping unneeded steps out of the edit block.
void setParagraphFormat(QTextCursor& at, const QTextBlock& block, const QTextCharFormat& f) {
    if (block.charFormat() != f) {
        at.setPosition(block.position());
        at.setBlockCharFormat(f);
    }
}

}  // namespace

// Gives each paragraph starting inside the selection the format of its first text. The paragraph
// where the selection begins partway is left alone, and nothing happens without a selection.
void fitParagraphFormats(QTextCursor& cursor) {
    if (!cursor.hasSelection()) {
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* doc = cursor.document();
    QTextCursor at(doc);
    at.beginEditBlock();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        if (block.position() < start) {
            continue;
        }
        if (const auto f = firstTextFormat(block)) {
            setParagraphFormat(at, block, *f);
        }
    }
    at.endEditBlock();
}

// Turning bullets on: a paragraph already in a list makes that list the one later paragraphs join;
// otherwise the first unlisted paragraph creates a disc list with indent 0, and later unlisted
// ones join it. A margin narrower than kBulletRoomTwips is widened to it. Turning bullets off
// removes each paragraph from its list. Both directions keep the first-line offset.
void setBullets(QTextCursor& cursor, bool on, const QTextCharFormat& typing) {
    QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor at(doc);
    at.beginEditBlock();
    QTextList* bullets = nullptr;
    for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        // Both values are read before the list changes, because the offset is interpreted
        // according to whether the paragraph is a bullet.
        const int left = twipsOf(block.blockFormat().leftMargin());
        const qreal offset = rtf::firstLineOffset(block.blockFormat(), isBullet(block));
        std::optional<QTextBlockFormat> changed;
        if (on && block.textList() != nullptr) {
            bullets = block.textList();
        } else if (on) {
            if (bullets == nullptr) {
                at.setPosition(block.position());
                QTextListFormat format;
                format.setStyle(QTextListFormat::ListDisc);
                format.setIndent(0);
                bullets = at.createList(format);
            } else {
                bullets->add(block);
            }
            changed = block.blockFormat();
            if (left < kBulletRoomTwips) {
                changed->setLeftMargin(pixelsOf(kBulletRoomTwips));
            }
            rtf::setFirstLineOffset(*changed, offset, true);
        }
        if (on) {
            if (const auto f = firstTextFormat(block)) {
                setParagraphFormat(at, block, *f);
            } else if (block.length() == 1 && !cursor.hasSelection()) {
                setParagraphFormat(at, block, typing);
            }
        } else if (QTextList* list = block.textList()) {
            list->remove(block);
            changed = block.blockFormat();
            // Only a margin exactly equal to the bullet room is taken back to 0; a margin of any
            // other size stays.
            if (left == kBulletRoomTwips) {
                changed->setLeftMargin(0);
            }
            // A mark that hung left of the text gives its room back: the first line stays on
            // the page.
            rtf::setFirstLineOffset(*changed, std::max(offset, -changed->leftMargin()), false);
        }
        if (changed) {
            at.setPosition(block.position());
            at.setBlockFormat(*changed);
        }
        if (block == last) {
            break;
        }
    }
    at.endEditBlock();
}

// Returns the document position of the first match at or after start, within length characters or
// to the document end when length is negative. Empty text, an empty range or no match gives -1.
// foundLength gets the match's length in document characters, which can differ from the text's
// length after folding.
int findText(const QTextDocument& doc, const QString& text, int start, int length,
             TSearchTypes options, int* foundLength) {
    const int textLength = doc.characterCount() - 1;
    start = std::max(start, 0);
    const int end =
        length < 0 ? textLength : int(std::min<qint64>(qint64(start) + length, textLength));
    if (text.isEmpty() || start >= end) {
        return -1;
    }
    // The whole text by character position: paragraph ends are line feeds.
    QString all(textLength, u'\n');
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString t = block.text();
        const int at = block.position();
        // Clamps so the last paragraph never writes past the text's length.
        const int n = std::min(int(t.size()), textLength - at);
        if (n > 0) {
            all.replace(at, n, t.left(n));
        }
    }
    // A non-breaking space is a blank, as in the lines the search takes its excerpts from.
    all.replace(QChar::Nbsp, u' ');
    QString needle = text;
    needle.replace(QChar::Nbsp, u' ');
    // Both sides compared as the diary's search compares texts, so that an accent kept as a mark
    // of its own is found by the letter typed with it, "strasse" finds "Straße" and a Turkish
    // word is found however its i's are dotted; positions found are the page's own.
    const qb::text::ComparedText page(QStringView(all).left(end));
    const bool matchCase = options.testFlag(TSearchType::MatchCase);
    const QString haystack = matchCase ? page.text() : qb::text::foldedText(page.text());
    const QString compared =
        matchCase ? qb::text::ComparedText(needle).text() : qb::text::comparedAndFolded(needle);
    // Retrying from p + 1 finds overlapping matches, so rejecting a match that is not a whole word
    // does not skip a later one that overlaps it.
    for (qsizetype p = haystack.indexOf(compared, page.comparedAt(start)); p >= 0;
         p = haystack.indexOf(compared, p + 1)) {
        const int from = page.originOf(p);
        const int to = page.originalEnd(p + compared.size());
        if (options.testFlag(TSearchType::WholeWord)) {
            // The word test reads the unfolded text at document positions, on both sides of the
            // match.
            const bool startsWord = from == 0 || !isWordCharacter(all.at(from - 1));
            const bool endsWord = to >= all.size() || !isWordCharacter(all.at(to));
            if (!startsWord || !endsWord) {
                continue;
            }
        }
        if (foundLength != nullptr) {
            *foundLength = to - from;
        }
        return from;
    }
    return -1;
}

}  // namespace qb::richedit
