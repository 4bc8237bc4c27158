#pragma once

// What the user should see, written down once for every test: the lines each
// item window writes, the How To topics, the Help note, the About window's
// labels, and what else a user or a screen reader meets. These are the
// tests' own, written from how the windows are meant to behave, never read
// from the program's tables.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include "shell/windowid.h"

namespace kestrune::expected {

// The lines each item window's Make Script writes, <N> standing for the text
// of field TextN.
extern const QStringList armourLines;
extern const QStringList weaponsLines;
extern const QStringList potionsLines;
// RESOURCE= without the S, under a label that reads RESOURCES=; no ON=@CREATE.
extern const QStringList itemsLines;

// Every item window's lines, by its id. A window the program builds as an
// item window must be here.
extern const QList<std::pair<WindowId, QStringList>> itemWindowLines;
// The lines of this item window, or none if the tests have none for it.
QStringList itemLines(WindowId id);

// The lines with each <N> replaced by value(N), in one pass: a value that
// itself reads <3> stays as typed. Joined by CR LF, nothing after the last.
QString fillIn(const QStringList &lines, const std::function<QString(int)> &value);
// How many fields the lines take: the highest N of their <N>.
int fieldCount(const QStringList &lines);

// The How To window's topics: the button and the topic's lines, in the
// order of the buttons' numbers.
extern const QList<std::pair<QString, QStringList>> howToTopics;

// The window's caption, as its title bar shows it: its layout's title
// (empty if the tests have no layout for it).
QString windowCaption(WindowId id);

// The Help window's note, whole, and the notes at the top of the Advanced
// and How To windows.
extern const QString helpNote;
extern const QString advancedNote;
extern const QString howToNote;

// The About window's labels, object name to text, every one of them.
extern const QMap<QString, QString> aboutLabels;

// The About window's labels in reading order, top to bottom.
extern const QStringList aboutReadingOrder;

// What a screen reader calls each window's script box.
extern const QString displayBoxName;
extern const QString howToBoxName;
extern const QString advancedBoxName;
extern const QString part1BoxName;
extern const QString part2BoxName;
// And the About window's picture, which has the focus there.
extern const QString aboutPictureName;

// What a screen reader calls the buttons whose captions would not tell them
// apart, or are no word: window, button, name.
struct ButtonName {
    WindowId window;
    QString button, name;
};
extern const QList<ButtonName> buttonNames;
// The name a screen reader gives the button: its caption, but where
// buttonNames says otherwise.
QString buttonName(WindowId id, const QString &button);

// What Orca, the screen reader, says: each utterance as its debug log writes
// it. A window as it opens: its title and role, and what the window reads
// out as it opens (Help's note, About's lines). Then, as the focus reaches
// each control, what is said of it: from the control that has the focus when
// the window opens, every control Tab reaches, round to that one again.
QStringList spokenWindow(WindowId id);
// What the window tells a screen reader of itself beside its title (its
// accessible description), read out as it opens: the Help window's note,
// the About window's lines in reading order, the Advanced and How To
// windows' explanations; empty for the others.
QString windowDescription(WindowId id);
struct Spoken {
    QString control;
    QStringList said;
    // What the program calls the control for a screen reader (its
    // accessible name), which a screen reader on Windows reads (UI
    // Automation's Name). Orca's first utterance begins with it, but for a
    // field a label names: Orca says the label's caption.
    QString name = {};
};
QList<Spoken> spokenTabOrder(WindowId id);

// Where what a screen reader should say of the window is written, for a
// message: spokenWindow and spokenTabOrder, and the table they are made from.
QString spokenSource(WindowId id);

// What a screen reader hears when a press writes into a box the focus is
// not on (the focus stays on the button pressed, or on the display
// window's first button as the script arrives): a notification that names
// the box, its first line and how many lines it now holds, or that it is
// blank.
QString spokenFill(const QString &boxName, const QString &text);
// The same as the program hands it to the platform, before Orca adds the
// role and the full stop: "Part 1 script: [CHARDEF ], 22 lines".
QString announcedFill(const QString &boxName, const QString &text);
struct Fill {
    QString button;
    QString said;
    QString announced;
};
// Every button of the window that writes into one of its boxes, in Tab
// order, and what is heard as it is pressed in a window just opened (each
// field its first text).
QList<Fill> spokenFills(WindowId id);
// What is heard after the display window's first button as Armour's Make
// Script, every field empty, opens it; and after its Clear.
QString spokenArrival();
QString spokenCleared();

// The application id: the desktop pairs the program's windows with its
// desktop entry and icon by this name.
extern const QString applicationId;

// A window read again after it opened, and a copy confirmed
// (tests/screenreader/walk.cpp).
// The Help note as the window shows it, line by line: where each line
// breaks in the program's font (docs/screenshots/help.png). Together they
// are helpNote.
extern const QStringList helpNoteLines;
// What Orca's flat review reads of each line of a window, top to bottom:
// of Help, its note's lines; of About, the picture by its name, then each
// label.
QStringList reviewedLines(WindowId id);
// What Orca says as Ctrl+A selects a whole text box: "entire document
// selected" where the key reached it before the selection's change; where
// the change came first (seen on a loaded machine), the text it finds
// selected, then "selected". And what it says as Ctrl+C puts a selection
// on the clipboard.
extern const QList<QStringList> selectedAllWays;
extern const QString copyConfirmed;

} // namespace kestrune::expected
