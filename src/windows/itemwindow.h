#pragma once

#include <array>
#include <span>

#include "script/rows.h"
#include "shell/registry.h"
#include "widgets/placement.h"
#include "widgets/rowform.h"

namespace kestrune {

// One item definition window as data: its rows, its three buttons (Make
// Script, Cancel, Exit) and where the Tab key starts.
struct ItemWindowTable {
    WindowId id;
    script::KeySource keys;
    std::span<const script::Row> rows;
    ButtonPlace makeScript, cancel, exit;
    bool buttonsFirstInTabOrder = false;
};

// The tables of the item windows (itemtables.cpp).
extern const ItemWindowTable armourWindow;
extern const ItemWindowTable weaponsWindow;
extern const ItemWindowTable potionsWindow;
extern const ItemWindowTable itemsWindow;

// Every item window: the program builds one ItemWindow for each of these
// tables, and the tests and the benchmark take the item windows from here.
inline constexpr std::array itemWindowTables{&armourWindow, &weaponsWindow, &potionsWindow, &itemsWindow};

// Any item window, built from its table. Make Script hands the
// assembled text to the display window; Cancel goes back to the main menu;
// Exit ends the program.
class ItemWindow : public ManagedWindow
{
    Q_OBJECT
public:
    ItemWindow(const ItemWindowTable &table, WindowRegistry &owner);

private:
    void makeScript();

    RowForm form;
};

} // namespace kestrune
