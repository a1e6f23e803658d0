#pragma once
// Texts compared without case, as a reader takes two spellings of a word to be the same word;
// the diary's search and the find in a page both compare this way.
//
// Case is folded character by character, one unit to one: "a" to "z" become "A" to "Z", every
// other letter its simple case folding (so "Ä" and "ä" are one), and the Turkish "İ" and "ı"
// become "I" like "i" does. Before that a text is composed, with the sharp s ("ß", "ẞ") spelt
// "ss" and the dot above that follows an "i" left out: an accent kept as a mark of its own
// matches the letter typed with it, and "Straße" is found by "strasse". Where that changes a
// text's length, positions found map back to the text as it stands, which is never changed.

#include "platform/core/ComposedText.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace qb::text {

constexpr char16_t asciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// The text with its case folded, one unit to one.
QString foldedText(QStringView text);
// The fold of n units from in, written to out (room for n units).
void foldUnits(const char16_t* in, qsizetype n, char16_t* out);

// False for a text that comparing takes as it is before folding: nothing to compose and no
// sharp s.
bool mayBeComparedOtherwise(QStringView text);

// True when a character other than the letter itself ("A" to "Z") compares as that letter:
// the Kelvin sign as "K", the sharp s as "SS". Stored text may spell the letter without it.
bool comparedFromElsewhere(char16_t letter);

// A text as it is compared before its case is folded: composed, each sharp s spelt out, and the
// dot above that the lower case of "İ" keeps after its "i" dropped; with where each of its
// units came from in the original.
class ComparedText {
  public:
    explicit ComparedText(QStringView original);

    const QString& text() const { return origins_.empty() ? composed_.text() : spelt_; }
    // One more than the text; empty when every position is its own.
    const std::vector<int>& origins() const {
        return origins_.empty() ? composed_.origins() : origins_;
    }
    // The original position of the compared unit at index (0 to the compared length).
    int originOf(qsizetype index) const;
    // Where in the original a match that ends before the compared unit at end ends: one that
    // ends inside a letter spelt as more than one unit (the first "s" of a "ß") takes it whole.
    int originalEnd(qsizetype end) const;
    // The first compared position whose origin is at or after the original position.
    qsizetype comparedAt(int originalPosition) const;

  private:
    bool changesAt(qsizetype i) const;

    ComposedText composed_;
    QString spelt_;
    std::vector<int> origins_;
};

// The text compared and then folded: what a search term or a find is matched as.
QString comparedAndFolded(QStringView text);

}  // namespace qb::text
