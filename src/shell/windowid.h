#pragma once

#include <QString>

namespace kestrune {

// The program's eleven windows. Each exists at most once.
enum class WindowId {
    MainMenu, // Form1
    Armour,   // Form2
    Weapons,  // Form3
    Potions,  // Form4
    Help,     // Form5
    Items,    // Form6
    Advanced, // Form7
    HowTo,    // Form8
    Animals,  // Form9
    Display,  // Form10
    About,    // frmSplash
};

inline constexpr int windowCount = int(WindowId::About) + 1;

// The object name each window carries.
QString windowName(WindowId id);

} // namespace kestrune
