#pragma once
// The text layout of the rich-edit control. Qt's document layout places every paragraph below an
// edit again, however small the edit: on a page of a megabyte a typed key spends most of its time
// there. This layout is Qt's, except that an edit inside one paragraph whose lines keep their
// number and heights lays out that paragraph alone and leaves the rest where it is.

class QTextDocument;

namespace qb::richedit {

// Gives doc the control's layout (before the document is shown, so that it is laid out once),
// which draws the footnote numbers too.
void useTypingLayout(QTextDocument& doc);

}  // namespace qb::richedit
