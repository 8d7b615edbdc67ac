#pragma once
// Counts heap allocations made by the current thread while a scope is open.

#if defined(__SANITIZE_ADDRESS__)
#define OXB_COUNTING_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OXB_COUNTING_ALLOCATOR 0
#else
#define OXB_COUNTING_ALLOCATOR 1
#endif
#else
#define OXB_COUNTING_ALLOCATOR 1
#endif

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    long count() const;
};
