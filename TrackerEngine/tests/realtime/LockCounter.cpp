// Interposes the pthread lock functions for this test program: each call is counted while the
// calling thread has a LockScope open, then forwarded to the C library's own function.
#include "TrackerEngine/tests/realtime/LockCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

namespace {

thread_local bool countingLocks = false;
thread_local long locks = 0;

inline void noteLock()
{
    if (countingLocks)
        ++locks;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using MutexFn = int (*)(pthread_mutex_t*);
using RwFn = int (*)(pthread_rwlock_t*);
using SpinFn = int (*)(pthread_spinlock_t*);
using SemFn = int (*)(sem_t*);

// Resolved before main, so no lookup runs inside a scope; and looked up at its first call where a
// library's constructor locks before this program's are run (PipeWire's libjack's, as it starts
// libpipewire).
template <typename F>
F resolved(F& slot, const char* name)
{
    if (!slot)
        slot = next<F>(name);
    return slot;
}

MutexFn realLock = next<MutexFn>("pthread_mutex_lock");
MutexFn realTryLock = next<MutexFn>("pthread_mutex_trylock");
RwFn realRead = next<RwFn>("pthread_rwlock_rdlock");
RwFn realWrite = next<RwFn>("pthread_rwlock_wrlock");
SpinFn realSpin = next<SpinFn>("pthread_spin_lock");
SemFn realSemWait = next<SemFn>("sem_wait");

} // namespace

LockScope::LockScope()
{
    locks = 0;
    countingLocks = true;
}
LockScope::~LockScope() { countingLocks = false; }
long LockScope::count() const { return locks; }

extern "C" {
int pthread_mutex_lock(pthread_mutex_t* m)
{
    noteLock();
    return resolved(realLock, "pthread_mutex_lock")(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m)
{
    noteLock();
    return resolved(realTryLock, "pthread_mutex_trylock")(m);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l)
{
    noteLock();
    return resolved(realRead, "pthread_rwlock_rdlock")(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l)
{
    noteLock();
    return resolved(realWrite, "pthread_rwlock_wrlock")(l);
}
int pthread_spin_lock(pthread_spinlock_t* l)
{
    noteLock();
    return resolved(realSpin, "pthread_spin_lock")(l);
}
int sem_wait(sem_t* s)
{
    noteLock();
    return resolved(realSemWait, "sem_wait")(s);
}
}
