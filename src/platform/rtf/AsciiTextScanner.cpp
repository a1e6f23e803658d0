// The text of RTF followed without the parse, for the search: it passes over the records that
// lack a term without reading them.

#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfLexer.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace qb::rtf {

namespace {

// What a character outside ASCII stands as in the text followed without the parse.
constexpr char kOutsideAscii = '\x80';

// Whether the text of a code page's bytes below 128 is those bytes themselves.
bool codePageKeepsAscii(long long codePage) {
    return codePage == 1252 || CodePageDecoder(static_cast<int>(codePage)).keepsAscii();
}

// Follows the text of RTF the way the reader does, through the same lexer, for RTF whose text
// is its own printable ASCII bytes: the groups that hold no text (tables, pictures, skipped
// destinations) are passed over, and whatever would need decoding or a list's mark ends the
// walk.
class AsciiTextScanner : public Lexer<AsciiTextScanner> {
  public:
    AsciiTextScanner(QByteArrayView data, std::string& out)
        : Lexer(data.data(), data.data() + data.size()), out_(out) {
        // The text is never longer than the bytes it comes from.
        out_.resize(static_cast<size_t>(data.size()));
        at_ = out_.data();
    }

    bool run() {
        lex();
        out_.resize(static_cast<size_t>(at_ - out_.data()));
        return followable_;
    }

  private:
    friend class Lexer<AsciiTextScanner>;

    void giveUp() {
        followable_ = false;
        stop();
    }

    void openGroup() {}
    void closeGroup() {}
    void groupSkipped() {}

    // Inside a group passed over only a change of code page that could take effect there is
    // looked at (the reader reads the font table that this scan passes over).
    void skippedWord(const ControlWord& read) {
        if (const WordInfo* found = kWords.find(read.name)) {
            checkCodePage(found->word, read.value);
        }
    }

    void checkCodePage(Word word, long long value) {
        switch (word) {
            case Word::Mac:
                keepFollowingIf(codePageKeepsAscii(10000));
                break;
            case Word::Pc:
                keepFollowingIf(codePageKeepsAscii(437));
                break;
            case Word::Pca:
                keepFollowingIf(codePageKeepsAscii(850));
                break;
            case Word::AnsiCodePage:
            case Word::FontCodePage:
                keepFollowingIf(value <= 0 || value >= 100000 || codePageKeepsAscii(value));
                break;
            case Word::Charset: {
                const int cp = codePageOfCharset(clampInt(value, INT_MIN + 1, INT_MAX));
                keepFollowingIf(cp == 0 || codePageKeepsAscii(cp));
                break;
            }
            default:
                break;
        }
    }

    void keepFollowingIf(bool followable) {
        if (!followable) {
            giveUp();
        }
    }

