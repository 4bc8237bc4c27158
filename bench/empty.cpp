// For reference beside the floor: an empty Qt Widgets window of the main
// menu's caption and size (the window table's), with nothing in it.

#include <QApplication>
#include <QWidget>

#include "base/strings.h"
#include "base/twips.h"
#include "shell/windowid.h"

using namespace kestrune;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const WindowIdentity &menu = identity(WindowId::MainMenu);
    QWidget window;
    window.setWindowTitle(qstr(menu.caption));
    window.resize(twipsSize(menu.width, menu.height));
    window.show();
    return QApplication::exec();
}
