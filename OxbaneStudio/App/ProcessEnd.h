#pragma once
// The studio process's last step once its event loop has quit (see main).

namespace OxbaneStudio {

// By then the quit's own handlers have run (QCoreApplication::aboutToQuit): the controller stopped
// playback and recording, stopped a long job such as an export, waiting for it up to its limit, and
// saved the song and the inputs, every last write started before any was waited for (AppModel::terminate,
// QuitPlan); the effects host saved its registry of
// pedals and boards when it held a change not written yet; the chat store wrote its archive with
// an answer still streaming kept as it stood (VornChatStore::keepTurnsAsTheyStand); the windows
// beside the main one have gone (see OxbaneStudioApp). A job that did not stop within its limit is
// left as it stands, its files unswept, and is not waited for here. What is left is teardown nobody
// sees: the main window's screens, 3D scenes and pictures still being drawn on the pool's threads
// (the application's end would wait for each), and the temporary files, which the next start sweeps
// (see ScratchFolder). So the process ends here, with `status`: the windows (off the screen since
// the quit began) and the file locks the studio took go first (see LetGoAtEnd; a song's lock whose
// last write may still land stays until it lands or the process has ended), so that neither the
// keyring nor a sync the disk is still finishing holds up anybody; then the keyring takes the key
// changes still on their way, what the settings' writer still holds (the last changes, such as the
// window's size, made as the studio quit) is renamed into place, its sync left to the kernel (a
// second for both at most), and the output is flushed; the address space's teardown goes to a
// keeper (see TeardownKeeper), so that a thread of the lowest priority cannot hold the end up.
[[noreturn]] void endProcess(int status);

} // namespace OxbaneStudio
