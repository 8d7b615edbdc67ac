#pragma once
// The studio process's last step once its event loop has quit (see main).

namespace OxbaneStudio {

// What the user made is saved by then: the controller and the effects host saved the song, the
// inputs and the boards as the studio quit, and the windows beside the main one have gone (see
// OxbaneStudioApp). What is left is teardown nobody sees: the main window's screens, 3D scenes and
// pictures still being drawn on the pool's threads (the application's end would wait for each), and
// the temporary files, which the next start sweeps (see ScratchFolder). On a loaded machine that took
// seconds, so the process ends here instead, with `status`, once the settings' writer has written
// what is left (it has long written all but the last changes, such as the window's size, made as the
// studio quit) and the output is flushed.
[[noreturn]] void endProcess(int status);

} // namespace OxbaneStudio
