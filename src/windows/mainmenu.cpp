#include "windows/mainmenu.h"

#include "widgets/commandbutton.h"
#include "widgets/placement.h"

namespace kestrune {
namespace {

enum class Action { Open, OpenBeside, End };

struct MenuButton {
    ButtonPlace button;
    Action action;
    WindowId target;
};

// 1095 x 615 each, overlapping their neighbours by 15 twips.
constexpr MenuButton menu[] = {
    {{"Command1", u"Armour", 0, 0, 1095, 615}, Action::Open, WindowId::Armour},
    {{"Command2", u"Weapons", 1080, 0, 1095, 615}, Action::Open, WindowId::Weapons},
    {{"Command3", u"Potions", 2160, 0, 1095, 615}, Action::Open, WindowId::Potions},
    {{"Command4", u"Items", 0, 600, 1095, 615}, Action::Open, WindowId::Items},
    {{"Command5", u"Advanced", 1080, 600, 1095, 615}, Action::Open, WindowId::Advanced},
    {{"Command6", u"Animals", 2160, 600, 1095, 615}, Action::Open, WindowId::Animals},
    {{"Command7", u"Info", 0, 1200, 1095, 615}, Action::OpenBeside, WindowId::About},
    {{"Command8", u"Help", 1080, 1200, 1095, 615}, Action::OpenBeside, WindowId::Help},
    {{"Command9", u"Exit", 2160, 1200, 1095, 615}, Action::End, WindowId::MainMenu},
};

} // namespace

MainMenu::MainMenu(WindowRegistry &owner)
    : ManagedWindow(WindowId::MainMenu, owner)
{
    QList<QWidget *> order;
    for (const MenuButton &entry : menu) {
        CommandButton *button = addButton(this, entry.button);
        order.append(button);
        connect(button, &QPushButton::clicked, this, [this, entry] {
            switch (entry.action) {
            case Action::Open:
                registry().navigate(WindowId::MainMenu, entry.target);
                break;
            case Action::OpenBeside:
                registry().show(entry.target);
                break;
            case Action::End:
                registry().end();
                break;
            }
        });
    }
    chainTabOrder(order);
    order.first()->setFocus();
}

} // namespace kestrune
