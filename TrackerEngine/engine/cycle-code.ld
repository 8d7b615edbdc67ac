/* The cycle's code and constants, each in one run of the program of its own, between symbols the
   link defines: te_keep_cycle_resident locks exactly these, whatever a cycle calls (every kernel,
   each send's reverb, the vector helpers under them), without a list of functions kept by hand.
   Every program that links the engine links with this script (TrackerEngine's CMakeLists.txt), and
   one that did not would not link: te_resident.cpp names the symbols. The device's side of a cycle
   (its callback around the engine's, in the audio layer, which holds much that no cycle runs) joins
   them function by function, marked for it in the code (Platform/Audio/CycleCode.h); the constants
   those functions read (the compiler's literal pools and tables) are the audio layer's, which join
   the constants whole, a few kB. So do the live graphs' renders (Platform/Units: the graph, its
   chain, the units' renders), whose calls through std::function (the chain's pulls) the link finds
   by name, and whose library's constants join whole (about 6 kB, of 115 kB of code most of which
   hosts LV2 plug-ins and no cycle runs); the pedals' units are marked, their two files' constants
   joining. Added to the linker's own layout (INSERT), GNU ld's and lld's alike. */
SECTIONS
{
  .oxb_cycle_code : ALIGN(4096)
  {
    __oxb_cycle_code_start = .;
    *libTrackerEngine.a:*(.text .text.*)
    *libPlatformDSP.a:*(.text .text.*)
    __oxb_device_cycle_start = .;
    *(.text.oxb_cycle)
    *libPlatformUnits.a:*(.text._ZNSt17_Function_handlerIFijRN8Platform5Units10BufferListEE*_M_invoke*)
    __oxb_device_cycle_end = .;
    __oxb_cycle_code_end = .;
  }
}
INSERT BEFORE .text;

SECTIONS
{
  .oxb_cycle_constants : ALIGN(4096)
  {
    __oxb_cycle_constants_start = .;
    *libTrackerEngine.a:*(.rodata .rodata.*)
    *libPlatformDSP.a:*(.rodata .rodata.*)
    *libPlatformAudio.a:*(.rodata .rodata.*)
    *libPlatformUnits.a:*(.rodata .rodata.*)
    *libRuruvavOzed.a:SpacePedalUnit.cpp.o(.rodata .rodata.*)
    *libRuruvavOzed.a:ProfilePedalUnit.cpp.o(.rodata .rodata.*)
    __oxb_cycle_constants_end = .;
  }
}
INSERT BEFORE .rodata;
