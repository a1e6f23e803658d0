#pragma once
// The control words that the RTF reader and the scanner of plain ASCII text know. A word that
// is not here is passed over by both as if it were not written.
//
// To have a new word read: name what it does in Word, map its name (or names) to it in
// makeWordTable, and give it a case in the reader's Parser::controlWord. The scanner's
// AsciiTextScanner::controlWord lists every Word (the compiler asks for a new one): a word that
// leaves the text as it is goes with the formats there; one that changes which characters the
// text holds gives the scan up, unless the scanner follows it the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace qb::rtf {

enum class Word {
    // destinations
    FontTable,
    ColorTable,
    Pict,
    PnText,
    ListText,
    Pn,
    ShpPict,
    StyleSheet,
    SkipDest,
    Footnote,
    // character format
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Plain,
    Font,
    FontSize,
    Colour,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    FootnoteMark,
    // paragraph format
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    RightToLeft,
    LeftToRight,
    FirstIndent,
    LeftIndent,
    RightIndent,
    // tables
    RowDefaults,
    CellRight,
    InTable,
    Cell,
    Row,
    // breaks and characters
    Par,
    SoftPar,
    Line,
    Tab,
    Char,
    Unicode,
    UnicodeSkip,
    Bin,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    // font and colour tables
    Charset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    // bullets
    PnBullet,
    // styles
    ParagraphStyle,
    CharacterStyle,
    OtherStyle,  // a style of sections or tables
    StyleBase,
};

struct WordInfo {
    Word word{};
    char16_t ch = 0;  // for Word::Char
};

// The control words we know, looked up once per control word of every text: an open-addressing
// table with a cheap hash, built when the program is compiled, since the lookup is a good part
// of reading a heavily formatted text.
class WordTable {
  public:
    constexpr void add(std::string_view name, WordInfo info) {
        for (size_t i = hash(name);; i = (i + 1) % kSlots) {
            if (slots_[i].first.empty() || slots_[i].first == name) {
                slots_[i] = {name, info};
                return;
            }
        }
    }

    constexpr const WordInfo* find(std::string_view name) const {
        for (size_t i = hash(name);; i = (i + 1) % kSlots) {
            if (slots_[i].first.empty()) {
                return nullptr;
            }
            if (same(slots_[i].first, name)) {
                return &slots_[i].second;
            }
        }
    }

  private:
    static constexpr size_t kSlots = 1024;  // a power of two, several times the words

    // Names are a few letters: compared in place, without a call.
    static constexpr bool same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static constexpr size_t hash(std::string_view name) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (const char c : name) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return h % kSlots;
    }

    std::array<std::pair<std::string_view, WordInfo>, kSlots> slots_{};
};