    void controlSymbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                put(c);
                return;
            case '~':
                put(' ');  // a non-breaking space reads as a blank
                return;
            case '-':
            case '_':
                put(kOutsideAscii);
                return;
            default:
                return;
        }
    }

    void hexByte(unsigned char) { giveUp(); }  // a byte that needs its code page

    void binary(const char*, ptrdiff_t) {}

    // Every word is listed, so that a new one is not passed over here unseen while the reader
    // takes text from it.
    void controlWord(const WordInfo& found, const ControlWord& read) {
        switch (found.word) {
            case Word::Unicode:
            case Word::PnText:
            case Word::ListText:
                giveUp();
                return;
            case Word::Hidden:
                keepFollowingIf(read.hasParam && read.value == 0);
                return;
            case Word::Tab:
                put('\t');
                return;
            case Word::Char:
                put(kOutsideAscii);
                return;
            case Word::FontTable:
            case Word::ColorTable:
            case Word::Pict:
            case Word::Pn:
            case Word::StyleSheet:
            case Word::SkipDest:
            case Word::Footnote:
                // No text of the rest of the group reaches the paragraphs (a picture or a
                // footnote gives an object character, which no ASCII matches).
                skipGroup();
                return;
            case Word::Ansi:
            case Word::Mac:
            case Word::Pc:
            case Word::Pca:
            case Word::AnsiCodePage:
            case Word::FontCodePage:
            case Word::Charset:
                checkCodePage(found.word, read.value);
                return;
            // Words that leave the characters of the text as they are: formats, paragraph and
            // line breaks, table cells and rows (the text runs on over lines), picture
            // properties, and \bin, whose data the lexer passes.
            case Word::ShpPict:
            case Word::FootnoteMark:  // an object character
            case Word::Bold:
            case Word::Italic:
            case Word::Underline:
            case Word::UnderlineNone:
            case Word::Strike:
            case Word::Plain:
            case Word::Font:
            case Word::FontSize:
            case Word::Colour:
            case Word::Super:
            case Word::Sub:
            case Word::NoSuperSub:
            case Word::Up:
            case Word::Down:
            case Word::Pard:
            case Word::AlignLeft:
            case Word::AlignCenter:
            case Word::AlignRight:
            case Word::AlignJustify:
            case Word::RightToLeft:
            case Word::LeftToRight:
            case Word::FirstIndent:
            case Word::LeftIndent:
            case Word::RightIndent:
            case Word::RowDefaults:
            case Word::CellRight:
            case Word::InTable:
            case Word::Cell:
            case Word::Row:
            case Word::Par:
            case Word::SoftPar:
            case Word::Line:
            case Word::UnicodeSkip:
            case Word::Bin:
            case Word::DefaultFont:
            case Word::Red:
            case Word::Green:
            case Word::Blue:
            case Word::PngBlip:
            case Word::JpegBlip:
            case Word::OtherBlip:
            case Word::PicW:
            case Word::PicH:
            case Word::PicWGoal:
            case Word::PicHGoal:
            case Word::PicScaleX:
            case Word::PicScaleY:
            case Word::PnBullet:
            case Word::ParagraphStyle:
            case Word::CharacterStyle:
            case Word::OtherStyle:
            case Word::StyleBase:
                return;
        }
    }

    void put(char c) { *at_++ = c; }

    // A run of text; control bytes are dropped.
    const char* text(const char* begin, const char* end) {
        const char* in = begin;
        if (*in == '\t') {
            put('\t');
            return in + 1;
        }
        while (in < end) {
            in = copyPlainWords(in, end);
            const ByteClass kind = in < end ? byteClass(*in) : ByteClass::Stop;
            if (kind == ByteClass::Stop) {
                break;
            }
            if (kind == ByteClass::High) {
                giveUp();
                break;
            }
            if (kind == ByteClass::Ascii) {
                put(*in);
            }
            ++in;
        }
        return in;
    }

    // Copies the text bytes from in on, eight at a time, up to the first byte that is not from
    // " " to "z" or is a backslash (some of those are text too, taken one by one); returns
    // where that byte stands. The eight bytes are written whole: the text never catches up
    // with the bytes, so they fit.
    const char* copyPlainWords(const char* in, const char* end) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        for (; end - in >= 8; in += 8, at_ += 8) {
            std::uint64_t word;
            std::memcpy(&word, in, sizeof word);
            std::memcpy(at_, &word, sizeof word);
            const std::uint64_t backslashes = word ^ (kOnes * '\\');
            const std::uint64_t below = (word - kOnes * 0x20) & ~word;
            const std::uint64_t above = (word + kOnes * (0x7F - 'z')) | word;
            const std::uint64_t backslash = (backslashes - kOnes) & ~backslashes;
            // The lowest byte marked is the first such byte (a mark above it may be a borrow's).
            const std::uint64_t marks = (below | above | backslash) & kHighBits;
            if (marks != 0) {
                const int plain = std::countr_zero(marks) / 8;
                at_ += plain;
                return in + plain;
            }
        }
        return in;
    }

    std::string& out_;
    char* at_ = nullptr;  // where the next character of out_ goes
    bool followable_ = true;
};

}  // namespace

bool asciiTextWithoutParse(QByteArrayView data, std::string& out) {
    return data.startsWith("{\\rtf") && AsciiTextScanner(data, out).run();
}

}  // namespace qb::rtf
