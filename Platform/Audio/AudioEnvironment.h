#pragma once
// The variables of the process's environment the audio layer reads (OXB_AUDIO_BACKENDS,
// JACK_DEFAULT_SERVER), and the whole environment a probe of a JACK server starts with. The layer
// reads them on its own threads (the hardware watch, the server's look, the server calls) at any
// time; the C library's getenv does not stand beside a setenv on another thread (a new variable
// moves its table, a new value is a string made on that thread), so a program that changes them
// while the list runs, as the tests do between their servers, changes them here: every read and
// change takes one lock, held for a copy of a few strings, never across a call that waits.
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio::AudioEnvironment {

// The variable's value; none when it is not set.
std::optional<std::string> get(const char* name);
// Sets the variable to `value`, or takes it out of the environment when `value` is none.
void set(const char* name, const std::optional<std::string>& value);
// The environment as it stands, "NAME=value" strings in its order.
std::vector<std::string> all();

} // namespace Platform::Audio::AudioEnvironment
