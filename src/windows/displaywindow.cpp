#include "windows/displaywindow.h"

#include "widgets/announcer.h"
#include "widgets/commandbutton.h"
#include "widgets/placement.h"
#include "widgets/scriptbox.h"
#include "windows/windowbutton.h"

namespace kestrune {

DisplayWindow::DisplayWindow(WindowRegistry &owner)
    : ManagedWindow(WindowId::Display, owner)
{
    setClientArea(this, {3855, 5280});
    box = addScriptBox(this, {"Text1", 0, 0, 3855, 4215}, QStringLiteral("Generated script"));

    CommandButton *another = addWindowButton(
        this, registry(), {{"Command1", u"Make Another Script", 0, 4320, 1935, 495}, ButtonAction::Open, WindowId::MainMenu});
    CommandButton *clear = addButton(this, {"Command2", u"Clear", 1920, 4320, 1935, 495});
    CommandButton *exit = addWindowButton(this, registry(), {{"Command3", u"Exit", 0, 4800, 3855, 495}, ButtonAction::End});
    // The window opens on Make Another Script, the box three Tabs away: the
    // announcer tells a screen reader what has arrived there, and what
    // Clear leaves.
    announcer = new Announcer(this);
    // Clear leaves one space, not an empty box.
    connect(clear, &QPushButton::clicked, this, [this] {
        box->setScript(QStringLiteral(" "));
        announcer->announce(box->summary());
    });

    // Tab goes through the buttons as they are read, then the box.
    QList<QWidget *> order{another, clear, exit};
    sortForReading(order, ButtonOrder::RowByRow);
    order << box;
    chainTabOrder(order);
    order.first()->setFocus();
}

void DisplayWindow::receiveScript(const QString &text)
{
    box->setScript(text);
    announcer->announce(box->summary());
}

} // namespace kestrune
