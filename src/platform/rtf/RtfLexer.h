#pragma once
// The lexical side of RTF that the reader and the scanner of plain ASCII text share, so that
// both take the same bytes for the same groups, control words, symbols and text: how a control
// word is read, which groups are passed over unread and how, and the walk over a text's bytes
// that hands each piece to its client.

#include "platform/rtf/RtfWords.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

namespace qb::rtf {

// Deeper groups are passed over whole: no real document nests this far, and a bound keeps the
// state of the groups small on hostile input.
inline constexpr size_t kMaxDepth = 200;

// Only so many letters of a control word's name count; no word we know is longer.
inline constexpr size_t kMaxWordLetters = 32;

inline int clampInt(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

inline bool isLetter(char c) {
    // "A" to "Z" and "a" to "z" in one comparison: setting the case bit maps only those onto
    // "a" to "z".
    return static_cast<unsigned char>((static_cast<unsigned char>(c) | 0x20) - 'a') < 26;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A control word as it is written: its name (the first kMaxWordLetters letters), whether a
// number follows and the number (bounded, so that no sum of them overflows).
struct ControlWord {
    std::string_view name;
    bool hasParam = false;
    long long value = 0;
};

// p stands on the word's first letter; it is left past the word's delimiting blank. A "-" is the
// number's sign only when a digit follows it.
inline ControlWord readControlWord(const char*& p, const char* end) {
    const char* name = p;
    while (p < end && isLetter(*p)) {
        ++p;
    }
    ControlWord read;
    read.name =
        std::string_view(name, static_cast<size_t>(std::min<ptrdiff_t>(p - name, kMaxWordLetters)));
    bool negative = false;
    if (p < end && *p == '-' && p + 1 < end && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    while (p < end && isDigit(*p)) {
        read.hasParam = true;
        read.value = std::min<long long>(read.value * 10 + (*p - '0'), 1LL << 40);
        ++p;
    }
    if (p < end && *p == ' ') {
        ++p;
    }
    if (negative) {
        read.value = -read.value;
    }
    return read;
}

// A group that starts "{\*\word" is one a reader may pass over when it does not know the word;
// of these words, which we know, the group is read all the same.
inline bool readsStarredGroup(Word word) {
    return word == Word::ShpPict || word == Word::Pn || word == Word::FontTable ||
           word == Word::ListText || word == Word::PnText || word == Word::CharacterStyle ||
           word == Word::Footnote;
}

// How a byte of plain text is taken: kept (printable ASCII or a byte above it), dropped (a
// control byte) or the end of the run of text (a group, a control word or a tab).
enum class ByteClass : unsigned char { Ascii, High, Control, Stop };

inline constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        classes[b] = b >= 0x80               ? ByteClass::High
                     : b < 0x20 || b == 0x7F ? ByteClass::Control
                                             : ByteClass::Ascii;
    }
    classes['{'] = classes['}'] = classes['\\'] = classes['\t'] = ByteClass::Stop;
    return classes;
}();

inline ByteClass byteClass(char c) {
    return kByteClasses[static_cast<unsigned char>(c)];
}

// Walks the bytes of RTF and hands each piece to Client, which derives from Lexer<Client> and
// befriends it; the calls are resolved when compiling, so that the walk is as tight as a loop
// written for the client alone. The client's part:
//
//   void openGroup();       a group opens (also one nested too deep, which is then skipped)
//   void closeGroup();      the current group ends at its brace, before the lexer leaves it
//   void groupSkipped();    the current group has been passed over to its end, unread
//   void controlWord(const WordInfo& found, const ControlWord& read);
//                           a word we know, other than \bin (a line break or tab after a
//                           backslash comes as \par or \tab)
//   void controlSymbol(char c);  "\\" followed by c, neither a letter nor one of  ' * CR LF TAB
//   void hexByte(unsigned char b);  \'xx (or \'x when one hex digit follows)
//   void binary(const char* data, ptrdiff_t size);  the data of \binN, which the lexer passes
//   const char* text(const char* begin, const char* end);
//                           a run of text starts at begin (a byte other than { } \ CR LF);
//                           returns where the walk goes on, past begin
//   void skippedWord(const ControlWord& word);  a word inside a group passed over unread
//
// The lexer itself takes care of groups: a stray closing brace is ignored, the walk ends where
// the outermost group closes, a group nested deeper than kMaxDepth is passed over, and so is
// one that starts "{\*\word" with a word the reader does not read such a group for.
template <class Client>
class Lexer {
  public:
    Lexer(const char* begin, const char* end) : p_(begin), end_(end) {}

  protected:
    // Walks to the end of the data, until the outermost group closes or the client stops.
    void lex() {
        while (p_ < end_ && !stopped_) {
            const char c = *p_++;
            switch (c) {
                case '{':
                    openGroup();
                    break;
                case '}':
                    closeGroup();
                    break;
                case '\\':
                    controlSequence();
                    break;
                case '\r':
                case '\n':
                    break;
                default:
                    p_ = client().text(p_ - 1, end_);
                    break;
            }
        }
    }

    // Passes over the rest of the current group without interpreting it.
    void skipGroup() {
        int nested = 1;
        while (p_ < end_) {
            const char c = *p_++;
            if (c == '{') {
                ++nested;
            } else if (c == '}') {
                if (--nested == 0) {
                    break;
                }
            } else if (c == '\\' && p_ < end_) {
                skippedControl();
                if (stopped_) {
                    break;
                }
            }
        }
        if (depth_ > 1) {
            client().groupSkipped();
            leaveGroup();
        }
    }

    void stop() { stopped_ = true; }

  private:
    // Whether a control word seen in a group is its first, and whether "\*" came before it.
    struct GroupStart {
        bool starred = false;
        bool firstWord = true;
    };

    Client& client() { return static_cast<Client&>(*this); }
    GroupStart& group() { return groups_[depth_ - 1]; }

    void openGroup() {
        ++depth_;
        client().openGroup();
        if (depth_ > kMaxDepth) {
            skipGroup();
            return;
        }
        group() = GroupStart{};
    }

    void closeGroup() {
        if (depth_ <= 1) {
            return;  // a stray closing brace
        }
        client().closeGroup();
        leaveGroup();
    }

    void leaveGroup() {
        --depth_;
        if (depth_ == 1) {
            stopped_ = true;  // the document's group is closed; what follows is not part of it
        }
    }

    void controlSequence() {
        if (p_ >= end_) {
            return;
        }
        const char c = *p_;
        if (isLetter(c)) {
            controlWord(readControlWord(p_, end_));
            return;
        }
        ++p_;
        switch (c) {
            case '\'':
                hexEscape();
                return;
            case '*':
                group().starred = true;
                return;
            case '\r':
            case '\n':
                controlWord({"par"});
                return;
            case '\t':
                controlWord({"tab"});
                return;
            default:
                client().controlSymbol(c);
                return;
        }
    }

    void controlWord(const ControlWord& read) {
        GroupStart& g = group();
        const bool first = g.firstWord;
        g.firstWord = false;
        const WordInfo* found = kWords.find(read.name);
        if (first && g.starred && (found == nullptr || !readsStarredGroup(found->word))) {
            skipGroup();
            return;
        }
        if (found == nullptr) {
            return;
        }
        if (found->word == Word::Bin) {
            const auto size = static_cast<ptrdiff_t>(
                std::clamp<long long>(read.hasParam ? read.value : 0, 0, end_ - p_));
            client().binary(p_, size);
            p_ += size;
            return;
        }
        client().controlWord(*found, read);
    }

    // p_ stands past the quote.
    void hexEscape() {
        const int hi = p_ < end_ ? hexValue(*p_) : -1;
        if (hi < 0) {
            return;
        }
        ++p_;
        const int lo = p_ < end_ ? hexValue(*p_) : -1;
        if (lo < 0) {
            client().hexByte(static_cast<unsigned char>(hi));
            return;
        }
        ++p_;
        client().hexByte(static_cast<unsigned char>(hi * 16 + lo));
    }

    // A control word or symbol in a group passed over; p_ stands past the backslash. The data
    // of \binN is passed too, so that no brace in it counts.
    void skippedControl() {
        if (!isLetter(*p_)) {
            ++p_;
            return;
        }
        const ControlWord read = readControlWord(p_, end_);
        if (read.name == "bin" && read.value > 0) {
            p_ += std::min<long long>(read.value, end_ - p_);
        }
        client().skippedWord(read);
    }

    const char* p_;
    const char* end_;
    bool stopped_ = false;
    size_t depth_ = 1;  // the groups open, with the one outside the document
    std::array<GroupStart, kMaxDepth> groups_{};
};

}  // namespace qb::rtf
