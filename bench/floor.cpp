// The floor of the start-up benchmark: a bare Qt Widgets window of the main
// menu's caption and client size holding one captioned button where the
// menu's first button stands, all three taken from the program's own tables.
// A caption needs the font machinery that any real window pays for, so this
// is the least a window like the main menu can cost.

#include <QApplication>
#include <QPushButton>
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
    const ButtonPlace &first = mainMenuButtons[0].button;
    QWidget window;
    window.setWindowTitle(qstr(menu.caption));
    window.resize(twipsSize(mainMenuArea.width, mainMenuArea.height));
    QPushButton button(qstr(first.caption), &window);
    button.setGeometry(twipsRect(first.left, first.top, first.width, first.height));
    window.show();
    return QApplication::exec();
}
