/*
 * Turns search text into folded terms and tests them against record paragraphs, undecoded bytes
 * and picture file names. SplitSearchText scans the text into comma-separated, optionally quoted
 * items, and SearchTermsOf folds the non-empty ones. RecordText joins a record's paragraphs into
 * one folded buffer with per-paragraph offsets and, where a paragraph's compared text differs, a
 * map back to original positions. BytesMayHoldAll and AsciiTextMayMatchAll are cheaper checks on
 * raw text that return false only when some term cannot be present, while matchesAll and
 * ExcerptsOf need a built RecordText. Terms are compared as given against folded text, so they
 * must already be folded.
 */
#include "tools/SearchTerms.h"

#include "platform/core/ComparedText.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace qb::search {

namespace {

using qb::text::asciiUpper;
using qb::text::comparedAndFolded;
using qb::text::ComparedText;
using qb::text::mayBeComparedOtherwise;

constexpr QChar kQuote = u'"';
constexpr QChar kDelimiter = u',';
constexpr QChar kBlank = u' ';
// Up to 40 characters are shown before a match, 80 in all (see ExcerptAround).
constexpr int kExcerptLead = 40;
constexpr int kExcerptLength = 80;
// Display width a term needs before it lists excerpts, each wide character counting 2 (see
// TermListsExcerpts).
constexpr int kShortestListedTerm = 3;

// Control characters and blanks separate items (NUL ends the text, as it did for C strings).
bool isSeparatorSpace(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Reads items left to right from a position kept between calls; it holds only a reference, so the
// text must outlive it.
class Scanner {
  public:
    explicit Scanner(const QString& text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size() || text_.at(pos_).unicode() == 0; }
    QChar peek() const { return atEnd() ? QChar() : text_.at(pos_); }
    // True when the current character is the text's last, so a trailing delimiter can yield an
    // empty final item.
    bool lastCharacter() const { return pos_ + 1 >= text_.size() || text_.at(pos_ + 1) == QChar(); }
    void skipSpaces() {
        while (!atEnd() && isSeparatorSpace(text_.at(pos_))) {
            ++pos_;
        }
    }
    void advance() { ++pos_; }

    // A quoted item: up to the closing quote, two quotes standing for one; an unclosed quote runs
    // to the end.
    QString quoted() {
        QString item;
        // Steps past the opening quote. Example: "a""b" gives a"b, and the position ends just
        // after the closing quote.
        ++pos_;
        while (!atEnd()) {
            const QChar c = text_.at(pos_++);
            if (c != kQuote) {
                item += c;
            } else if (!atEnd() && text_.at(pos_) == kQuote) {
                item += kQuote;
                ++pos_;
            } else {
                break;
            }
        }
        return item;
    }

    QString plain() {
        const qsizetype from = pos_;
        // Stops at any character of code 32 or less, which includes NUL and every separator space,
        // or at a comma; at a comma it returns an empty item.
        while (!atEnd() && text_.at(pos_).unicode() > 32 && text_.at(pos_) != kDelimiter) {
            ++pos_;
        }
        return text_.mid(from, pos_ - from);
    }

  private:
    const QString& text_;
    qsizetype pos_ = 0;
};

// How wide a character counts in a term: 2 for a wide East Asian character or an emoji.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The walk from one start position: text blanks are passed over unless the term has a blank
// there; any other character must equal the term's next character. charAt(i) is the text's
// character i as the term is compared with it.
template <typename CharAt>
bool matchesFromWith(qsizetype size, qsizetype start, QStringView term, CharAt charAt) {
    // j indexes the term. Callers pass a non-empty term, so term[j] stays valid. Example: text NEW
    // YORK matches term NEWYORK with both blanks passed over, while text NEWYORK fails term NEW
    // YORK because a term blank needs a text blank.
    qsizetype j = 0;
    for (qsizetype i = start; i < size; ++i) {
        const char16_t c = charAt(i);
        if (c == kBlank) {
            if (term[j] != kBlank) {
                continue;
            }
        } else if (c != term[j]) {
            return false;
        }
        if (++j == term.size()) {
            return true;
        }
    }
    // The text ran out before the whole term was matched.
    return false;
}

bool matchesFrom(QStringView text, qsizetype start, QStringView term) {
    return matchesFromWith(text.size(), start, term,
                           [text](qsizetype i) { return text[i].unicode(); });
}

// matchesFrom over text whose characters are its bytes, folded as they are read.
bool asciiMatchesFrom(std::string_view text, std::size_t start, QStringView term) {
    return matchesFromWith(static_cast<qsizetype>(text.size()), static_cast<qsizetype>(start), term,
                           [text](qsizetype i) {
                               // Each byte is folded by asciiUpper before comparing, so text case
                               // does not matter against an upper-case term.
                               return asciiUpper(static_cast<unsigned char>(text[std::size_t(i)]));
                           });
}

bool isAscii(QStringView term) {
    return std::all_of(term.begin(), term.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Where each case of a character next stands in text, found a case at a time.
class CaselessFinder {
  public:
    // upper must be an ASCII character; lower_ is set only for A to Z, so any other character is
    // searched in one case. Both first positions are found here, so next() starts ready.
    CaselessFinder(std::string_view text, char16_t upper)
        : text_(text),
          upper_(char(upper)),
          lower_(upper >= u'A' && upper <= u'Z' ? char(upper + 32) : '\0'),
          upperAt_(text.find(upper_)),
          lowerAt_(lower_ != '\0' ? text.find(lower_) : std::string_view::npos) {}

    // The next position, npos after the last.
    std::size_t next() {
        // Returns the smaller pending position and searches again only for that case, so positions
        // come out ascending. Example: for E in "see Eve" it yields 1, 2, 4, 6, then npos.
        const std::size_t at = std::min(upperAt_, lowerAt_);
        if (at == upperAt_ && at != std::string_view::npos) {
            upperAt_ = text_.find(upper_, at + 1);
        } else if (at != std::string_view::npos) {
            lowerAt_ = text_.find(lower_, at + 1);
        }
        return at;
    }

  private:
    std::string_view text_;
    char upper_;
    char lower_;
    std::size_t upperAt_;
    std::size_t lowerAt_;
};

bool asciiTermFound(std::string_view text, QStringView term) {
    if (term.isEmpty()) {
        return true;
    }
    CaselessFinder first(text, term[0].unicode());
    // Every position holding the term's first character in either case is tried as a start.
    for (std::size_t at = first.next(); at != std::string_view::npos; at = first.next()) {
        if (asciiMatchesFrom(text, at, term)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Example: a, "b c" ,d gives a, b c and d. A trailing comma as in a, adds an empty item, and a
// leading one as in ,a gives an empty first item.
QStringList SplitSearchText(const QString& text) {
    QStringList items;
    Scanner s(text);
    s.skipSpaces();
    while (!s.atEnd()) {
        // Text right after a closing quote, as in "ab"cd, is read as a separate item on the next
        // pass.
        items << (s.peek() == kQuote ? s.quoted() : s.plain());
        s.skipSpaces();
        if (s.peek() == kDelimiter) {
            // Only a comma that is the text's final character adds the empty item here; an empty
            // item between two commas comes from plain() returning nothing.
            if (s.lastCharacter()) {
                items << QString();
            }
            s.advance();
            s.skipSpaces();
        }
    }
    return items;
}

QStringList SearchTermsOf(const QString& text) {
    QStringList terms;
    for (const QString& item : SplitSearchText(text)) {
        // Empty items, such as those from a trailing comma, are dropped before folding.
        if (!item.isEmpty()) {
            terms << comparedAndFolded(item);
        }
    }
    return terms;
}

// Example: ab has width 2 and lists no excerpts, abc has width 3 and does, and a single wide
// character always qualifies.
bool TermListsExcerpts(QStringView term) {
    int width = 0;
    bool wide = false;
    for (qsizetype i = 0; i < term.size(); ++i) {
        char32_t c = term[i].unicode();
        // A surrogate pair counts as one character; an unpaired surrogate is measured as its own
        // code unit.
        if (term[i].isHighSurrogate() && i + 1 < term.size() && term[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(term[i], term[i + 1]);
            ++i;
        }
        const bool thisWide = isWide(c);
        wide = wide || thisWide;
        width += thisWide ? 2 : 1;
    }
    return wide || width >= kShortestListedTerm;
}

bool TermFound(QStringView text, QStringView term) {
    if (term.isEmpty()) {
        return true;
    }
    const QChar first = term[0];
    // Each occurrence of the first term character is tried as a start, so a later match is still
    // found when an earlier start fails partway.
    for (qsizetype at = text.indexOf(first); at >= 0; at = text.indexOf(first, at + 1)) {
        if (matchesFrom(text, at, term)) {
            return true;
        }
    }
    return false;
}

// origins_ stays empty unless at least one paragraph's compared text has origins; it then holds
// one entry per paragraph, empty for paragraphs left as they are.
RecordText::RecordText(const QStringList& paragraphs) : paragraphs_(paragraphs) {
    // Composed and spelt out only where a paragraph may need it: most diaries never do.
    QStringList compared;
    for (qsizetype i = 0; i < paragraphs_.size(); ++i) {
        if (!mayBeComparedOtherwise(paragraphs_.at(i))) {
            continue;
        }
        const ComparedText prepared(paragraphs_.at(i));
        if (prepared.origins().empty()) {
            continue;
        }
        if (compared.isEmpty()) {
            // The first prepared paragraph copies the whole list, so paragraphs that need no
            // change keep their own text.
            compared = paragraphs_;
            origins_.resize(size_t(paragraphs_.size()));
        }
        compared[i] = prepared.text();
        origins_[size_t(i)] = prepared.origins();
    }
    const QStringList& texts = compared.isEmpty() ? paragraphs_ : compared;
    qsizetype total = 0;
    for (const QString& p : texts) {
        total += p.size();
    }
    // Joined and folded in one pass: this runs for every record a search reads.
    upper_ = QString(total, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(upper_.data());
    char16_t* out = begin;
    starts_.reserve(texts.size() + 1);
    for (const QString& p : texts) {
        // starts_ gets one offset per paragraph plus the end. Example: paragraphs ab and cde give
        // 0, 2, 5.
        starts_.push_back(int(out - begin));
        qb::text::foldUnits(reinterpret_cast<const char16_t*>(p.utf16()), p.size(), out);
        out += p.size();
    }
    starts_.push_back(int(out - begin));
}

QStringView RecordText::upperParagraph(int index) const {
    // index must lie between 0 and the paragraph count minus 1, since starts_[index + 1] is read.
    return QStringView(upper_).mid(starts_[index], starts_[index + 1] - starts_[index]);
}

int RecordText::originalPosition(int index, qsizetype at) const {
    // Paragraphs without origins map each position to itself.
    if (size_t(index) >= origins_.size() || origins_[size_t(index)].empty()) {
        return int(at);
    }
    const std::vector<int>& origin = origins_[size_t(index)];
    // Positions outside the map are clamped, so a negative one gives the first entry and one past
    // the end gives the last.
    return origin[size_t(std::clamp<qsizetype>(at, 0, qsizetype(origin.size()) - 1))];
}

bool RecordText::matchesAll(const QStringList& terms) const {
    // No terms, or a record with no text, never match, although TermFound alone accepts an empty
    // term.
    if (terms.isEmpty() || upper_.isEmpty()) {
        return false;
    }
    // Terms are searched in the joined buffer, which has nothing between paragraphs, so one term's
    // characters can span two paragraphs.
    return std::all_of(terms.begin(), terms.end(),
                       [this](const QString& term) { return TermFound(upper_, term); });
}

bool BytesMayHoldAll(QByteArrayView bytes, const QStringList& terms) {
    // Only codes 0x21 to 0x7E reach memchr, which compares them as unsigned char.
    const auto holds = [&](char16_t c) {
        return !bytes.isEmpty() &&
               std::memchr(bytes.data(), c, static_cast<std::size_t>(bytes.size())) != nullptr;
    };
    for (const QString& term : terms) {
        for (const QChar c : term) {
            const char16_t u = c.unicode();
            if (u <= 0x20 || u >= 0x7F) {
                continue;  // a blank, or a character the bytes may spell otherwise
            }
            const bool letter = u >= u'A' && u <= u'Z';
            // Upper-case letters accepted by comparedFromElsewhere are not required in the bytes.
            if (letter && qb::text::comparedFromElsewhere(u)) {
                continue;
            }
            // A letter counts as present if either its upper-case byte or its lower-case byte, 32
            // higher, is. With no terms, or only blanks and non-ASCII characters, the result is
            // true; empty bytes fail any checked character.
            if (!holds(u) && !(letter && holds(u + 32))) {
                return false;
            }
        }
    }
    return true;
}

bool AsciiTextMayMatchAll(std::string_view text, const QStringList& terms) {
    return std::all_of(terms.begin(), terms.end(), [text](const QString& term) {
        // A term with any non-ASCII character is passed, since bytes are matched here only against
        // ASCII terms.
        return !isAscii(term) || asciiTermFound(text, term);
    });
}

QString ExcerptAround(const QString& paragraph, int index) {
    // Example: index 100 in a paragraph of 200 gives from 60 and characters 60 to 139; index 10
    // gives from 0.
    qsizetype from = std::max(0, index - kExcerptLead);
    // Start and end move inward so that a surrogate pair is never split.
    if (from > 0 && from < paragraph.size() && paragraph.at(from).isLowSurrogate()) {
        ++from;
    }
    qsizetype length = std::min<qsizetype>(kExcerptLength, paragraph.size() - from);
    if (length > 0 && paragraph.at(from + length - 1).isHighSurrogate()) {
        --length;
    }
    return paragraph.mid(from, length);
}

std::vector<Excerpt> ExcerptsOf(const RecordText& record, const QStringList& terms) {
    std::vector<Excerpt> excerpts;
    const int count = int(record.paragraphs().size());
    for (const QString& term : terms) {
        if (!TermListsExcerpts(term)) {
            continue;
        }
        for (int p = 0; p < count; ++p) {
            // Only the first occurrence in each paragraph is taken, by plain indexOf, so unlike
            // TermFound blanks in the text are not passed over. Excerpts come grouped by term,
            // then in paragraph order, and a paragraph can appear once for each term.
            const qsizetype at = record.upperParagraph(p).indexOf(term);
            if (at >= 0) {
                excerpts.push_back(
                    {p, ExcerptAround(record.paragraphs().at(p), record.originalPosition(p, at))});
            }
        }
    }
    return excerpts;
}

bool PictureNameMatches(const QString& fileName, const QStringList& terms) {
    if (terms.isEmpty()) {
        return false;
    }
    // Plain containment is used, so unlike TermFound blanks in the name are not passed over.
    const QString upper = comparedAndFolded(fileName);
    return std::all_of(terms.begin(), terms.end(),
                       [&upper](const QString& term) { return upper.contains(term); });
}

}  // namespace qb::search
