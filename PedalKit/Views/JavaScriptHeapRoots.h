#pragma once
// What the leak check of a build with -DOXB_SANITIZE=ON is told about Qt QML's JavaScript heap. The
// engine keeps its objects in pages it maps itself ("JSGCHeap"), which the check does not read, so all
// that an object there points at (a wrapper's data, an engine's strings) reads as leaked; told to read
// those pages at the process's end, it reports only what nothing reaches. Nothing in other builds.
namespace PedalKitViews::JavaScriptHeapRoots {

// From now on, the leak check at the process's end reads the JavaScript heap as it then stands. Call it
// where an engine is made; once per process is enough, more is harmless.
void seenByTheLeakCheck();

} // namespace PedalKitViews::JavaScriptHeapRoots
