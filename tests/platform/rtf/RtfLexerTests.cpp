// The lexer that the reader and the scanner of plain ASCII text share: what it hands its client
// for each kind of piece, and where input that ends early leaves it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/rtf/RtfLexer.h"

namespace qb::rtf {
namespace {

// Writes down what the lexer hands over, one piece after the other:
//   {  }          a group opens, closes at its brace
//   skipped       the current group was passed over to its end
//   \b0  \emdash  a word we know, with its number when one is written
//   \~            a control symbol
//   'e9           a \' escape's byte
//   bin[data]     the data of \binN
//   "text"        a run of text
//   (\cpg936)     a word inside a group passed over
class Recorder : public Lexer<Recorder> {
  public:
    explicit Recorder(std::string_view rtf) : Lexer(rtf.data(), rtf.data() + rtf.size()) {}

    std::string run() {
        lex();
        if (!log_.empty()) {
            log_.pop_back();  // the blank after the last piece
        }
        return log_;
    }

  private:
    friend class Lexer<Recorder>;

    void add(std::string_view piece) {
        log_ += piece;
        log_ += ' ';
    }

    static std::string word(const ControlWord& read) {
        return "\\" + std::string(read.name) + (read.hasParam ? std::to_string(read.value) : "");
    }

    void openGroup() { add("{"); }
    void closeGroup() { add("}"); }
    void groupSkipped() { add("skipped"); }
    void controlWord(const WordInfo&, const ControlWord& read) { add(word(read)); }
    void controlSymbol(char c) { add(std::string("\\") + c); }

    void hexByte(unsigned char b) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "'%02x", b);
        add(hex);
    }

    void binary(const char* data, ptrdiff_t size) {
        add("bin[" + std::string(data, static_cast<size_t>(size)) + "]");
    }

    const char* text(const char* begin, const char* end) {
        const char* at = begin;
        while (at < end && std::string_view("{}\\\r\n").find(*at) == std::string_view::npos) {
            ++at;
        }
        add("\"" + std::string(begin, at) + "\"");
        return at;
    }

    void skippedWord(const ControlWord& read) { add("(" + word(read) + ")"); }

    std::string log_;
};

std::string lexed(std::string_view rtf) {
    return Recorder(rtf).run();
}

struct LexCase {
    const char* rtf;
    const char* pieces;
};

void expectPieces(const LexCase* begin, const LexCase* end) {
    for (const LexCase* c = begin; c != end; ++c) {
        EXPECT_EQ(lexed(c->rtf), c->pieces) << c->rtf;
    }
}

TEST(RtfLexer, ControlWords) {
    const LexCase cases[] = {
        {R"({\b x})", R"({ \b "x" })"},
        {R"({\b0 x})", R"({ \b0 "x" })"},
        {R"({\fs24 x})", R"({ \fs24 "x" })"},
        // a number ends at the first byte that is no digit, which stays
        {R"({\fs24x})", R"({ \fs24 "x" })"},
        {R"({\fi-360 x})", R"({ \fi-360 "x" })"},
        // a "-" without a digit after it is no sign but text
        {R"({\li- x})", R"({ \li "- x" })"},
        {R"({\li-\b x})", R"({ \li "-" \b "x" })"},
        // one blank delimits the word and is dropped; a second is text
        {R"({\b  x})", R"({ \b " x" })"},
        {R"({\b\i x})", R"({ \b \i "x" })"},
        {R"({\par\par})", R"({ \par \par })"},
        // numbers are bounded, so that no sum of them overflows
        {R"({\fs99999999999999999999 x})", R"({ \fs1099511627776 "x" })"},
        {R"({\fs-99999999999999999999 x})", R"({ \fs-1099511627776 "x" })"},
        // names are case-sensitive and whole; words we do not know are passed over
        {R"({\B x\pa y\parx z\rtf1 w\foo5 v})", R"({ "x" "y" "z" "w" "v" })"},
        {R"({\emdash\u-3913?\uc0 x})", R"({ \emdash \u-3913 "?" \uc0 "x" })"},
    };
    expectPieces(std::begin(cases), std::end(cases));
}

