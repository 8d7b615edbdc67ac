#pragma once
// SIGTERM and SIGINT end the studio the way quitting from the menu does: the event loop quits, so
// the application's about-to-quit hands run (the controller stops, saves and sweeps). The signal
// handler only writes a byte to a pipe; the main thread does the rest.

namespace OxbaneStudio::TerminationSignals {

// Needs a running core application object; installs once per process.
void install();

} // namespace OxbaneStudio::TerminationSignals
