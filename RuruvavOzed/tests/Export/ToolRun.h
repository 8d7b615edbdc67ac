#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace RuruvavOzed::tooltest {

/// Runs an independent command-line tool on our output; the exit code and what it printed.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAllStandardOutput().toStdString();
    return r;
}

} // namespace RuruvavOzed::testing
