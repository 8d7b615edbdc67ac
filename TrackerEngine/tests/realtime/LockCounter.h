#pragma once
// Counts lock calls (mutexes, read-write locks, spin locks, semaphores) made by the current thread
// while a scope is open. The test program interposes the pthread functions and forwards them.

class LockScope {
public:
    LockScope();
    ~LockScope();
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
    long count() const;
};
