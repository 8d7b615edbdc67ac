#pragma once
// A test's work with a child program (start, read, kill, wait), run on a thread of its own and
// waited for. Qt 6.4 starts a QProcess with clone(CLONE_VM | CLONE_VFORK) from Qt Core; under
// ThreadSanitizer the thread that started it is seen to take no lock from then on (its
// lock_guard's write in a destructor, after a QProcess ran to its end on it, is reported as racing
// the very thread it wakes: fifteen lines of Qt alone show it; tools/testing/tsan.supp says why). A
// test whose own thread goes on to lock after its child keeps its locks seen this way; the work's
// fatal failures end the test. (The test programs of a ThreadSanitizer build now take that clone
// past the runtime's bookkeeping, tools/testing/TsanClone.cpp; the thread keeps a child's work off
// the test's own all the same.)
#include <gtest/gtest.h>

#include <thread>
#include <utility>

template <class F>
void childOffThisThread(F&& work)
{
    std::thread(std::forward<F>(work)).join();
}
