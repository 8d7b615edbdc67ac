#pragma once
// The main thread's file calls as the slow-disk preload (tools/testing/SlowSync.cpp) records them with
// OXB_MAIN_THREAD_FILES set: a line "call path" a call, then its backtrace's lines.
#include <QFile>
#include <QString>
#include <QStringList>

namespace Platform::ViewKit::Testing {

// The calls of the main thread on a path under `folder`, from the record `log`, one "call path" each.
inline QStringList mainThreadCallsUnder(const QString& log, const QString& folder) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList calls;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        if (space > 0 && line.mid(space + 1).startsWith(folder) && !line.startsWith(u'#') &&
            !line.startsWith(u'='))
            calls << line;
    }
    return calls;
}

}  // namespace Platform::ViewKit::Testing
