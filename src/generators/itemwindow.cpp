/*
 * Turns one table into a working window. The form creates its labels and fields in the initializer
 * list, then the constructor adds the buttons, connects them to the registry and chains the tab
 * order.
 */
#include "generators/itemwindow.h"

#include "widgets/commandbutton.h"

namespace kestrune {

ItemWindow::ItemWindow(const ItemWindowTable &table, WindowRegistry &registry)
    : ManagedWindow(table.id, registry)
    , form(this, table.rows, table.keys)
{
    setUpWindow(this, qstr(table.caption), table.width, table.height);

    CommandButton *make = addButton(this, table.makeScript);
    CommandButton *cancel = addButton(this, table.cancel);
    CommandButton *exit = addButton(this, table.exit);
    // The text is assembled inside the click handler, so it reflects the fields as they stand
    // then.
    connect(make, &QPushButton::clicked, this, [this] { this->registry().showScript(id(), form.script()); });
    connect(cancel, &QPushButton::clicked, this, [this] { this->registry().navigate(id(), WindowId::MainMenu); });
    connect(exit, &QPushButton::clicked, this, [this] { this->registry().end(); });

    fitLabels(this);

    const QList<QWidget *> buttons{make, cancel, exit};
    const QList<QWidget *> fields = form.fieldsByNumber();
    const QList<QWidget *> order = table.buttonsFirstInTabOrder ? buttons + fields : fields + buttons;
    chainTabOrder(order);
    // Never empty, as the three buttons are in the list either way.
    order.first()->setFocus();
}

} // namespace kestrune
