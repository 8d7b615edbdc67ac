#include "LocalHome.h"
#include "PeakMemory.h"
#include "TestSupport.h"

#include "VornAPIKit/Fabric/DeviceFiles.h"
#include "VornAPIKit/Fabric/DeviceShell.h"
#include "VornAPIKit/Fabric/ProcessRunner.h"
#include "VornAPIKit/Fabric/ShellScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

const QString note = QStringLiteral("\u2026 output truncated to the last 65536 bytes \u2026\n");


qsizetype entriesIn(const char *folder) { return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(); }

QString writeScript(const QTemporaryDir &folder, const char *name, const QByteArray &text)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir scratch{QStringLiteral(OXB_TEST_TMP "/shells-XXXXXX")};
};


} // namespace

TEST(ShellScript, QuotesWrapsAndReadsTheDirectoryBack)
{
    EXPECT_EQ(ShellScript::quote(""), "''");
    EXPECT_EQ(ShellScript::quote("o'brien"), R"('o'\''brien')");
    EXPECT_EQ(ShellScript::trapPrefix().toUtf8().size(), 64);
    const QString quoteDir = "/tmp/o'brien";
    EXPECT_TRUE(ShellScript::wrap("pwd", &quoteDir).startsWith(R"(cd '/tmp/o'\''brien' 2>/dev/null; trap )"));
    const QString empty;
    EXPECT_EQ(ShellScript::wrap("pwd", &empty), ShellScript::trapPrefix() + "pwd\n }");
    EXPECT_EQ(ShellScript::wrap("pwd", nullptr), ShellScript::trapPrefix() + "pwd\n }");

    const struct {
        const char *raw;
        const char *fallback;
        QString output;
        QString cwd;
    } cases[] = {
        {"a\r\nb\r", "/f", "a\nb", "/f"},
        {"\n\nx\n", "/f", "x", "/f"},
        {"  lead\n__VORN_CWD__/var__VORN_END__\n", "/f", "  lead", "/var"},
        {"__VORN_CWD__/fake__VORN_END__\nout\n__VORN_CWD__ /real \n__VORN_END__\n", "/f",
         "__VORN_CWD__/fake__VORN_END__\nout", "/real"},
        {"out\n__VORN_CWD__relative__VORN_END__", "/f", "out", "/f"},
        {"out\n__VORN_CWD__/no-end", "", "out", ""},
    };
    for (const auto &c : cases) {
        const auto [output, cwd] = ShellScript::parse(QString::fromUtf8(c.raw), QString::fromUtf8(c.fallback));
        EXPECT_EQ(output, c.output) << c.raw;
        EXPECT_EQ(cwd, c.cwd) << c.raw;
    }
}

