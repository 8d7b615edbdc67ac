/*
 * Reads and changes the process's environment under one mutex, handing out copies so that no
 * caller keeps a pointer into the C library's table.
 */
#include "Platform/Audio/AudioEnvironment.h"

#include <cstdlib>
#include <mutex>

extern char** environ;

namespace Platform::Audio::AudioEnvironment {

namespace {

std::mutex& lock()
{
    static std::mutex* environment = new std::mutex(); // never destroyed: read by threads at the exit too
    return *environment;
}

} // namespace

std::optional<std::string> get(const char* name)
{
    std::lock_guard guard(lock());
    const char* value = std::getenv(name);
    // Copied while the guard is held, as a later set may overwrite or free what getenv points to.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void set(const char* name, const std::optional<std::string>& value)
{
    std::lock_guard guard(lock());
    // An empty string is still a value: the variable stays set and get returns "", not none.
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

std::vector<std::string> all()
{
    std::lock_guard guard(lock());
    std::vector<std::string> each;
    // environ itself may be null, as after clearenv; the list is then empty.
    for (char** entry = environ; entry && *entry; ++entry)
        each.emplace_back(*entry);
    return each;
}

} // namespace Platform::Audio::AudioEnvironment
