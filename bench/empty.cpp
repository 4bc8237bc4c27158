// For reference beside the floor: an empty Qt Widgets window of the main
// menu's caption (the window table's) and size (mainmenu.h's), with nothing in it.

#include <QApplication>
#include <QWidget>

#include "base/strings.h"
#include "base/twips.h"
#include "shell/windowid.h"
#include "windows/mainmenu.h"

using namespace kestrune;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const WindowIdentity &menu = identity(WindowId::MainMenu);
    QWidget window;
    window.setWindowTitle(qstr(menu.caption));
    window.resize(twipsSize(mainMenuArea.width, mainMenuArea.height));
    window.show();
    return QApplication::exec();
}
