/*
 * Turns each table row into a button, so the rows' order becomes the Tab order.
 */
#include "windows/mainmenu.h"

#include "widgets/commandbutton.h"

namespace kestrune {

MainMenu::MainMenu(WindowRegistry &owner)
    : ManagedWindow(WindowId::MainMenu, owner)
{
    setClientArea(this, mainMenuArea);
    QList<QWidget *> order;
    for (const WindowButton &entry : mainMenuButtons)
        order.append(addWindowButton(this, registry(), entry));
    chainTabOrder(order);
    // Needs at least one row.
    order.first()->setFocus();
}

} // namespace kestrune
