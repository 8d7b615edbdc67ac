#include "VornAPIKit/Fabric/DeviceShell.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace VornAPIKit {

namespace {

bool hasBlankOrControl(const QString &text)
{
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.unicode() == 0x2028 || c.unicode() == 0x2029)
            return true;
    return false;
}

bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.unicode() == 0x85)
            return true;
    return false;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

ShellResult refused(const std::optional<QString> &cwd, QString note)
{
    return ShellResult{QString(), -1, cwd.value_or(QStringLiteral("/")), false, std::move(note)};
}

// The result of a remote transport: standard output parsed, standard error as the notes.
ShellResult remoteResult(const ProcessRunner::Outcome &outcome, const std::optional<QString> &cwd)
{
    const auto [output, directory] = ShellScript::parse(outcome.stdoutText, cwd.value_or(QStringLiteral("/")));
    return ShellResult{output, outcome.timedOut ? -1 : outcome.status, directory, outcome.timedOut,
                       outcome.stderrText.trimmed()};
}

// Starts a remote transport's program without the withheld variables and reads its outcome.
QCoro::Task<ShellResult> runRemote(QString program, QStringList arguments, std::optional<QString> cwd, double timeout)
{
    auto running = ProcessRunner::run(program, arguments, std::nullopt, timeout, false,
                                      ProcessRunner::currentEnvironmentWithout(DeviceShell::withheldVariables()));
    const ProcessRunner::Outcome outcome = co_await running;
    co_return remoteResult(outcome, cwd);
}

} // namespace

const QStringList &DeviceShell::withheldVariables()
{
    static const QStringList names{QStringLiteral("VORN_BUILD_OPERATOR_KEY")};
    return names;
}

QCoro::Task<ShellResult> DeviceShell::run(QString script, std::optional<QString> cwd) const
{
    return run(std::move(script), std::move(cwd), ShellScript::defaultTimeout);
}

QCoro::Task<std::optional<QString>> DeviceShell::home() const
{
    auto asking = run(QStringLiteral(R"(printf '%s' "$HOME")"), std::nullopt, ShellScript::defaultTimeout);
    const ShellResult result = co_await asking;
    const QString text = result.output.trimmed();
    if (result.exitCode != 0 || !text.startsWith(u'/'))
        co_return std::nullopt;
    co_return text;
}

// --- This computer ---

QString LocalShell::host() const
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("this computer") : name;
}

QCoro::Task<ShellResult> LocalShell::run(QString script, std::optional<QString> cwd, double timeout) const
{
    const QString start = cwd && QFileInfo::exists(*cwd) ? *cwd : QDir::homePath();
    const QString command = ShellScript::trapPrefix() + script + QStringLiteral("\n }");
    auto running = ProcessRunner::run(shellPath, {QStringLiteral("-lc"), command}, start, timeout, true);
    const ProcessRunner::Outcome outcome = co_await running;
    const auto [output, directory] = ShellScript::parse(outcome.stdoutText, start);
    co_return ShellResult{output, outcome.timedOut ? -1 : outcome.status, directory, outcome.timedOut, QString()};
}

// --- OpenSSH ---

SSHShell::SSHShell(QString hostAddress, QString user, int64_t port, std::optional<QString> host, QString sshPath)
    : hostAddress(std::move(hostAddress)), user(std::move(user)), port(port), sshPath(std::move(sshPath)),
      hostName(host.value_or(this->hostAddress))
{
}

std::optional<QString> SSHShell::refusal() const
{
    // ssh reads a destination starting with "-" as an option ("-oProxyCommand=..." runs a local
    // command) and a blank would split it: such users and hosts never reach its command line.
    for (const auto &[part, text] : {std::pair{"user", user}, std::pair{"host", hostAddress}}) {
        if (text.isEmpty() || text.startsWith(u'-') || hasBlankOrControl(text))
            return QStringLiteral("ssh was not started: the %1 \"%2\" is not one a login can have").arg(QString::fromLatin1(part), text.toHtmlEscaped().simplified());
    }
    if (user.contains(u'@'))
        return QStringLiteral("ssh was not started: a user name cannot hold \"@\"");
    if (port < 1 || port > 65535)
        return QStringLiteral("ssh was not started: the port %1 is outside 1 to 65535").arg(port);
    return std::nullopt;
}

