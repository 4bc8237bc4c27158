#pragma once

#include <array>

#include "windows/formwindow.h"

namespace kestrune {

// The form windows' tables: the four item windows (itemtables.cpp), the
// Humans & Animals window (charactertable.cpp) and the Advanced window
// (advancedtable.cpp).
extern const FormTable armourTable;
extern const FormTable weaponsTable;
extern const FormTable potionsTable;
extern const FormTable itemsTable;
extern const FormTable characterTable;
extern const FormTable advancedTable;

// The item windows, whose parts hand their script to the display window.
inline constexpr std::array itemWindowTables{&armourTable, &weaponsTable, &potionsTable, &itemsTable};
// Every form window: the program builds one FormWindow for each of these
// tables, and the tests and the benchmark take the form windows from here.
inline constexpr std::array formTables{&armourTable,  &weaponsTable,   &potionsTable,
                                       &itemsTable,   &characterTable, &advancedTable};

} // namespace kestrune
