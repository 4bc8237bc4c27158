// The floor of the start-up benchmark: a bare Qt Widgets window of the main
// menu's client size (3255 x 1800 twips, 217 x 120 pixels) holding one
// captioned button where the menu's first button stands. A caption needs the
// font machinery that any real window pays for, so this is the least a window
// like the main menu can cost.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrune v0.2"));
    window.resize(217, 120);
    QPushButton button(QStringLiteral("Armour"), &window);
    button.setGeometry(0, 0, 73, 41);
    window.show();
    return QApplication::exec();
}
