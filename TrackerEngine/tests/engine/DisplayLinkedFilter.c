/* A DSP library of the tests' own that links libX11 (the test links it so) and never calls it, as a
   codec's or a synth's library links a display backend for a use of its own: its filter is on a
   plug-in's run()'s way all the same. */
__attribute__((visibility("default"))) float linked_filter(float sample) { return sample * 0.5f; }
