// A session through every window, as the program runs it: the application
// object, the look, the windows, the main menu, the event loop. A timer
// plays the user: every button, typing and pasting into fields, copying
// the generated text out of its box, closing windows through their title
// bar, the About window's ways of closing, and Exit at the end. A window of
// the window table the session never showed fails it, by name. trace.sh
// runs this under strace and looks for files written and sockets opened.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/look.h"
#include "app/windowlist.h"
#include "shell/registry.h"
#include "support/expected.h"
#include "support/harness.h"
#include "support/names.h"
#include "walk/model.h"
#include "windows/formtables.h"

using namespace kestrune;

namespace {

WindowRegistry *registry = nullptr;

QWidget *shown(WindowId id)
{
    QWidget *w = registry->window(id);
    if (!w || !w->isVisible()) {
        std::fprintf(stderr, "session: %s is not visible\n", qPrintable(windowName(id)));
        std::exit(2);
    }
    // Let it map and paint, as it would for a user.
    if (!QTest::qWaitForWindowExposed(w, 2000))
        std::fprintf(stderr, "session: %s was not exposed\n", qPrintable(windowName(id)));
    return w;
}

void click(WindowId id, const char *button)
{
    QWidget *w = shown(id);
    auto *b = w->findChild<QAbstractButton *>(QLatin1String(button));
    if (!b) {
        std::fprintf(stderr, "session: no %s on %s\n", button, qPrintable(windowName(id)));
        std::exit(2);
    }
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The same on the button that shows this caption (support/names.h).
void press(WindowId id, const char *caption)
{
    const QString button = test::controlCalled(shown(id), QString::fromUtf8(caption));
    if (button.isEmpty()) {
        std::fprintf(stderr, "session: no one control \"%s\" on %s\n", caption, qPrintable(windowName(id)));
        std::exit(2);
    }
    click(id, qPrintable(button));
}

// Types into every field of the window; pastes two lines into the first.
void fill(WindowId id)
{
    QWidget *w = shown(id);
    const QList<QLineEdit *> fields = w->findChildren<QLineEdit *>();
    for (QLineEdit *f : fields) {
        f->selectAll();
        QTest::keyClicks(f, QStringLiteral("v_") + f->objectName());
    }
    if (!fields.isEmpty()) {
        QApplication::clipboard()->setText(QStringLiteral("pasted\r\nsecond line"));
        fields.first()->selectAll();
        QTest::keyClick(fields.first(), Qt::Key_V, Qt::ControlModifier);
    }
    QCoreApplication::processEvents();
}

// Select all and copy, as a user takes the text out.
void copyOut(WindowId id, const char *box)
{
    auto *b = shown(id)->findChild<QPlainTextEdit *>(QLatin1String(box));
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// Every button of the window that fills one of its boxes, then each box
// copied out.
void fillEveryBox(WindowId id)
{
    for (const walk::Button &b : walk::window(id).buttons)
        if (b.effect == walk::Effect::Fill)
            click(id, qPrintable(b.name));
    for (const QString &box : walk::window(id).boxes)
        copyOut(id, qPrintable(box));
}

void closeByTitleBar(WindowId id)
{
    shown(id)->close();
    QCoreApplication::processEvents();
}

void play()
{
    // The About window: a key closes it, then a click on its closing label.
    press(WindowId::MainMenu, "Info");
    QTest::keyClick(shown(WindowId::About), Qt::Key_A);
    press(WindowId::MainMenu, "Info");
    if (QWidget *label = shown(WindowId::About)->findChild<QWidget *>(QStringLiteral("Label3")))
        QTest::mouseClick(label, Qt::LeftButton);
    press(WindowId::MainMenu, "Help");
    closeByTitleBar(WindowId::Help);

    // Every item window, each through the display window, opened by its
    // button on the main menu.
    for (const FormTable *table : itemWindowTables) {
        const WindowId id = table->id;
        const QByteArray name = test::Harness::way(id).button.toLatin1();
        const char *button = name.constData();
        click(WindowId::MainMenu, button);
        fill(id);
        press(id, "Make Script");
        copyOut(WindowId::Display, "Text1");
        press(WindowId::Display, "Clear");
        press(WindowId::Display, "Make Another Script");
        click(WindowId::MainMenu, button);
        press(id, "Cancel");
    }

    // The Advanced window, every block, and the keyword reference. The
    // Make Advanced buttons share their caption: by name, from the walk's
    // model, as are the Humans & Animals window's parts below.
    press(WindowId::MainMenu, "Advanced");
    fill(WindowId::Advanced);
    fillEveryBox(WindowId::Advanced);
    press(WindowId::Advanced, "How To");
    for (const auto &[topic, lines] : expected::howToTopics)
        click(WindowId::HowTo, qPrintable(topic));
    copyOut(WindowId::HowTo, "Text1");
    closeByTitleBar(WindowId::HowTo);
    press(WindowId::Advanced, "Cancel");

    // The character window, both parts.
    press(WindowId::MainMenu, "Animals");
    fill(WindowId::Animals);
    fillEveryBox(WindowId::Animals);
    press(WindowId::Animals, "Cancel");

    // A window closed through its title bar comes back fresh; then Exit.
    press(WindowId::MainMenu, "Armour");
    closeByTitleBar(WindowId::Armour);
    press(WindowId::MainMenu, "Armour");
    press(WindowId::Armour, "Exit");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyLook();

    WindowRegistry windows;
    registry = &windows;
    registerWindows(windows);
    std::set<WindowId> shownWindows;
    QObject::connect(&windows, &WindowRegistry::created, [&shownWindows](WindowId id) { shownWindows.insert(id); });
    windows.show(WindowId::MainMenu);

    QTimer::singleShot(0, play);
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!windows.hasEnded()) {
        std::fprintf(stderr, "session: the program did not end by Exit\n");
        return 2;
    }
    QStringList missed;
    for (const WindowIdentity &w : windowTable)
        if (!shownWindows.count(w.id))
            missed << windowName(w.id);
    if (!missed.isEmpty()) {
        std::fprintf(stderr, "session: never visited %s\n", qPrintable(missed.join(QStringLiteral(", "))));
        return 2;
    }
    std::printf("session: every window visited, ended by Exit\n");
    return status;
}
