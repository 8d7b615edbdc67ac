#pragma once

#include "VornAPIKit/Fabric/ProcessRunner.h"
#include "VornAPIKit/Fabric/ShellScript.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Runs one non-interactive script on some machine and never fails: every outcome is a result.
// Nothing carries over between runs but the directory a caller passes back in.
class DeviceShell {
public:
    virtual ~DeviceShell() = default;

    virtual QString host() const = 0;
    virtual QCoro::Task<ShellResult> run(QString script, std::optional<QString> cwd, double timeout) const = 0;

    QCoro::Task<ShellResult> run(QString script, std::optional<QString> cwd = std::nullopt) const;
    // The far side's home directory; none when it does not answer with an absolute path.
    QCoro::Task<std::optional<QString>> home() const;

    // The build operator's key stays on this machine: the remote shells start without it.
    static const QStringList &withheldVariables();
};

// A login shell on this computer, standard error merged into the output.
class LocalShell final : public DeviceShell {
public:
    explicit LocalShell(QString shellPath = QStringLiteral("/bin/sh")) : shellPath(std::move(shellPath)) {}

    QString host() const override;
    using DeviceShell::run;
    // Starts in `cwd` when it exists, else in the home directory.
    QCoro::Task<ShellResult> run(QString script, std::optional<QString> cwd, double timeout) const override;

    QString shellPath;
};

// The script over OpenSSH, in batch mode.
class SSHShell final : public DeviceShell {
public:
    SSHShell(QString hostAddress, QString user, int64_t port, std::optional<QString> host = std::nullopt,
             QString sshPath = QStringLiteral("/usr/bin/ssh"));

    QString host() const override { return hostName; }
    using DeviceShell::run;
    // A destination ssh could take for an option or split (see `refusal`) starts nothing.
    QCoro::Task<ShellResult> run(QString script, std::optional<QString> cwd, double timeout) const override;

    // Why this destination is refused: a user or host that is empty, starts with "-" or holds a
    // blank or control character, a user holding "@", a port outside 1–65535. None when fine.
    std::optional<QString> refusal() const;
    QStringList arguments(const QString &wrappedScript) const;

    QString hostAddress;
    QString user;
    int64_t port = 22;
    QString sshPath;
    QString hostName;
};

// The script on a registered device through the platform tool's "shell" command.
class VornspaceCLIShell final : public DeviceShell {
public:
    explicit VornspaceCLIShell(QString device, std::optional<QString> address = std::nullopt,
                               std::optional<QString> host = std::nullopt, std::optional<QString> executable = std::nullopt);

    QString host() const override { return hostName; }
    using DeviceShell::run;
    QCoro::Task<ShellResult> run(QString script, std::optional<QString> cwd, double timeout) const override;

    bool isAvailable() const;
    // A device or address that starts with "-" or holds a control character; none when fine.
    std::optional<QString> refusal() const;
    QStringList arguments(const QString &wrappedScript) const;
    // One blank-free shell word that decodes and runs the text on the far side.
    static QString oneWordCommand(const QString &text);
    // The first executable tool among the usual places; `environment` may name it in VORNSPACE_CLI.
    static std::optional<QString> locateCLI(const ProcessRunner::Environment &environment);

    QString device;
    std::optional<QString> address;
    QString executable;
    QString hostName;
};

} // namespace VornAPIKit
