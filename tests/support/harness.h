#pragma once

// Drives the program's windows as a user does: through the registry the
// application uses, by object name, with mouse clicks and key clicks.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

#include "shell/registry.h"
#include "shell/windowid.h"

namespace kestrune::test {

// The windows as the application builds them, with ending recorded instead
// of leaving the process.
class Harness
{
public:
    Harness();
    ~Harness();

    WindowRegistry &registry() { return *reg; }

    // Starts as the program does: the main menu alone.
    void start();
    bool ended() const { return endCount > 0; }
    int timesEnded() const { return endCount; }

    // How a user opens a window: the window whose button opens it, and the
    // button, from the walk's model (tests/walk/model.h). The main menu has
    // none: the program starts with it.
    struct Way {
        WindowId from;
        QString button;
    };
    static Way way(WindowId id);
    // The same, or none if the tests have no way into the window.
    static std::optional<Way> findWay(WindowId id);

    // Opens the window as a user does: starts the program if it has not
    // started, opens the window that leads to this one if it is not visible,
    // and presses its button (Display through Armour's Make Script, How To
    // through the Advanced window). The window must then exist.
    QWidget *open(WindowId id);

    // The window, which must exist.
    QWidget *window(WindowId id) const;
    bool exists(WindowId id) const { return reg->window(id) != nullptr; }
    bool visible(WindowId id) const;
    // The ids of the visible windows.
    QList<WindowId> visibleWindows() const;

    // A control of a window, which must exist.
    template<typename T = QWidget>
    T *control(WindowId id, const QString &name) const
    {
        QWidget *w = window(id);
        T *found = w ? w->findChild<T *>(name) : nullptr;
        if (!found)
            qFatal("no control %s in %s", qPrintable(name), qPrintable(windowName(id)));
        return found;
    }

    // A left click in the middle of a button.
    void click(WindowId id, const QString &button);
    // The same on the button that shows this caption, as the user names it
    // (support/names.h): press(WindowId::Armour, "Make Script").
    void press(WindowId id, const QString &caption);
    // Replaces a field's text by typing, as a user does.
    void type(WindowId id, const QString &field, const QString &text);
    // Puts text on the clipboard and pastes it over the field's text.
    void paste(WindowId id, const QString &field, const QString &text);
    // The title-bar close control.
    void closeByTitleBar(WindowId id);
    // Deletes what was discarded.
    static void flushDeletes();

private:
    std::unique_ptr<WindowRegistry> reg;
    int endCount = 0;
};

// Types text into the widget that has the keyboard: key presses for ASCII,
// input-method commits for the rest.
void typeInto(QWidget *widget, const QString &text);

// Every field of a window: object name to text.
QMap<QString, QString> fieldTexts(const QWidget *window);

// The Tab order as the user meets it: starting from the control that has the
// focus, the names of the controls reached by pressing Tab, count times.
QStringList tabWalk(QWidget *window, int count);

// Why a caption does not show whole in its box, one line per fault: a
// label's or button's text wider or taller than the room it is given, a
// word-wrapped label that breaks a word or runs out of height, or another
// control lying over a caption.
QStringList captionFaults(QWidget *window);

// What a select-all and copy from a text box puts on the clipboard.
QString copyAll(QWidget *textBox);

// For QCOMPARE failure messages: CR and LF made visible.
QString visibleBreaks(QString s);

// What a screen reader relates to a control, by object name: with
// QAccessible::Label the labels that label it (labelled-by), with
// QAccessible::Labelled the controls it labels (label-for).
QStringList accessibleRelations(QWidget *control, QAccessible::Relation relation);

// Empty if a screen reader tells the window's fields and boxes apart; else
// each it would call nothing and each pair it would call alike, by object
// name: "Text7 and Text22 are both called "ON=@DCLICK line 1"". What it
// calls a control is the caption of the label that labels it, where one
// does, else the control's accessible name.
QString namesAlike(QWidget *window);

// A data table of one row per window of the window table, named by the
// window's object name, with its id in the column "id".
void rowPerWindow();
// The same for the windows a button opens beside its own window (Info, Help,
// How To in the walk's model), each row named by that button's caption.
void rowPerWindowOpenedBeside();

} // namespace kestrune::test

namespace kestrune {
// A failed QCOMPARE names a window by its object name (Form2), not its number.
inline char *toString(WindowId id)
{
    return qstrdup(qPrintable(windowName(id)));
}
} // namespace kestrune

// Test rows name windows by their id.
Q_DECLARE_METATYPE(kestrune::WindowId)