TEST_F(ShellTest, LocalShellsQuoteCarryTheirDirectoryAndBoundTheirOutput)
{
    const LocalHome home(scratch);
    const QString odd = scratch.filePath("o'brien");
    ASSERT_TRUE(QDir().mkpath(odd));
    for (const char *shellPath : {"/bin/sh", "/bin/bash"}) {
        const LocalShell shell{QString::fromLatin1(shellPath)};
        const struct {
            const char *label;
            QString script;
            std::optional<QString> cwd;
            QString output;
            int exitCode;
            QString endCwd;
        } cases[] = {
            {"a quote", R"(printf '%s\n' "it's")", std::nullopt, "it's", 0, QDir::homePath()},
            {"a quoted directory", "pwd", odd, odd, 0, odd},
            {"a change of directory", "cd /var && echo moved", std::nullopt, "moved", 0, "/var"},
            {"exit inside", "cd /tmp; exit 7", std::nullopt, "", 7, "/tmp"},
            {"a directory that is not there", "true", scratch.filePath("none"), "", 0, QDir::homePath()},
            {"standard error merged", "echo out; echo err >&2", std::nullopt, "out\nerr", 0, QDir::homePath()},
        };
        for (const auto &c : cases) {
            const ShellResult result = run(shell.run(c.script, c.cwd, 20));
            EXPECT_EQ(result.output, c.output) << shellPath << ": " << c.label;
            EXPECT_EQ(result.exitCode, c.exitCode) << shellPath << ": " << c.label;
            EXPECT_EQ(result.cwd, c.endCwd) << shellPath << ": " << c.label;
            EXPECT_FALSE(result.timedOut) << c.label;
            EXPECT_EQ(result.transportNotes, "") << c.label;
        }
        // The directory a run ended in is where the next one starts.
        const ShellResult first = run(shell.run("cd " + ShellScript::quote(odd), std::nullopt, 20));
        EXPECT_EQ(run(shell.run("pwd", first.cwd, 20)).output, odd);

        // The last 65,536 bytes hold the directory marker too, which the reading then takes off.
        const ShellResult big = run(shell.run("head -c 100000 /dev/zero | tr '\\0' x", std::nullopt, 20));
        const QString marker = "\n__VORN_CWD__" + QDir::homePath() + "__VORN_END__\n";
        EXPECT_EQ(big.output, note + QString(65536 - marker.size(), u'x')) << shellPath;
        EXPECT_EQ(run(shell.home()), QDir::homePath());
    }
}

TEST_F(ShellTest, TimeOutsStopStubbornChildrenAndDescendantsCannotHoldARunOpen)
{
    const LocalHome home(scratch);
    const LocalShell shell{"/bin/sh"};
    QElapsedTimer clock;
    clock.start();
    const ShellResult stubborn = run(shell.run("trap '' TERM; echo started; while :; do sleep 0.05; done", std::nullopt, 1));
    const qint64 stubbornMs = clock.elapsed();
    EXPECT_TRUE(stubborn.timedOut);
    EXPECT_EQ(stubborn.exitCode, -1);
    EXPECT_EQ(stubborn.output, "started");
    EXPECT_GE(stubbornMs, 1400); // the time-out and the half second SIGTERM is given
    EXPECT_LT(stubbornMs, 8000);

    for (const double timeout : {0.0, -5.0}) {
        clock.restart();
        const ShellResult quick = run(shell.run("sleep 5", std::nullopt, timeout));
        EXPECT_TRUE(quick.timedOut) << timeout;
        EXPECT_LT(clock.elapsed(), 4000) << timeout;
    }

    // A background child keeps the output pipe: the run waits 1.5 s for it, then lets it go.
    clock.restart();
    const ShellResult held = run(shell.run("sleep 20 & echo left", std::nullopt, 20));
    EXPECT_FALSE(held.timedOut);
    EXPECT_EQ(held.exitCode, 0);
    EXPECT_TRUE(held.output.startsWith("left")) << held.output.toStdString();
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 10000);

    const ProcessRunner::Outcome missing = run(ProcessRunner::run(scratch.filePath("nothing"), {}, std::nullopt, 5, false));
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.stderrText, "could not start " + scratch.filePath("nothing") + ": No such file or directory");
}

