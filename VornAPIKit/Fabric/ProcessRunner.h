#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace VornAPIKit {

// Runs one program to its end or its time-out and keeps the tail of what it printed. Output is
// read on threads of their own ("oxb-shell-out", "oxb-shell-err"), so a child that writes without
// end never holds more than the ceilings in memory, and a descendant that keeps a pipe open after
// the child ended is given up after a short settling time, its reader woken and joined.
namespace ProcessRunner {

struct Outcome {
    QString stdoutText; // with standard error when merged; the newest 65,536 bytes, behind a note when cut
    QString stderrText; // or the launch failure sentence
    int status = -1;    // exit code or ending signal; -1 after a time-out or a failed launch
    bool timedOut = false;
    bool operator==(const Outcome &) const = default;
};

inline constexpr qsizetype stdoutCeiling = 262144;
inline constexpr qsizetype stderrCeiling = 65536;

using Environment = std::map<QString, QString>;

// `executable` is a path (PATH is not searched); no `environment` inherits this process's own.
// Never fails: a program that does not start gives status -1 and the reason in stderrText.
QCoro::Task<Outcome> run(QString executable, QStringList arguments, std::optional<QString> cwd, double timeout,
                         bool mergeStderr, std::optional<Environment> environment = std::nullopt);

// This process's environment, less the named variables.
Environment currentEnvironmentWithout(const QStringList &names);

} // namespace ProcessRunner

} // namespace VornAPIKit
