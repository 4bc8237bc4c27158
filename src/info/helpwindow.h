/*
 * Only a reference and a pointer are used, so forward declarations suffice.
 */
#pragma once

namespace kestrune {

class ManagedWindow;
class WindowRegistry;

ManagedWindow *makeHelpWindow(WindowRegistry &registry);

} // namespace kestrune
