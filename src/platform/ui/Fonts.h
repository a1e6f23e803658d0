#pragma once
// The face of the program's own windows: the captions of labels, buttons, lists, tabs and
// calendar cells, which sit at fixed pixel places and sizes that suit Tahoma's widths. Debian has
// no Tahoma: the condensed DejaVu face (fonts-dejavu-extra) comes closest to them, plain DejaVu
// Sans after it, so that a caption fits the cell or button it is placed in. The pages' texts are
// in the faces the user picks, not in these. A widget of a window made hidden at start may take
// its font only at the window's first show.

#include <QFont>

class QWidget;

namespace qb {

// The layout face at a size in points.
QFont layoutFont(int pointSize = 8);

// The layout face at a size in pixels.
QFont layoutFontPixels(int pixels);

// Gives a widget of a window made hidden at start its own font only when the window is first
// shown (the window calls applyFontsWhenShown from setVisible): a face the start does not draw
// is not loaded before the first frame. A font set on the widget in between wins.
void setFontWhenShown(QWidget* widget, const QFont& font);
void applyFontsWhenShown(QWidget* window);

}  // namespace qb
