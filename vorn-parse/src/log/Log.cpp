/*
 * Keeps one process-wide sink and level ceiling in atomics, replaced by set_logger and consulted
 * by emit on the calling thread.
 */
#include "vorn-parse/src/log/Log.h"

#include <atomic>

namespace vorn_parse::log {

namespace {
std::atomic<Sink> g_sink{nullptr};
std::atomic<int> g_max{0};
} // namespace

void set_logger(Sink sink, Level max_level)
{
    g_sink.store(sink, std::memory_order_release);
    g_max.store(sink ? int(max_level) : 0, std::memory_order_release);
}

bool enabled(Level level) { return level != Level::off && int(level) <= g_max.load(std::memory_order_relaxed); }

void emit(Level level, std::string_view target, std::string_view message)
{
    if (!enabled(level)) return;
    // The two atomics change separately, so the sink may be null even after the level check.
    if (Sink sink = g_sink.load(std::memory_order_acquire)) sink(level, target, message);
}

} // namespace vorn_parse::log
