#pragma once
// The program's code in memory before the window runs it. A screen's first visit runs code no earlier
// screen ran; when those pages are not in memory (a cold start, a machine whose other work pushed them
// out of the page cache) each is read from the disk on the GUI thread, one fault at a time, and with the
// disk busy a first visit then holds the window for as long as a second. A thread of its own reads the
// program's and its libraries' code in, a mapping at a time, while the user looks at the first screen:
// through their files into the page cache, so that it never holds the process's memory map, which
// the window's every allocation and mapping needs.
#include <cstddef>

namespace Platform::Process {

struct ResidentCodeReport {
    std::size_t mappings = 0;  // read-only mappings of files brought in
    std::size_t bytes = 0;     // their length
    std::size_t refused = 0;   // mappings whose file could not be read, or is gone or replaced (they fault in as before)
};

// Brings every read-only mapping of a file the process has now (the program's and its libraries' code
// and constant data) into memory on the calling thread: code is read into the page cache before it
// returns, constant data is read ahead into it. Slow on a cold disk: call it from a thread of its own.
ResidentCodeReport bringCodeIntoMemory();

// Starts a low-priority thread that calls bringCodeIntoMemory once and ends; returns at once.
void keepCodeResident();

} // namespace Platform::Process
