/*
 * Forward declarations are enough, since the factory takes a reference and returns a pointer.
 */
#pragma once

namespace kestrune {

class ManagedWindow;
class WindowRegistry;

ManagedWindow *makeAboutWindow(WindowRegistry &registry);

} // namespace kestrune