TEST(RtfLexer, ControlSymbolsAndEscapes) {
    const LexCase cases[] = {
        {R"({\~\-\_\{\}\\\:})", R"({ \~ \- \_ \{ \} \\ \: })"},
        // a backslash before a line break is a paragraph mark, before a tab a tab
        {"{a\\\nb\\\rc\\\td}", R"({ "a" \par "b" \par "c" \tab "d" })"},
        {"{a\r\nb}", R"({ "a" "b" })"},
        {R"({\'e9\'E9x})", R"({ 'e9 'e9 "x" })"},
        // one hex digit is a byte of its own; none is nothing
        {R"({\'ez\'zz})", R"({ '0e "z" "zz" })"},
        {R"({\bin3 a}\b x})", R"({ bin[a}\] "b x" })"},
        {R"({\bin a\bin-2 b\bin0 c})", R"({ bin[] "a" bin[] "b" bin[] "c" })"},
    };
    expectPieces(std::begin(cases), std::end(cases));
}

TEST(RtfLexer, GroupsAndSkippedDestinations) {
    const LexCase cases[] = {
        {R"({a{b}c})", R"({ "a" { "b" } "c" })"},
        // a stray closing brace is nothing; the walk ends where the document's group closes
        {R"(}{a}b{c})", R"({ "a" })"},
        // "{\*\word": passed over unless the word is one the group is read for
        {R"({{\*\foo a{b}c}d})", R"({ { skipped "d" })"},
        {R"({{\*\b x}y})", R"({ { skipped "y" })"},
        {R"({{\*\pn\pnlvlblt}{\*\shppict x}y})", R"({ { \pn \pnlvlblt } { \shppict "x" } "y" })"},
        {R"({{\*\fonttbl x}{\*\listtext y}{\*\pntext z}})",
         R"({ { \fonttbl "x" } { \listtext "y" } { \pntext "z" } })"},
        // "\*" counts only before the group's first word, and only for the group it stands in
        {R"({{\b\*\foo x}y})", R"({ { \b "x" } "y" })"},
        {R"({\*{\foo x}y})", R"({ { "x" } "y" })"},
        {"{{\\*\\\nx}y}", R"({ { skipped "y" })"},
        // inside, escaped braces and the data of \bin do not count, and the words are shown
        {R"({{\*\foo \} a\{ \\}b})", R"({ { skipped "b" })"},
        {R"({{\*\foo\ansicpg932\bin2 }}x}y})", R"({ { (\ansicpg932) (\bin2) skipped "y" })"},
        {R"({{\*\foo\fcharset-5 \'e9\u233 x}y})", R"({ { (\fcharset-5) (\u233) skipped "y" })"},
    };
    expectPieces(std::begin(cases), std::end(cases));

    // A group nested deeper than the bound is passed over whole.
    const std::string deep = std::string(kMaxDepth, '{') + "x" + std::string(kMaxDepth, '}');
    std::string pieces;
    for (size_t i = 0; i < kMaxDepth; ++i) {
        pieces += "{ ";
    }
    pieces += "skipped";
    for (size_t i = 1; i < kMaxDepth; ++i) {
        pieces += " }";
    }
    EXPECT_EQ(lexed(deep), pieces);
}

TEST(RtfLexer, InputThatEndsEarly) {
    const LexCase cases[] = {
        {"", ""},
        {"{", "{"},
        {"{{a", R"({ { "a")"},
        {R"({a\)", R"({ "a")"},
        {R"({\b)", R"({ \b)"},
        {R"({\fs2)", R"({ \fs2)"},
        {R"({\fi-)", R"({ \fi "-")"},
        {R"({\')", "{"},
        {R"({\'e)", "{ '0e"},
        {R"({\bin5 ab)", "{ bin[ab]"},
        {R"({\bin5)", "{ bin[]"},
        {R"({{\*)", "{ {"},
        {R"({{\*\foo a{b)", "{ { skipped"},
        {R"({{\*\foo a\)", "{ { skipped"},
        {R"({{\*\foo\bin9 ab)", R"({ { (\bin9) skipped)"},
    };
    expectPieces(std::begin(cases), std::end(cases));
}

TEST(RtfLexer, WordTableFindsWholeNamesOnly) {
    ASSERT_NE(kWords.find("par"), nullptr);
    EXPECT_EQ(kWords.find("par")->word, Word::Par);
    EXPECT_EQ(kWords.find("pard")->word, Word::Pard);
    EXPECT_EQ(kWords.find("emdash")->ch, u'\u2014');
    EXPECT_EQ(kWords.find("info")->word, Word::SkipDest);
    for (const char* name : {"", "p", "pa", "parx", "Par", "PAR", "rtf"}) {
        EXPECT_EQ(kWords.find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace qb::rtf