TEST_F(ShellTest, AGigabyteOfOutputStaysWithinTheCeilingsAndManyRunsLeaveNothingBehind)
{
    run(ProcessRunner::run("/bin/sh", {"-c", "echo warm"}, std::nullopt, 10, false)); // threads and their stacks made once
    PeakMemory::AnonymousPeak peak;
    const ProcessRunner::Outcome flood =
        run(ProcessRunner::run("/bin/sh", {"-c", "head -c 1000000000 /dev/zero; head -c 1000000 /dev/zero >&2"}, std::nullopt, 120, false));
    const qint64 peakGrowth = peak.grownKiB();
    EXPECT_EQ(flood.status, 0);
    EXPECT_EQ(flood.stdoutText.size(), note.size() + 65536);
    EXPECT_EQ(flood.stderrText.size(), 65536);
    // Both ceilings, the decoded texts and one read block, and a megabyte for everything else.
    if (PeakMemory::peaksAreTheProgramsOwn)
        EXPECT_LT(peakGrowth, (262144 + 65536) / 1024 * 3 + 1024) << peakGrowth << " KiB";

    const qsizetype fds = entriesIn("/proc/self/fd");
    const qsizetype threads = entriesIn("/proc/self/task");
    std::vector<QCoro::Task<ProcessRunner::Outcome>> runs;
    for (int i = 0; i < 200; ++i)
        runs.push_back(ProcessRunner::run("/bin/sh", {"-c", QStringLiteral("echo run-%1; echo e%1 >&2").arg(i)}, std::nullopt, 60, i % 2));
    for (int i = 0; i < 200; ++i) {
        const ProcessRunner::Outcome outcome = run(std::move(runs[size_t(i)]));
        EXPECT_EQ(outcome.status, 0) << i;
        EXPECT_TRUE(outcome.stdoutText.startsWith(QStringLiteral("run-%1\n").arg(i))) << i;
    }
    EXPECT_EQ(entriesIn("/proc/self/fd"), fds);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellTest, ThePlatformToolGetsOneBlankFreeWordAndNoOperatorKey)
{
    const QString record = scratch.filePath("arguments.json");
    const QString tool = writeScript(scratch, "vornspace", QStringLiteral(R"py(#!%1
import base64, json, subprocess, sys
word = sys.argv[-1]
middle = word[len('sh${IFS}-c${IFS}"$(echo${IFS}'):-len('|base64${IFS}-d)"')]
json.dump({"args": sys.argv[1:], "decoded": base64.b64decode(middle).decode()}, open(%2, "w"))
sys.exit(subprocess.run(["/bin/sh", "-c", word]).returncode)
)py").arg(QStringLiteral(OXB_TEST_PYTHON), ShellScript::quote(record)).toUtf8());
    qputenv("VORN_BUILD_OPERATOR_KEY", "operator-secret");
    const VornspaceCLIShell shell("dev 1", QString("127.0.0.1:7"), std::nullopt, tool);
    const ShellResult result = run(shell.run("cd /tmp; env; echo \"it's\"", QString("/var"), 20));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.cwd, "/tmp");
    EXPECT_TRUE(result.output.endsWith("it's"));
    EXPECT_FALSE(result.output.contains("VORN_BUILD_OPERATOR_KEY"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject seen = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray args = seen["args"].toArray();
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args[0].toString(), "shell");
    EXPECT_EQ(args[1].toString(), "dev 1");
    EXPECT_EQ(args[2].toString(), "--addr");
    EXPECT_EQ(args[4].toString(), "--command");
    EXPECT_FALSE(args[5].toString().contains(u' '));
    const QString var = "/var";
    EXPECT_EQ(seen["decoded"].toString(), ShellScript::wrap("cd /tmp; env; echo \"it's\"", &var));
    // The inherited environment the tool would otherwise get does hold the key.
    EXPECT_TRUE(run(ProcessRunner::run("/usr/bin/env", {}, std::nullopt, 10, false)).stdoutText.contains("VORN_BUILD_OPERATOR_KEY"));
    qunsetenv("VORN_BUILD_OPERATOR_KEY");

    EXPECT_EQ(VornspaceCLIShell("d", QString(""), std::nullopt, tool).arguments("x").size(), 4);
    const ShellResult missing = run(VornspaceCLIShell("d", std::nullopt, std::nullopt, scratch.filePath("none")).run("true"));
    EXPECT_EQ(missing, (ShellResult{"", -1, "/", false, "the vornspace CLI is not installed (" + scratch.filePath("none") + ")"}));
    EXPECT_EQ(VornspaceCLIShell::locateCLI({{"VORNSPACE_CLI", tool}}), tool);
    for (const QString &device : {QString("-oX"), QString("a\nb")})
        EXPECT_EQ(run(VornspaceCLIShell(device, std::nullopt, std::nullopt, tool).run("true")).exitCode, -1);
    EXPECT_EQ(run(VornspaceCLIShell("d", QString("--evil"), std::nullopt, tool).run("true")).exitCode, -1);
}

TEST_F(ShellTest, HostileDestinationsStartNothingThatTheBareArgumentsWouldHaveRun)
{
    // With the destination as it came, ssh takes the user for an option and runs the proxy command
    // ("sh" then stands for the host; the script's "-c" would be read as a cipher and stop it first).
    const QString canary = scratch.filePath("canary@127.0.0.1");
    QStringList bare{"-o", "BatchMode=yes", "-o", "ConnectTimeout=8", "-o", "ServerAliveInterval=30",
                     "-oProxyCommand=touch canary@127.0.0.1", "sh"};
    run(ProcessRunner::run("/usr/bin/ssh", bare, scratch.path(), 20, false));
    EXPECT_TRUE(QFile::exists(canary)) << "the bare arguments did not run the proxy command";
    QFile::remove(canary);

    const QString started = scratch.filePath("started");
    const QString ssh = writeScript(scratch, "ssh", QStringLiteral("#!/bin/sh\ntouch %1\nexec /usr/bin/ssh \"$@\"\n")
                                                       .arg(ShellScript::quote(started)).toUtf8());
    const struct {
        const char *user;
        const char *host;
        int64_t port;
    } hostile[] = {
        {"-oProxyCommand=touch canary", "127.0.0.1", 22}, {"a b", "127.0.0.1", 22}, {"u@h", "127.0.0.1", 22},
        {"u\nv", "127.0.0.1", 22}, {"", "127.0.0.1", 22}, {"u", "-oProxyCommand=touch canary", 22},
        {"u", "a b", 22}, {"u", "", 22}, {"u", "h\n", 22}, {"u", "127.0.0.1", 0}, {"u", "127.0.0.1", 65536},
    };
    for (const auto &c : hostile) {
        const SSHShell shell(QString::fromUtf8(c.host), QString::fromUtf8(c.user), c.port, std::nullopt, ssh);
        const ShellResult result = run(shell.run("true", std::nullopt, 10));
        EXPECT_EQ(result.exitCode, -1) << c.user << "@" << c.host;
        EXPECT_TRUE(result.transportNotes.startsWith("ssh was not started")) << result.transportNotes.toStdString();
        EXPECT_FALSE(QFile::exists(started)) << c.user << "@" << c.host;
    }
    EXPECT_FALSE(QFile::exists(scratch.filePath("canary")));

    const SSHShell plain("h", "u", 22, std::nullopt, ssh);
    EXPECT_EQ(plain.arguments("x").mid(6), (QStringList{"--", "u@h", "sh", "-c", "'x'"}));
    EXPECT_EQ(SSHShell("h", "u", 2222, std::nullopt, ssh).arguments("x").mid(6, 2), (QStringList{"-p", "2222"}));
    EXPECT_EQ(plain.host(), "h");
}

namespace {

// OpenSSH's server as this user on a free loopback port, with keys made for the run, key
// authentication only; and a client wrapper that trusts exactly that server.
class SSHPeer {
public:
    explicit SSHPeer(const QTemporaryDir &folder) : folder_(folder)
    {
        if (!QFileInfo(QStringLiteral("/usr/sbin/sshd")).isExecutable()) {
            ADD_FAILURE() << "/usr/sbin/sshd is missing: tools/install-deps.sh --tests installs openssh-server";
            return;
        }
        // Run as root, sshd wants its privilege separation folder, which tmpfs loses at boot.
        if (::geteuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        for (const char *key : {"host_key", "user_key"})
            if (run(ProcessRunner::run("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", path(key)}, std::nullopt, 30, true)).status != 0)
                ADD_FAILURE() << "ssh-keygen failed for " << key;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        write("sshd_config", QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nAuthorizedKeysFile %3\n"
                                            "UsePAM no\nStrictModes no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                            "PubkeyAuthentication yes\nPermitRootLogin prohibit-password\nAcceptEnv VORN_*\n"
                                            "PidFile %4\nLogLevel ERROR\n")
                                 .arg(port)
                                 .arg(path("host_key"), path("user_key.pub"), path("sshd.pid")));
        write("ssh_config", QStringLiteral("Host *\n  IdentityFile %1\n  UserKnownHostsFile %2\n  StrictHostKeyChecking accept-new\n"
                                           "  SendEnv VORN_*\n  LogLevel ERROR\n")
                                .arg(path("user_key"), path("known_hosts")));
        client = path("ssh");
        write("ssh", QStringLiteral("#!/bin/sh\nexec /usr/bin/ssh -F %1 \"$@\"\n").arg(ShellScript::quote(path("ssh_config"))));
        QFile(client).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        server_.setProcessChannelMode(QProcess::ForwardedChannels);
        server_.start(QStringLiteral("/usr/sbin/sshd"), {"-D", "-e", "-f", path("sshd_config")});
        server_.waitForStarted(-1);
        // Listening once a connection is taken.
        for (int attempt = 0; attempt < 200 && server_.state() == QProcess::Running; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(200)) {
                ready = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~SSHPeer()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString path(const char *name) const { return folder_.filePath(QString::fromLatin1(name)); }

    bool ready = false;
    quint16 port = 0;
    QString client;

private:
    void write(const char *name, const QString &text) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    const QTemporaryDir &folder_;
    QProcess server_;
};

QString userName() { return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name); }

} // namespace

TEST_F(ShellTest, SSHShellsRunOnARealServerAndLeaveTheOperatorKeyBehind)
{
    const SSHPeer peer(scratch);
    ASSERT_TRUE(peer.ready) << "sshd did not start listening";
    const QString odd = scratch.filePath("o'brien");
    ASSERT_TRUE(QDir().mkpath(odd));
    const SSHShell shell("127.0.0.1", userName(), peer.port, QString("peer"), peer.client);
    EXPECT_EQ(shell.arguments("x").mid(6, 2), (QStringList{"-p", QString::number(peer.port)}));

    const struct {
        const char *label;
        QString script;
        std::optional<QString> cwd;
        QString output;
        int exitCode;
        QString endCwd;
    } cases[] = {
        {"a quote, from the login's home", R"(printf '%s\n' "it's")", std::nullopt, "it's", 0, QDir::homePath()},
        {"a quoted directory", "pwd", odd, odd, 0, odd},
        {"exit inside", "cd /tmp; exit 7", std::nullopt, "", 7, "/tmp"},
        {"a directory that is not there", "true", scratch.filePath("none"), "", 0, QDir::homePath()},
    };
    for (const auto &c : cases) {
        const ShellResult result = run(shell.run(c.script, c.cwd, 30));
        EXPECT_EQ(result.output, c.output) << c.label << " / " << result.transportNotes.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.label;
        EXPECT_EQ(result.cwd, c.endCwd) << c.label;
    }
    const ShellResult big = run(shell.run("head -c 100000 /dev/zero | tr '\\0' x", std::nullopt, 30));
    EXPECT_TRUE(big.output.startsWith(note + "xxxx")) << big.transportNotes.toStdString();
    EXPECT_EQ(run(shell.home()), QDir::homePath());

    // A file source over the same peer lists with the far side's GNU stat; a folder that is not
    // there fails with what the far shell said on its standard error, which ssh keeps apart.
    const ShellFileSource files{std::make_shared<SSHShell>(shell), Device::Flavor::linux};
    const DeviceListing listing = run(files.list(scratch.path()));
    const auto quoted = std::find_if(listing.entries.begin(), listing.entries.end(),
                                     [](const DeviceFileEntry &entry) { return entry.name == u"o'brien"; });
    ASSERT_NE(quoted, listing.entries.end());
    EXPECT_TRUE(quoted->isDirectory);
    EXPECT_EQ(quoted->path, odd);
    const VornError missing = errorOf(files.list(scratch.filePath("none")));
    EXPECT_EQ(missing.kind(), VornError::Kind::fabric);
    EXPECT_TRUE(missing.text().contains(scratch.filePath("none"))) << missing.text().toStdString();
    EXPECT_FALSE(missing.text().startsWith("cannot list")) << missing.text().toStdString();

    qputenv("VORN_BUILD_OPERATOR_KEY", "operator-secret");
    qputenv("VORN_PLAIN", "kept");
    const ShellResult env = run(shell.run("env", std::nullopt, 30));
    EXPECT_TRUE(env.output.contains("VORN_PLAIN=kept")) << env.output.toStdString() << env.transportNotes.toStdString();
    EXPECT_FALSE(env.output.contains("VORN_BUILD_OPERATOR_KEY"));
    // With the environment inherited whole, as the bare transport had it, the key reaches the far side.
    const ProcessRunner::Outcome inherited =
        run(ProcessRunner::run(peer.client, shell.arguments(ShellScript::wrap("env", nullptr)), std::nullopt, 30, false));
    EXPECT_TRUE(inherited.stdoutText.contains("VORN_BUILD_OPERATOR_KEY=operator-secret")) << inherited.stderrText.toStdString();
    qunsetenv("VORN_BUILD_OPERATOR_KEY");
    qunsetenv("VORN_PLAIN");
}
