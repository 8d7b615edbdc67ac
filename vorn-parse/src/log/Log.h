#pragma once
// The library's logging facade. The library installs no logger: records go nowhere until a C++
// user of the library installs one, and a record is only formed when its level is admitted.
#include <string_view>

namespace vorn_parse::log {

enum class Level { off = 0, error, warn, info, debug, trace };

using Sink = void (*)(Level level, std::string_view target, std::string_view message);

// Installs `sink` for records up to `max_level`; a null sink turns logging off.
void set_logger(Sink sink, Level max_level);

// Whether a record at `level` would reach the installed logger: one relaxed load.
bool enabled(Level level);

void emit(Level level, std::string_view target, std::string_view message);

} // namespace vorn_parse::log
