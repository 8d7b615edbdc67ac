#pragma once
// Threads of the kit's own for work that must not wait behind anything else (parses, decodes). Each
// pool is made once and never destroyed, since a static's destructor would run after Qt has gone; the
// application's end waits for the work under way in every one, which would otherwise read the
// parser's statics or Qt's image plugins as they are taken down.
class QThreadPool;

namespace VornDocKit {

// A new pool named `name`, of at most `maxThreads` threads (Qt's default when 0), waited for at the
// application's end.
QThreadPool* poolWaitedForAtEnd(const char* name, int maxThreads = 0);

}  // namespace VornDocKit
