#pragma once

// One way for the tests and the scripts to name a control as the user sees
// it: by its window and the caption it shows ("Armour", "Make Script"), not
// by the object names the program gives it (Form2, Command1). This is the
// one place that maps the one to the other, from the program itself: the
// window by the window table's captions, the control by the captions of the
// window as the program builds it. A caption's trailing dots are left out
// ("How To.........." is "How To"); a caption two controls of a window share
// (the Advanced window's "Make Advanced") names none, and those keep their
// object names.

#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>

#include "shell/windowid.h"

namespace kestrune::test {

class Harness;

// A caption as it is named: a trailing run of dots left out.
QString captionName(const QString &caption);

// The window of that caption, from the window table.
std::optional<WindowId> windowCalled(QStringView caption);
// The object name of the one button or label of the window that shows the
// caption; empty if none or more than one does.
QString controlCalled(const QWidget *window, QStringView caption);

// Every control of every window that a caption names: for the scripts
// (kestrune_names). Opens each window through the registry.
struct NamedControl {
    WindowId window;
    QString control; // object name
    QString caption; // as named
};
QList<NamedControl> namedControls(Harness &app);

} // namespace kestrune::test
