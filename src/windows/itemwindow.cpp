#include "windows/itemwindow.h"

#include "widgets/commandbutton.h"
#include "windows/displaywindow.h"

namespace kestrune {

ItemWindow::ItemWindow(const ItemWindowTable &table, WindowRegistry &owner)
    : ManagedWindow(table.id, owner)
    , form(this, table.rows, table.keys)
{
    CommandButton *make = addButton(this, table.makeScript);
    CommandButton *cancel = addButton(this, table.cancel);
    CommandButton *exit = addButton(this, table.exit);
    connect(make, &QPushButton::clicked, this, &ItemWindow::makeScript);
    connect(cancel, &QPushButton::clicked, this, [this] { registry().navigate(id(), WindowId::MainMenu); });
    connect(exit, &QPushButton::clicked, this, [this] { registry().end(); });

    fitLabels(this);

    const QList<QWidget *> buttons{make, cancel, exit};
    const QList<QWidget *> fields = form.fieldsByNumber();
    const QList<QWidget *> order = table.buttonsFirstInTabOrder ? buttons + fields : fields + buttons;
    chainTabOrder(order);
    order.first()->setFocus();
}

// The display window is shown and this one hidden before the text is handed
// over, so the text lands in a window that is already on screen.
void ItemWindow::makeScript()
{
    const QString text = form.script();
    if (auto *display = qobject_cast<DisplayWindow *>(registry().navigate(id(), WindowId::Display)))
        display->setScript(text);
}

} // namespace kestrune
