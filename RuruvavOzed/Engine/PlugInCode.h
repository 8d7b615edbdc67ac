#pragma once
// A plug-in's code kept in memory as the cycle's own is: an instance's run() is called inside the
// device's cycle (a live board's chain), and under memory pressure the kernel takes a plug-in
// library's pages back as it does the program's, the cycle then waiting on the disk for them. As
// each instance is first activated its library's code and constants are locked
// (te_keep_library_resident), on a thread of their own since an instance may be activated on the
// window's thread; against the memory-lock limit the rings and the cycle's code have taken their
// room of, so a refusal is said once a process (LockRefusals), naming the plug-in and the limit.
// The libraries it needs are kept with it, whole (an FFT plug-in's FFTW), but one that draws (cairo,
// which x42's plug-ins link for a mixer strip's picture) and what only that one needs: no run() calls them.

namespace RuruvavOzed {

// From now on, every plug-in instance's library is kept in memory as the instance is made. Once a
// process; any thread.
void keepPlugInsCodeResident();

// From now on, every ALSA and JACK device keeps its client library (ALSA's, JACK's) and what its open
// loaded (a pcm's module, a sound server's client's plug-ins, a LADSPA plug-in) in memory as each run
// starts, locked again at every start. Once a process; any thread.
void keepDevicesCodeResident();

} // namespace RuruvavOzed
