#include "platform/core/ComparedText.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace qb::text {

namespace {

constexpr char16_t kSharpS = 0x00DF;
constexpr char16_t kCapitalSharpS = 0x1E9E;
constexpr char16_t kDottedCapitalI = 0x0130;
constexpr char16_t kDotlessI = 0x0131;
constexpr char16_t kCombiningDotAbove = 0x0307;

// One character's fold: its simple case folding, except that the Turkish dotted capital and
// dotless small i are "I" too, so that a Turkish word is found however its i's are dotted and
// "i" still finds "I".
char32_t foldedCharacter(char32_t c) {
    if (c == kDottedCapitalI || c == kDotlessI) {
        return U'I';
    }
    return QChar::toCaseFolded(c);
}

// What a character is written as before folding when that is more than itself: the sharp s,
// small or capital, is "ss" (a German writes "Strasse" where "ß" is missing).
QStringView spelledOut(char16_t c) {
    return c == kSharpS || c == kCapitalSharpS ? QStringView(u"ss") : QStringView();
}

bool isAnI(char16_t c) {
    return c == u'i' || c == u'I' || c == kDottedCapitalI || c == kDotlessI;
}

// The letters "A" to "Z" that some other character folds into (the Kelvin sign into "K", the
// sharp s into "SS").
const std::array<bool, 128>& lettersFoldedIntoFromElsewhere() {
    static const std::array<bool, 128> letters = [] {
        std::array<bool, 128> found{};
        for (char32_t c = 0x80; c < 0x30000; ++c) {
            const char32_t folded = foldedCharacter(c);
            if (folded < 0x80) {
                found[asciiUpper(char16_t(folded))] = true;
            }
            if (c <= 0xFFFF) {
                for (const QChar letter : spelledOut(char16_t(c))) {
                    found[asciiUpper(letter.unicode())] = true;
                }
            }
        }
        return found;
    }();
    return letters;
}

}  // namespace

QString foldedText(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    foldUnits(text.utf16(), text.size(), reinterpret_cast<char16_t*>(folded.data()));
    return folded;
}

// "a" to "z" as upper case, every other character by its fold (then upper case again, for the
// few that fold into "a" to "z").
void foldUnits(const char16_t* in, qsizetype n, char16_t* out) {
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = asciiUpper(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = foldedCharacter(QChar::surrogateToUcs4(c, in[i + 1]));
            if (QChar::requiresSurrogates(folded)) {
                out[i] = QChar::highSurrogate(folded);
                out[i + 1] = QChar::lowSurrogate(folded);
            } else {
                out[i] = c;
                out[i + 1] = in[i + 1];
            }
            ++i;
        } else {
            const char32_t folded = foldedCharacter(char32_t(c));
            out[i] = QChar::requiresSurrogates(folded) ? c : asciiUpper(char16_t(folded));
        }
    }
}

bool mayBeComparedOtherwise(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x300 || c.unicode() == kSharpS; });
}

bool comparedFromElsewhere(char16_t letter) {
    return letter < 0x80 && lettersFoldedIntoFromElsewhere()[letter];
}

ComparedText::ComparedText(QStringView original) : composed_(original) {
    const QString& composed = composed_.text();
    qsizetype first = 0;
    while (first < composed.size() && !changesAt(first)) {
        ++first;
    }
    if (first == composed.size()) {
        return;  // the composed text as it is
    }
    origins_.reserve(size_t(composed.size()) + 2);
    for (qsizetype i = 0; i < composed.size(); ++i) {
        if (composed.at(i) == kCombiningDotAbove && changesAt(i)) {
            continue;
        }
        const QStringView spelt = spelledOut(composed.at(i).unicode());
        spelt_ += spelt.isEmpty() ? QStringView(composed).mid(i, 1) : spelt;
        origins_.insert(origins_.end(), size_t(std::max<qsizetype>(spelt.size(), 1)),
                        composed_.originOf(i));
    }
    origins_.push_back(int(original.size()));
}

bool ComparedText::changesAt(qsizetype i) const {
    const QString& composed = composed_.text();
    const char16_t c = composed.at(i).unicode();
    return !spelledOut(c).isEmpty() ||
           (c == kCombiningDotAbove && i > 0 && isAnI(composed.at(i - 1).unicode()));
}

int ComparedText::originOf(qsizetype index) const {
    const std::vector<int>& from = origins();
    if (from.empty()) {
        return int(index);
    }
    return from[size_t(std::clamp<qsizetype>(index, 0, qsizetype(from.size()) - 1))];
}

int ComparedText::originalEnd(qsizetype end) const {
    const std::vector<int>& from = origins();
    if (from.empty()) {
        return int(end);
    }
    qsizetype at = std::clamp<qsizetype>(end, 0, qsizetype(from.size()) - 1);
    while (at > 0 && at + 1 < qsizetype(from.size()) && from[size_t(at)] == from[size_t(at - 1)]) {
        ++at;
    }
    return from[size_t(at)];
}

qsizetype ComparedText::comparedAt(int originalPosition) const {
    const std::vector<int>& from = origins();
    if (from.empty()) {
        return originalPosition;
    }
    return std::lower_bound(from.begin(), from.end(), originalPosition) - from.begin();
}

QString comparedAndFolded(QStringView text) {
    if (!mayBeComparedOtherwise(text)) {
        return foldedText(text);
    }
    return foldedText(ComparedText(text).text());
}

}  // namespace qb::text
