/*
 * Makes a button from a table row and ties its click to the registry.
 */
#include "windows/windowbutton.h"

#include "widgets/commandbutton.h"

namespace kestrune {

CommandButton *addWindowButton(ManagedWindow *window, WindowRegistry &registry, const WindowButton &button)
{
    CommandButton *made = addButton(window, button.button);
    // The row is captured by copy and need not outlive this call; the registry is held by
    // reference and must outlive the connection.
    QObject::connect(made, &QPushButton::clicked, window, [window, &registry, button] {
        switch (button.action) {
        case ButtonAction::Open:
            registry.navigate(window->id(), button.target);
            break;
        case ButtonAction::OpenBeside:
            registry.show(button.target);
            break;
        case ButtonAction::End:
            registry.end();
            break;
        }
    });
    return made;
}

} // namespace kestrune
