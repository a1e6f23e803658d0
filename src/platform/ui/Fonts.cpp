#include "platform/ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

#include <fontconfig/fontconfig.h>

namespace qb {
namespace {

// The font a widget takes when its window is first shown.
class FontWhenShown : public QObject {
  public:
    FontWhenShown(QWidget* widget, const QFont& font) : QObject(widget), font_(font) {
        setObjectName(QString::fromUtf16(kName));
    }
    static constexpr char16_t kName[] = u"qbFontWhenShown";

    void apply() {
        auto* widget = static_cast<QWidget*>(parent());
        if (!widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(font_);
        }
    }

  private:
    QFont font_;
};

QFont layoutFace() {
    QFont face(QStringLiteral("Tahoma"));
    face.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans")});
    return face;
}

}  // namespace

QFont layoutFont(int pointSize) {
    QFont face = layoutFace();
    face.setPointSize(pointSize);
    return face;
}

QFont layoutFontPixels(int pixels) {
    QFont face = layoutFace();
    face.setPixelSize(pixels);
    return face;
}

void setFontWhenShown(QWidget* widget, const QFont& font) {
    if (widget->window()->isVisible()) {
        widget->setFont(font);
        return;
    }
    new FontWhenShown(widget, font);
}

void applyFontsWhenShown(QWidget* window) {
    for (QObject* pending :
         window->findChildren<QObject*>(QString::fromUtf16(FontWhenShown::kName))) {
        static_cast<FontWhenShown*>(pending)->apply();
        delete pending;
    }
}

FontSetupAhead::FontSetupAhead() : thread_([this] { run(); }) {}

FontSetupAhead::~FontSetupAhead() {
    finish();
}

FontSetupAhead::Listing FontSetupAhead::applicationMade() {
    tell(Next::ListFaces);
    return Listing(*this);
}

void FontSetupAhead::tell(Next next) {
    {
        const std::lock_guard lock(mutex_);
        if (next_ == Next::Wait) {
            next_ = next;
        }
    }
    changed_.notify_one();
}

void FontSetupAhead::finish() {
    tell(Next::Stop);  // when the faces were not asked for
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FontSetupAhead::run() {
    // The configuration is the process's own once read: Qt's listing reads it no more.
    FcInit();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return next_ != Next::Wait; });
    if (next_ == Next::ListFaces) {
        lock.unlock();
        QFontDatabase::families();
        // Which installed faces stand in for the layout face's families: Qt keeps that for
        // every thread, and the first captions need it.
        QFontMetrics(layoutFont(8)).horizontalAdvance(QStringLiteral("Diary"));
    }
}

}  // namespace qb
