#pragma once
// An interposed mkdir(2) that a sanitizer's runtime may call while it starts. Asked to write its
// reports to files (log_path=DIR/NAME), the runtime makes DIR with mkdir before the program's
// constructors run and before it can run instrumented code: ThreadSanitizer's function entry then
// writes to the main thread's trace, not mapped yet, and the program died with SIGSEGV before main.
// So the interposer is left uninstrumented, and until its own constructors have run (`started`, set
// by one of them) it hands the call straight to the kernel, past what the test watches.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#define OXB_EARLY_MKDIR(started, watched)                                                               \
    extern "C" __attribute__((no_sanitize("address", "thread", "undefined"))) int mkdir(const char* path, \
                                                                                         mode_t mode)    \
    {                                                                                                   \
        if (!started)                                                                                   \
            return int(::syscall(SYS_mkdir, path, mode));                                               \
        return watched(path, mode);                                                                     \
    }
