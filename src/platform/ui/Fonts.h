#pragma once
// The face of the program's own windows: the captions of labels, buttons, lists, tabs and
// calendar cells, which sit at fixed pixel places and sizes that suit Tahoma's widths. Debian has
// no Tahoma: the condensed DejaVu face (fonts-dejavu-extra) comes closest to them, plain DejaVu
// Sans after it, so that a caption fits the cell or button it is placed in. The pages' texts are
// in the faces the user picks, not in these. A widget of a window made hidden at start may take
// its font only at the window's first show.

#include <QFont>

#include <condition_variable>
#include <mutex>
#include <thread>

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

// Reads the desktop's font configuration and the list of installed faces on a thread of its own
// while the program starts: the first caption the start lays out would otherwise wait for both
// (several milliseconds of files read and parsed), and nothing else the start does needs them.
// Made before the application object, it reads the configuration at once; it lists the faces
// once applicationMade() says that the application object stands (the list is the platform's,
// which comes with that object), and looks up the faces that stand in for the layout face. A
// caption laid out meanwhile waits for them under the lock of Qt's font database.
class FontSetupAhead {
  public:
    FontSetupAhead();
    ~FontSetupAhead();
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    // Waits for the thread when it goes: made after the application object, it goes before it,
    // so that the faces are never listed while the application object is taken down.
    class Listing {
      public:
        explicit Listing(FontSetupAhead& setup) : setup_(setup) {}
        ~Listing() { setup_.finish(); }
        Listing(const Listing&) = delete;
        Listing& operator=(const Listing&) = delete;

      private:
        FontSetupAhead& setup_;
    };
    [[nodiscard]] Listing applicationMade();

  private:
    enum class Next { Wait, ListFaces, Stop };
    void tell(Next next);
    void finish();
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    Next next_ = Next::Wait;
    std::thread thread_;
};

}  // namespace qb
