#pragma once
// Threads of the kit's own for work that must not wait behind anything else (parses, decodes). Each
// pool is made once and never destroyed, since a static's destructor would run after Qt has gone. At
// the application's end (its object going) the work still queued in every pool is dropped, as nobody
// is left to see it, and the end waits for the work under way, one parse or decode per thread, which
// would otherwise read the parser's statics or Qt's image plugins as they are taken down: at most
// `endWaitLimit` in all, the bound an application's quit gives its last writes. A task still running
// past it is left to the process's end.
#include <chrono>

class QThreadPool;

namespace VornDocKit {

inline constexpr std::chrono::milliseconds endWaitLimit{500};

// A new pool named `name`, of at most `maxThreads` threads (Qt's default when 0), whose queue the
// application's end drops and whose work under way it waits for.
QThreadPool* poolWaitedForAtEnd(const char* name, int maxThreads = 0);

}  // namespace VornDocKit
