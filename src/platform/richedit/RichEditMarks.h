#pragma once
// The footnote numbers of a page: the RTF reader keeps each as an object character, which the
// text's layout draws as the number in the character's format (raised when it is superscript).

class QTextDocument;

namespace qb::richedit {

// Gives doc's layout the painter of footnote numbers. The page's own layout has it; a copy laid
// out elsewhere (for printing) needs it as well.
void drawFootnoteMarks(QTextDocument& doc);

}  // namespace qb::richedit
