// For reference beside the floor: an empty Qt Widgets window of the main
// menu's size, with a title and nothing in it.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrune v0.2"));
    window.resize(217, 120);
    window.show();
    return QApplication::exec();
}
