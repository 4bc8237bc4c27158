/*
 * Turns each table row into a button whose click goes to the registry, collecting the buttons in
 * row order for the Tab chain.
 */
#include "windows/mainmenu.h"

#include "widgets/commandbutton.h"

namespace kestrune {

MainMenu::MainMenu(WindowRegistry &owner)
    : ManagedWindow(WindowId::MainMenu, owner)
{
    QList<QWidget *> order;
    for (const MenuButton &entry : mainMenuButtons) {
        CommandButton *button = addButton(this, entry.button);
        order.append(button);
        connect(button, &QPushButton::clicked, this, [this, entry] {
            switch (entry.action) {
            case MenuAction::Open:
                registry().navigate(WindowId::MainMenu, entry.target);
                break;
            case MenuAction::OpenBeside:
                registry().show(entry.target);
                break;
            // The target is not read here; Exit's row names MainMenu only to fill the field.
            case MenuAction::End:
                registry().end();
                break;
            }
        });
    }
    chainTabOrder(order);
    // Needs at least one row in the table; the first, Armour, takes the focus.
    order.first()->setFocus();
}

} // namespace kestrune
