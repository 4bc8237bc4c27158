/*
 * Builds an item window from its table: the form comes first, then three buttons whose clicks go
 * to the registry to switch windows or end the program.
 */
#include "windows/itemwindow.h"

#include "widgets/commandbutton.h"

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
    // Tab follows this list and its first widget takes the opening focus, so the table's flag
    // decides both.
    const QList<QWidget *> order = table.buttonsFirstInTabOrder ? buttons + fields : fields + buttons;
    chainTabOrder(order);
    order.first()->setFocus();
}

void ItemWindow::makeScript()
{
    // The form is asked for its script at each click.
    registry().handOver(id(), WindowId::Display, form.script());
}

} // namespace kestrune
