#include "windows/displaywindow.h"

#include "widgets/commandbutton.h"
#include "widgets/placement.h"
#include "widgets/scriptbox.h"

namespace kestrune {

DisplayWindow::DisplayWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::Display, owner)
{
    setClientArea(this, {3855, 5280});
    box = addScriptBox(this, {"Text1", 0, 0, 3855, 4215}, QStringLiteral("Generated script"));

    CommandButton *another = addButton(this, {"Command1", u"Make Another Script", 0, 4320, 1935, 495});
    CommandButton *clear = addButton(this, {"Command2", u"Clear", 1920, 4320, 1935, 495});
    CommandButton *exit = addButton(this, {"Command3", u"Exit", 0, 4800, 3855, 495});
    connect(another, &QPushButton::clicked, this, [this] { registry().navigate(id(), WindowId::MainMenu); });
    // Clear leaves one space, not an empty box.
    connect(clear, &QPushButton::clicked, this, [this] { box->setScript(QStringLiteral(" ")); });
    connect(exit, &QPushButton::clicked, this, [this] { registry().end(); });

    chainTabOrder({another, clear, exit, box});
    another->setFocus();
}

void DisplayWindow::receiveScript(const QString &text)
{
    box->setScript(text);
}

} // namespace kestrune