QStringList SSHShell::arguments(const QString &wrappedScript) const
{
    QStringList out{QStringLiteral("-o"), QStringLiteral("BatchMode=yes"), QStringLiteral("-o"), QStringLiteral("ConnectTimeout=8"),
                    QStringLiteral("-o"), QStringLiteral("ServerAliveInterval=30")};
    if (port != 22)
        out << QStringLiteral("-p") << QString::number(port);
    out << QStringLiteral("--") << user + u'@' + hostAddress << QStringLiteral("sh") << QStringLiteral("-c")
        << ShellScript::quote(wrappedScript);
    return out;
}

QCoro::Task<ShellResult> SSHShell::run(QString script, std::optional<QString> cwd, double timeout) const
{
    if (const std::optional<QString> why = refusal())
        co_return refused(cwd, *why);
    const QString wrapped = ShellScript::wrap(script, cwd ? &*cwd : nullptr);
    auto running = runRemote(sshPath, arguments(wrapped), cwd, timeout);
    co_return co_await running;
}

// --- The platform tool ---

VornspaceCLIShell::VornspaceCLIShell(QString device, std::optional<QString> address, std::optional<QString> host,
                                     std::optional<QString> executable)
    : device(std::move(device)), address(std::move(address)),
      executable(executable ? *executable
                            : locateCLI(ProcessRunner::currentEnvironmentWithout({})).value_or(QStringLiteral("vornspace"))),
      hostName(host.value_or(this->device))
{
}

bool VornspaceCLIShell::isAvailable() const { return isExecutableFile(executable); }

std::optional<QString> VornspaceCLIShell::refusal() const
{
    for (const auto &[part, text] : {std::pair{"device", device}, std::pair{"address", address.value_or(QString())}})
        if (text.startsWith(u'-') || hasControl(text))
            return QStringLiteral("vornspace was not started: the %1 \"%2\" could be read as an option")
                .arg(QString::fromLatin1(part), text.simplified());
    return std::nullopt;
}

QString VornspaceCLIShell::oneWordCommand(const QString &text)
{
    // ${IFS} stands for every blank, so that field splitting on the far side gives "sh", "-c" and
    // the decoded script as one field.
    return QStringLiteral(R"w(sh${IFS}-c${IFS}"$(echo${IFS})w") + QString::fromLatin1(text.toUtf8().toBase64()) +
           QStringLiteral(R"w(|base64${IFS}-d)")w");
}

QStringList VornspaceCLIShell::arguments(const QString &wrappedScript) const
{
    QStringList out{QStringLiteral("shell"), device};
    if (address && !address->isEmpty())
        out << QStringLiteral("--addr") << *address;
    out << QStringLiteral("--command") << oneWordCommand(wrappedScript);
    return out;
}

std::optional<QString> VornspaceCLIShell::locateCLI(const ProcessRunner::Environment &environment)
{
    QStringList candidates;
    if (const auto named = environment.find(QStringLiteral("VORNSPACE_CLI")); named != environment.end())
        candidates << named->second;
    const QString home = QDir::homePath();
    candidates << home + QStringLiteral("/bin/vornspace") << home + QStringLiteral("/.cargo/bin/vornspace")
               << QStringLiteral("/opt/homebrew/bin/vornspace") << QStringLiteral("/usr/local/bin/vornspace")
               << QStringLiteral("/usr/bin/vornspace");
    for (const QString &candidate : candidates)
        if (isExecutableFile(candidate))
            return candidate;
    return std::nullopt;
}

QCoro::Task<ShellResult> VornspaceCLIShell::run(QString script, std::optional<QString> cwd, double timeout) const
{
    if (!isAvailable())
        co_return refused(cwd, QStringLiteral("the vornspace CLI is not installed (") + executable + u')');
    if (const std::optional<QString> why = refusal())
        co_return refused(cwd, *why);
    const QString wrapped = ShellScript::wrap(script, cwd ? &*cwd : nullptr);
    auto running = runRemote(executable, arguments(wrapped), cwd, timeout);
    co_return co_await running;
}

} // namespace VornAPIKit
