/*
 * Lets callers create the Advanced window without seeing its class.
 */
#pragma once

namespace kestrune {

class ManagedWindow;
class WindowRegistry;

ManagedWindow *makeAdvancedWindow(WindowRegistry &registry);

} // namespace kestrune
