#include "windows/aboutwindow.h"

#include <algorithm>
#include <utility>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "base/desktop.h"
#include "base/twips.h"
#include "version.h"
#include "widgets/picturebox.h"
#include "widgets/placement.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void registerAboutPicture()
{
    Q_INIT_RESOURCE(kestrune);
}

namespace kestrune {
namespace {

// Arial at a size in points, turned into pixels at 96 dots per inch so that
// the text scales with the twip geometry. Liberation Sans, which has Arial's
// widths, stands in where Arial is absent.
QFont arial(double points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

int textWidth(const QFontMetrics &fm, const QString &text)
{
    return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
}

// Steps the label's font down, a pixel at a time, until its text fits the
// room: each word of a word-wrapping label, the whole line of any other. So
// a title is never broken inside a word nor cut off.
void shrinkToFit(QLabel *label, int room)
{
    QFont font = label->font();
    const QStringList pieces = label->wordWrap()
                                   ? label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                   : QStringList{label->text()};
    const auto widest = [&] {
        const QFontMetrics fm(font);
        int most = 0;
        for (const QString &piece : pieces)
            most = std::max(most, textWidth(fm, piece));
        return most;
    };
    while (font.pixelSize() > 1 && widest() > room)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

// A label that sizes itself to its one line of text. The top stays; so does
// the edge its alignment holds: the right one for a right-aligned label.
void sizeToText(QLabel *label)
{
    const QFontMetrics fm(label->font());
    QRect box = label->geometry();
    const int width = textWidth(fm, label->text());
    if (label->alignment() & Qt::AlignRight)
        box.setLeft(box.right() + 1 - width);
    else
        box.setWidth(width);
    box.setHeight(fm.height());
    label->setGeometry(box);
}

// A word-wrapping label that keeps its width and fits its height to its text.
void fitHeightToText(QLabel *label)
{
    const QFontMetrics fm(label->font());
    const QRect needed = fm.boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                         int(label->alignment()) | Qt::TextWordWrap, label->text());
    label->resize(label->width(), needed.height());
}

// A fixed dialog: a title, and no close, minimize or maximize control. A
// dialog without a parent is transient for the program on X11 (Qt has no
// skip-taskbar flag there), which taskbars take as a window to leave out.
// On the native Wayland platform a compositor that leaves title bars to the
// client gets one drawn by Qt, with all three controls whatever the hints
// say; there the window has no title bar at all, and closes by its keys and
// clicks as everywhere.
Qt::WindowFlags aboutWindowFlags()
{
    if (onNativeWayland())
        return Qt::Dialog | Qt::FramelessWindowHint;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

// The picture is compiled in; the resources live in a static library, so
// they are registered by hand before their first use.
QPixmap aboutPicture()
{
    static const bool registered = [] {
        registerAboutPicture();
        return true;
    }();
    (void)registered;
    return QPixmap(QStringLiteral(":/kestrune/about.jpg"));
}

} // namespace

AboutWindow::AboutWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::About, owner, aboutWindowFlags())
    , frame(new QFrame(this))
{
    setClientArea(this, {7380, 4665});
    setFixedSize(size());

    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(twipsRect(150, 0, 7080, 4515));

    auto *picture = new PictureBox(frame);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twipsRect(120, 240, 4575, 4215));
    picture->setPicture(aboutPicture());

    // Positions inside the frame.
    QLabel *titleLabel = addLabel(frame, {"lblProductName", 4920, 360, 1965, 765}, QString::fromUtf8(version::title));
    titleLabel->setFont(arial(32.25, true));
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    titleLabel->setWordWrap(true);

    QLabel *platformLabel = addLabel(frame, {"lblPlatform", 4920, 1080, 1815, 360}, QStringLiteral("Platform Brelvor"));
    platformLabel->setFont(arial(15.75, true));
    platformLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel *versionLabel = addLabel(frame, {"lblVersion", 5160, 1680, 1275, 285},
                            QStringLiteral("Version %1").arg(QString::fromLatin1(version::text)));
    versionLabel->setFont(arial(12, true));
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel *copyright = addLabel(frame, {"lblCopyright", 5040, 2040, 1575, 255}, QStringLiteral("Copyright (c) 2026"));
    copyright->setFont(arial(8.25, false));
    QLabel *company = addLabel(frame, {"lblCompany", 5040, 2280, 1575, 255}, QStringLiteral("Kestrune developers"));
    company->setFont(arial(8.25, false));

    addLabel(frame, {"Label2", 5400, 3120, 855, 255}, QStringLiteral("Admin Email"));
    addLabel(frame, {"Label1", 5040, 3360, 1575, 255}, QStringLiteral("ask@kestrune.example"));
    addLabel(frame, {"Label4", 5160, 3600, 1335, 255}, QStringLiteral("help@example.org"));
    closeLabel = addLabel(frame, {"Label3", 5280, 4080, 1215, 255}, QStringLiteral("\"Click to Close\""));

    // "Platform Brelvor" in its own size is wider than the room between the
    // picture box and the label's right edge, and the title wider than its
    // label: both step down until they fit.
    shrinkToFit(titleLabel, titleLabel->width());
    fitHeightToText(titleLabel);
    shrinkToFit(platformLabel, platformLabel->geometry().right() - picture->geometry().right());
    sizeToText(platformLabel);
    sizeToText(versionLabel);

    // A screen reader reads the window's lines as its description, spoken
    // after the title as the window opens: the labels' own texts, top to
    // bottom, each once. A label that labels nothing would be read out a
    // second time as the dialog opens (Orca reads a dialog's "unrelated"
    // labels of three words or more in place of its description), so each
    // line is tied to the window it describes: a label's buddy is the one
    // relation Qt gives a label. No text has an '&' a buddy would hide.
    QList<QLabel *> lines = frame->findChildren<QLabel *>();
    std::sort(lines.begin(), lines.end(), [](const QLabel *a, const QLabel *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList read;
    for (QLabel *line : lines) {
        read << line->text();
        line->setBuddy(this);
    }
    setAccessibleDescription(read.join(QLatin1Char('\n')));

    // Only the picture takes the focus: its name says what a key does there.
    picture->setAccessibleName(QStringLiteral("Press Enter or Escape to close"));
    picture->setFocus();
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
    installEventFilter(this);

    // Centred on the screen. The window manager's frame is not known before
    // the window is shown, so the client area is what is centred. A Wayland
    // compositor places windows itself and ignores this.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key that produces a character: Enter, Escape, Backspace, Tab,
        // letters. Arrows, Shift and function keys produce none, and neither,
        // as an editing key, does Delete, though X11 gives it the text DEL.
        // A repeat of a key held down is no new press: Enter held on the
        // menu's Info button would otherwise close the window it opened.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().isEmpty() || key->key() == Qt::Key_Delete || key->isAutoRepeat())
            return false;
        registry().discard(id());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (watched == this)
            return false; // the margin outside the frame
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *control = static_cast<QWidget *>(watched);
        const bool closes = watched == frame || watched == closeLabel;
        if (closes && event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton
            && control->rect().contains(mouse->position().toPoint())) {
            registry().discard(id());
        }
        // Handled here, so a click on the picture or a label does not reach
        // the frame beneath it.
        return true;
    }
    default:
        return false;
    }
}

} // namespace kestrune
