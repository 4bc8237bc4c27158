/*
 * Lets callers create the How To window from forward declarations alone.
 */
#pragma once

namespace kestrune {

class ManagedWindow;
class WindowRegistry;

ManagedWindow *makeHowToWindow(WindowRegistry &registry);

} // namespace kestrune
