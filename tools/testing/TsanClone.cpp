// Linked into every test program of a ThreadSanitizer build (-DOXB_TSAN=ON).
//
// The runtime (GCC 12's) takes every clone(3) for a fork: its child first runs the runtime's
// after-fork step. Where the child shares the parent's memory (CLONE_VM, as Qt 6.4's QProcess makes
// it, with CLONE_VFORK), that step lands in the parent's own state: the thread that started a
// QProcess ignores every lock and has every report it would make dropped from then on, so the test
// thread that started a child was blind and the other threads' accesses looked unlocked against it
// (tools/testing/tsan.supp). Such a clone goes here straight to the C library's, as glibc's own
// posix_spawn makes its clone inside itself; every other clone (GoogleTest's death tests, a fork in
// all but name) still goes through the runtime, which handles it as the fork it is.
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

namespace {

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

Clone libraryClone()
{
    static const Clone found = [] {
        void* library = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return library ? reinterpret_cast<Clone>(::dlsym(library, "clone")) : nullptr;
    }();
    return found;
}

Clone runtimeClone()
{
    static const Clone found = reinterpret_cast<Clone>(::dlsym(RTLD_NEXT, "clone"));
    return found;
}

} // namespace

extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...)
{
    // The three further arguments clone(3) takes with CLONE_PARENT_SETTID, CLONE_SETTLS and
    // CLONE_CHILD_SETTID, passed on as they came.
    va_list more;
    va_start(more, argument);
    void* parentThread = va_arg(more, void*);
    void* threadStorage = va_arg(more, void*);
    void* childThread = va_arg(more, void*);
    va_end(more);
    const Clone chosen = (flags & CLONE_VM) && libraryClone() ? libraryClone() : runtimeClone();
    return chosen(run, stack, flags, argument, parentThread, threadStorage, childThread);
}
