#include "generators/itemwindow.h"

#include "widgets/commandbutton.h"

namespace kestrune {

ItemWindow::ItemWindow(const ItemWindowSpec &spec, WindowRegistry &registry)
    : ManagedWindow(spec.id, registry)
    , form(this, spec.rows, spec.keys)
{
    setUpWindow(this, qstr(spec.caption), spec.width, spec.height);

    CommandButton *make = addButton(this, spec.makeScript);
    CommandButton *cancel = addButton(this, spec.cancel);
    CommandButton *exit = addButton(this, spec.exit);
    connect(make, &QPushButton::clicked, this, [this] { this->registry().showScript(id(), form.script()); });
    connect(cancel, &QPushButton::clicked, this, [this] { this->registry().navigate(id(), WindowId::MainMenu); });
    connect(exit, &QPushButton::clicked, this, [this] { this->registry().end(); });

    fitLabels(this);

    const QList<QWidget *> buttons{make, cancel, exit};
    const QList<QWidget *> fields = form.fieldsByNumber();
    const QList<QWidget *> order = spec.buttonsFirstInTabOrder ? buttons + fields : fields + buttons;
    chainTabOrder(order);
    order.first()->setFocus();
}

} // namespace kestrune
