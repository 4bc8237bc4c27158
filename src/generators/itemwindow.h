#pragma once

#include <span>

#include "generators/rowform.h"
#include "generators/rows.h"
#include "shell/registry.h"
#include "widgets/layout.h"

namespace kestrune {

// One item definition window as data: its rows, its three buttons (Make
// Script, Cancel, Exit) and where the Tab key starts.
struct ItemWindowTable {
    WindowId id;
    std::u16string_view caption;
    int width, height; // client area, twips
    KeySource keys;
    std::span<const Row> rows;
    ButtonPlace makeScript, cancel, exit;
    bool buttonsFirstInTabOrder = false;
};

// The tables of the four item windows.
extern const ItemWindowTable armourWindow;
extern const ItemWindowTable weaponsWindow;
extern const ItemWindowTable potionsWindow;
extern const ItemWindowTable itemsWindow;

// Any of the four item windows, built from its table. Make Script hands the
// assembled text to the display window; Cancel goes back to the main menu;
// Exit ends the program.
class ItemWindow : public ManagedWindow
{
    Q_OBJECT
public:
    ItemWindow(const ItemWindowTable &table, WindowRegistry &registry);

    QString script() const { return form.script(); }

private:
    RowForm form;
};

} // namespace kestrune
