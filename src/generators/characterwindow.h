#pragma once

namespace kestrune {

class ManagedWindow;
class WindowRegistry;

ManagedWindow *makeCharacterWindow(WindowRegistry &registry);

} // namespace kestrune