constexpr WordTable makeWordTable() {
    WordTable t;
    auto add = [&t](std::string_view name, Word w, char16_t ch = 0) { t.add(name, {w, ch}); };
    add("fonttbl", Word::FontTable);
    add("colortbl", Word::ColorTable);
    add("pict", Word::Pict);
    add("pntext", Word::PnText);
    add("listtext", Word::ListText);
    add("pn", Word::Pn);
    add("shppict", Word::ShpPict);
    add("stylesheet", Word::StyleSheet);
    add("footnote", Word::Footnote);
    for (std::string_view name : {"info",
                                  "header",
                                  "headerl",
                                  "headerr",
                                  "headerf",
                                  "footer",
                                  "footerl",
                                  "footerr",
                                  "footerf",
                                  "annotation",
                                  "fldinst",
                                  "nonshppict",
                                  "objdata",
                                  "objclass",
                                  "pntxtb",
                                  "pntxta",
                                  "xe",
                                  "tc",
                                  "txe",
                                  "rxe",
                                  "template",
                                  "revtbl",
                                  "listtable",
                                  "listoverridetable",
                                  "themedata",
                                  "colorschememapping",
                                  "latentstyles",
                                  "datastore",
                                  "xmlnstbl",
                                  "rsidtbl",
                                  "generator",
                                  "mmathPr",
                                  "bkmkstart",
                                  "bkmkend",
                                  "private",
                                  "filetbl",
                                  "userprops",
                                  "docvar",
                                  "atnid",
                                  "atnauthor",
                                  "atrfstart",
                                  "atrfend",
                                  "fchars",
                                  "lchars",
                                  "pgdsctbl",
                                  "protusertbl",
                                  "wgrffmtfilter",
                                  "shpinst",
                                  "picprop",
                                  "blipuid",
                                  "falt",
                                  "panose",
                                  "fontemb",
                                  "fontfile",
                                  "macpict_unused",
                                  "sp",
                                  "sn",
                                  "sv"}) {
        add(name, Word::SkipDest);
    }
    add("b", Word::Bold);
    add("i", Word::Italic);
    for (std::string_view name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                  "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                  "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
        add(name, Word::Underline);
    }
    add("ulnone", Word::UnderlineNone);
    add("strike", Word::Strike);
    add("striked", Word::Strike);
    add("plain", Word::Plain);
    add("f", Word::Font);
    add("fs", Word::FontSize);
    add("cf", Word::Colour);
    add("v", Word::Hidden);
    add("super", Word::Super);
    add("sub", Word::Sub);
    add("nosupersub", Word::NoSuperSub);
    add("up", Word::Up);
    add("dn", Word::Down);
    add("chftn", Word::FootnoteMark);
    add("pard", Word::Pard);
    add("ql", Word::AlignLeft);
    add("qc", Word::AlignCenter);
    add("qr", Word::AlignRight);
    add("qj", Word::AlignJustify);
    add("qd", Word::AlignJustify);
    add("rtlpar", Word::RightToLeft);
    add("ltrpar", Word::LeftToRight);
    add("fi", Word::FirstIndent);
    add("li", Word::LeftIndent);
    add("ri", Word::RightIndent);
    add("par", Word::Par);
    add("trowd", Word::RowDefaults);
    add("cellx", Word::CellRight);
    add("intbl", Word::InTable);
    add("cell", Word::Cell);
    add("row", Word::Row);
    // A table inside a cell is read as paragraphs of that cell.
    add("nestcell", Word::Par);
    add("nestrow", Word::SoftPar);
    add("sect", Word::SoftPar);
    add("page", Word::SoftPar);
    add("column", Word::SoftPar);
    add("line", Word::Line);
    add("tab", Word::Tab);
    add("emdash", Word::Char, u'\u2014');
    add("endash", Word::Char, u'\u2013');
    add("bullet", Word::Char, u'\u2022');
    add("lquote", Word::Char, u'\u2018');
    add("rquote", Word::Char, u'\u2019');
    add("ldblquote", Word::Char, u'\u201C');
    add("rdblquote", Word::Char, u'\u201D');
    add("emspace", Word::Char, u'\u2003');
    add("enspace", Word::Char, u'\u2002');
    add("qmspace", Word::Char, u'\u2005');
    add("zwj", Word::Char, u'\u200D');
    add("zwnj", Word::Char, u'\u200C');
    add("u", Word::Unicode);
    add("uc", Word::UnicodeSkip);
    add("bin", Word::Bin);
    add("ansi", Word::Ansi);
    add("mac", Word::Mac);
    add("pc", Word::Pc);
    add("pca", Word::Pca);
    add("ansicpg", Word::AnsiCodePage);
    add("deff", Word::DefaultFont);
    add("fcharset", Word::Charset);
    add("cpg", Word::FontCodePage);
    add("red", Word::Red);
    add("green", Word::Green);
    add("blue", Word::Blue);
    add("pngblip", Word::PngBlip);
    add("jpegblip", Word::JpegBlip);
    for (std::string_view name :
         {"emfblip", "wmetafile", "dibitmap", "wbitmap", "macpict", "pmmetafile", "wmetafile8"}) {
        add(name, Word::OtherBlip);
    }
    add("picw", Word::PicW);
    add("pich", Word::PicH);
    add("picwgoal", Word::PicWGoal);
    add("pichgoal", Word::PicHGoal);
    add("picscalex", Word::PicScaleX);
    add("picscaley", Word::PicScaleY);
    add("pnlvlblt", Word::PnBullet);
    add("s", Word::ParagraphStyle);
    add("cs", Word::CharacterStyle);
    add("ds", Word::OtherStyle);
    add("ts", Word::OtherStyle);
    add("sbasedon", Word::StyleBase);
    return t;
}

// Every word we know, by its name.
inline constexpr WordTable kWords = makeWordTable();

}  // namespace qb::rtf
