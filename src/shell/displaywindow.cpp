/*
 * Shows a script in a text box and passes setScript() and script() straight through to it, so the
 * text read back comes from the box itself. Make Another Script and Exit go through the registry,
 * while Clear acts on the box directly.
 */
#include "shell/displaywindow.h"

#include "widgets/commandbutton.h"
#include "widgets/layout.h"
#include "widgets/scriptbox.h"
#include "widgets/twips.h"

namespace kestrune {

DisplayWindow::DisplayWindow(WindowRegistry &registry)
    : ManagedWindow(WindowId::Display, registry)
{
    setUpWindow(this, QStringLiteral("Display"), 3855, 5280);

    box = addScriptBox(this, QStringLiteral("Text1"), QStringLiteral("Generated script"), 0, 0, 3855, 4215);

    CommandButton *another = addButton(this, {"Command1", u"Make Another Script", 0, 4320, 1935, 495});
    // Starts 15 twips, one pixel at 96 dots per inch, inside the first button's right edge at
    // 1935.
    CommandButton *clear = addButton(this, {"Command2", u"Clear", 1920, 4320, 1935, 495});
    CommandButton *exit = addButton(this, {"Command3", u"Exit", 0, 4800, 3855, 495});
    connect(another, &QPushButton::clicked, this, [this] { this->registry().navigate(id(), WindowId::MainMenu); });
    // Clear leaves one space, not an empty box.
    connect(clear, &QPushButton::clicked, this, [this] { box->setScript(QStringLiteral(" ")); });
    connect(exit, &QPushButton::clicked, this, [this] { this->registry().end(); });

    // The box comes last, so Tab goes through the three buttons before reaching the text.
    chainTabOrder({another, clear, exit, box});
    another->setFocus();
}

void DisplayWindow::setScript(const QString &text)
{
    box->setScript(text);
}

QString DisplayWindow::script() const
{
    return box->script();
}

} // namespace kestrune
