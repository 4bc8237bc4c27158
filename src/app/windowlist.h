#pragma once

namespace kestrune {

class WindowRegistry;

// Tells the registry how to build each of the program's windows.
void registerWindows(WindowRegistry &registry);

} // namespace kestrune
