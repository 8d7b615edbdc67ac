#pragma once
// What the leak check of a build with -DOXB_SANITIZE=ON needs to name what it reports. The check runs
// at the process's very end, after the graphics driver (Mesa's, with the LLVM it compiles shaders with)
// has been unloaded with the display: an allocation made in it has only unnamed frames by then, so no
// entry of the check's list of known leaks can match it, nor can anyone tell whose it is. Kept loaded,
// its frames keep their library's name. Nothing in other builds.
namespace PedalKitViews::LibrariesKept {

// Every library loaded now stays loaded to the process's end. Call it once the driver is loaded: a GL
// context or an offscreen surface made (the surface loads it too, even when no context ever follows);
// more calls are harmless.
void toTheLeakCheck();

} // namespace PedalKitViews::LibrariesKept
