#include "VornAPIKit/Models/AppRecords.h"

#include "WireChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(RepoRecords, RepositoriesAndDetails)
{
    const Repo repo = decodeText<Repo>(R"({"id": "r1", "name": "My Shop"})");
    EXPECT_EQ(repo.appId, "r1");
    EXPECT_EQ(repo.slug, "My Shop");
    EXPECT_EQ(repo.provider, "vorn");
    EXPECT_EQ(repo.defaultBranch, "main");
    EXPECT_EQ(repo.mirrorStatus, "off");
    EXPECT_TRUE(repo.repoProvisioned);
    EXPECT_FALSE(repo.hasSite || repo.mirrorEnabled || repo.displayName || repo.lastCommit || repo.cloneUrl);
    EXPECT_TRUE(repo.createdAt.isEmpty());
    EXPECT_FALSE(decodeText<Repo>(R"({"id": "r", "name": "n", "repo_provisioned": false})").repoProvisioned);
    EXPECT_TRUE(decodeText<Repo>(R"({"id": "r", "name": "n", "repo_provisioned": null})").repoProvisioned);
    EXPECT_FALSE(decodeText<Repo>(R"({"id": "r", "name": "n", "last_commit": 4})").lastCommit);
    EXPECT_TRUE(failsToDecode<Repo>(R"({"id": "r", "name": "n", "has_site": "yes"})"));
    EXPECT_TRUE(failsToDecode<ReposEnvelope>(R"({"repos": [{"id": "r", "name": "n", "has_site": "yes"}]})"));
    EXPECT_TRUE(failsToDecode<ReposEnvelope>(R"({"repos": null})"));

    const Repo odd = decodeText<Repo>(R"({"id": "r", "name": "n", "provider": "GitHub", "display_name": ""})");
    EXPECT_FALSE(odd.isGitHub());
    EXPECT_EQ(odd.title(), "");
    EXPECT_EQ(fromWire<Repo>(wireBytes(odd)).provider, "GitHub");
    EXPECT_EQ(decodeText<Repo>(R"({"id": "r", "name": "n", "display_name": null})").title(), "n");

    const RepoCommit commit = decodeText<RepoCommit>("{}");
    EXPECT_EQ(commit, RepoCommit{});
    EXPECT_TRUE(commit.shortSha().isEmpty());

    const RepoDetail detail = decodeText<RepoDetail>(R"({"id": "r", "name": "n", "last_commit": {"sha": "0123456789"}})");
    EXPECT_TRUE(detail.branches.isEmpty() && detail.protectedBranches.isEmpty());
    EXPECT_EQ(detail.repo.lastCommit->shortSha(), "01234567");
    expectWrittenAs<RepoDetail>({{detail,
                                  {"id", "app_id", "name", "slug", "provider", "default_branch", "has_site", "mirror_enabled",
                                   "mirror_status", "repo_provisioned", "created_at", "last_commit", "branches",
                                   "protected_branches"}}});

    const GitHubStatus status = decodeText<GitHubStatus>("{}");
    EXPECT_EQ(status.connectUrl, GitHubStatus::defaultConnectUrl);
    EXPECT_TRUE(failsToDecode<GitHubRepo>(R"({"private": true})"));
    const std::pair<const char *, const char *> tails[] = {{"owner/name", "name"}, {"solo", "solo"}, {"a/b/c", "c"}, {"owner/", ""}};
    for (const auto &[fullName, tail] : tails)
        EXPECT_EQ((GitHubRepo{fullName, false}).tail(), tail) << fullName;
}

TEST(RepoRecords, Slugs)
{
    const std::pair<QString, QString> cases[] = {
        {"My Shop 2.0!", "myshop20"},
        {"Hello_World-Site", "hello_world-site"},
        {u16(u"caf\u00e9"), "caf"},
        {" .,;:!?()[]", ""},
        {u16(u"\u212Ailn"), "kiln"},
        {u16(u"\u0130stanbul"), "istanbul"},
    };
    for (const auto &[name, slug] : cases)
        EXPECT_EQ(RepoRules::slug(name), slug) << name.toStdString();
}

TEST(RepoRecords, FullNames)
{
    const QString owner = QString(100, u'o');
    const std::pair<QString, bool> cases[] = {
        {"owner/name", true},       {"owner/name.git", false}, {"owner/name.GIT", true}, {".github/site", true},
        {"owner/.hidden", true},    {"-owner/name", false},    {"owner/name.", false},   {"owner/..", false},
        {"a/b/c", false},           {"owner/", false},         {"/name", false},         {" owner/name", false},
        {"owner/name ", false},     {u16(u"owner/n\u00e4me"), false}, {"", false},
        {owner + u'/' + QString(99, u'n'), true}, {owner + u'/' + QString(100, u'n'), false},
    };
    for (const auto &[fullName, valid] : cases)
        EXPECT_EQ(RepoRules::isValidFullName(fullName), valid) << fullName.toStdString();
}

TEST(RepoRecords, GamesReleases)
{
    const GameRelease bare = decodeText<GameRelease>(R"({"slug": "s"})");
    EXPECT_EQ(bare.title, "s");
    EXPECT_EQ(bare.id(), "s||");
    EXPECT_EQ(bare.sizeBytes, 0);
    EXPECT_TRUE(bare.launchArgs.isEmpty());
    EXPECT_FALSE(bare.minOS || bare.bundleId || bare.notes);
    EXPECT_EQ(decodeText<GameRelease>(R"({"slug": "s", "title": ""})").title, "");
    EXPECT_EQ(decodeText<GameRelease>(R"({"slug": "s", "size_bytes": 8589934592})").sizeBytes, 8589934592LL);
    EXPECT_TRUE(failsToDecode<GameRelease>(R"({"slug": "s", "size_bytes": "3"})"));
    EXPECT_TRUE(failsToDecode<GameRelease>(R"({"slug": "s", "launch_args": "-x"})"));
    EXPECT_TRUE(failsToDecode<GamesCatalogResponse>(R"({"games": [{"slug": "s"}, {"title": "t"}]})"));
    EXPECT_TRUE(decodeText<GameReleasesResponse>(R"({"releases": []})").releases.isEmpty());
    GameRelease noted = decodeText<GameRelease>(R"({"slug": "s", "platform": "macos-arm64", "version": "0.1.1"})");
    EXPECT_EQ(noted.id(), "s|macos-arm64|0.1.1");
    GameRelease other = noted;
    other.notes = "new";
    EXPECT_EQ(noted.id(), other.id());
    EXPECT_NE(noted, other);
    expectWrittenAs<GameRelease>({{bare,
                                   {"slug", "title", "platform", "version", "size_bytes", "sha256", "launch_args",
                                    "download_url", "expires_at", "published_at"}}});
}

// Credentials go only where they travel encrypted or stay on this computer.
TEST(CloneGrants, CredentialsOnlyIntoHttpsOrLoopbackURLs)
{
    const QString token = QStringLiteral("t/k=n");
    const std::pair<QString, QString> cases[] = {
        {"https://code.example/a.git", "https://vorn:t%2Fk%3Dn@code.example/a.git"},
        {"HTTPS://code.example/a.git", "HTTPS://vorn:t%2Fk%3Dn@code.example/a.git"},
        {"http://127.0.0.1:8080/a.git", "http://vorn:t%2Fk%3Dn@127.0.0.1:8080/a.git"},
        {"http://localhost/a.git", "http://vorn:t%2Fk%3Dn@localhost/a.git"},
        // Each of these took the token by the rule that any "://" will do.
        {"http://example.com/a.git", "http://example.com/a.git"},
        {"ssh://h/a.git", "ssh://h/a.git"},
        {"file:///srv/a.git", "file:///srv/a.git"},
        {"git://h/a", "git://h/a"},
        {"http://localhost@evil.example/a.git", "http://localhost@evil.example/a.git"},
        {"git@host:a.git", "git@host:a.git"},
    };
    for (const auto &[url, authenticated] : cases) {
        const CloneGrant grant{url, "vorn", token};
        EXPECT_EQ(grant.authenticatedUrl(), authenticated) << url.toStdString();
    }
    const CloneGrant at{"https://h/a.git", "me@home", "x"};
    EXPECT_EQ(at.authenticatedUrl(), "https://me%40home:x@h/a.git");
    EXPECT_EQ(at.authenticatedUrl().count(u'@'), 1);
    const CloneGrant plain{"https://h/a.git", "vorn", "t/k="};
    EXPECT_EQ(plain.cloneCommand(), "git clone https://vorn:t%2Fk%3D@h/a.git");
    EXPECT_EQ((CloneGrant{"git@host:a.git", "vorn", "x"}).cloneCommand(), "git clone git@host:a.git");

    const CloneGrant read = decodeText<CloneGrant>(R"({"clone_url": "https://h/a.git", "token": "x"})");
    EXPECT_EQ(read.username, "vorn");
    EXPECT_TRUE(failsToDecode<CloneGrant>(R"({"clone_url": "https://h/a.git"})"));
    expectWrittenAs<CloneGrant>({{read, {"clone_url", "username", "token"}}});
}

namespace {

// A folder with a stand-in `git` that records its arguments, one per line, and, as git does, runs
// the command of an --upload-pack option on the repository it is given.
struct StubGit {
    QTemporaryDir dir{QStringLiteral(OXB_TEST_TMP "/stub-git-XXXXXX")};

    StubGit()
    {
        QFile stub(dir.filePath(QStringLiteral("git")));
        EXPECT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\n"
                   ": > \"$ARGS_FILE\"\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$ARGS_FILE\"; done\n"
                   "pack=''; repo=''; options=yes\n"
                   "for a in \"$@\"; do\n"
                   "  if [ \"$options\" = yes ]; then\n"
                   "    case \"$a\" in\n"
                   "      --) options=no; continue ;;\n"
                   "      --upload-pack=*) pack=\"${a#--upload-pack=}\"; continue ;;\n"
                   "      clone|-*) continue ;;\n"
                   "    esac\n"
                   "  fi\n"
                   "  [ -z \"$repo\" ] && repo=\"$a\"\n"
                   "done\n"
                   "if [ -n \"$pack\" ] && [ -n \"$repo\" ]; then sh -c \"$pack \\\"\\$1\\\"\" sh \"$repo\"; fi\n"
                   "exit 0\n");
        stub.close();
        stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
    }

    // Runs the command line through sh in the folder; answers the arguments git saw.
    QStringList run(const QString &commandLine)
    {
        QFile::remove(dir.filePath(QStringLiteral("canary")));
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), dir.path() + u':' + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("ARGS_FILE"), dir.filePath(QStringLiteral("args")));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
        shell.waitForFinished(-1);
        QFile args(dir.filePath(QStringLiteral("args")));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        QStringList words = QString::fromUtf8(args.readAll()).split(u'\n');
        words.removeLast();
        return words;
    }

    bool canaryMade() const { return QFileInfo::exists(dir.filePath(QStringLiteral("canary"))); }
};

} // namespace

TEST(CloneGrants, HostileURLsStayOneWordOfTheCommand)
{
    StubGit git;
    ASSERT_TRUE(git.dir.isValid());
    const QString hostile[] = {"--upload-pack=touch canary", "x;touch canary", "$(touch canary)", "a b.git", "it's.git"};
    for (const QString &url : hostile) {
        SCOPED_TRACE(url.toStdString());
        const CloneGrant grant{url, "vorn", "secret"};
        EXPECT_EQ(git.run(grant.cloneCommand()), (QStringList{"clone", "--", url}));
        EXPECT_FALSE(git.canaryMade());
    }
    // The command as "git clone " and the URL, written as it stands, runs the canary.
    for (const QString &url : {hostile[0], hostile[1], hostile[2]}) {
        git.run(QStringLiteral("git clone ") + url);
        EXPECT_TRUE(git.canaryMade()) << url.toStdString();
    }
    EXPECT_EQ(git.run(QStringLiteral("git clone ") + hostile[3]), (QStringList{"clone", "a", "b.git"}));
}

namespace {

QString gitProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("git"));
}

int runGit(const QStringList &arguments, const QString &folder, const QProcessEnvironment &environment, QByteArray *output = nullptr)
{
    QProcess git;
    git.setProcessEnvironment(environment);
    git.setWorkingDirectory(folder);
    git.setProcessChannelMode(QProcess::MergedChannels);
    git.start(gitProgram(), arguments);
    git.waitForFinished(-1);
    if (output)
        *output = git.readAll();
    return git.exitStatus() == QProcess::NormalExit ? git.exitCode() : -1;
}

} // namespace

// git itself clones with the credentials the grant writes into the URL, from a server that
// demands them, whatever characters the token holds.
TEST(CloneGrants, GitClonesWithTheAuthenticatedURL)
{
    const QString git = gitProgram();
    ASSERT_FALSE(git.isEmpty()) << "git is not installed (tools/debian-test-packages.txt lists it)";
    QProcess execPath;
    execPath.start(git, {QStringLiteral("--exec-path")});
    execPath.waitForFinished(-1);
    const QString backend = QString::fromUtf8(execPath.readAllStandardOutput()).trimmed() + QStringLiteral("/git-http-backend");
    ASSERT_TRUE(QFileInfo(backend).isExecutable()) << backend.toStdString() << " is missing";

    QTemporaryDir scratch{QStringLiteral(OXB_TEST_TMP "/clone-grant-XXXXXX")};
    ASSERT_TRUE(scratch.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), scratch.path());
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    environment.insert(QStringLiteral("GIT_ASKPASS"), QStringLiteral("/bin/false"));
    environment.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Test"));
    environment.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("test@example.com"));
    environment.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Test"));
    environment.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("test@example.com"));

    // A bare repository with one commit.
    const QString work = scratch.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    QDir().mkpath(scratch.filePath(QStringLiteral("root")));
    ASSERT_EQ(runGit({"init", "-q", "-b", "main"}, work, environment), 0);
    QFile readme(work + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.write("# cloned over http\n");
    readme.close();
    ASSERT_EQ(runGit({"add", "README.md"}, work, environment), 0);
    ASSERT_EQ(runGit({"commit", "-q", "-m", "First"}, work, environment), 0);
    ASSERT_EQ(runGit({"clone", "-q", "--bare", work, scratch.filePath(QStringLiteral("root/app.git"))}, scratch.path(), environment), 0);

    const QString token = QStringLiteral("a/b=c@d:e+f%g");
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(OXB_TEST_PYTHON),
                 {QStringLiteral(OXB_SOURCE_DIR "/VornAPIKit/tests/server/git_http_server.py"), scratch.filePath(QStringLiteral("root")),
                  QStringLiteral("vorn"), token});
    ASSERT_TRUE(server.waitForStarted(-1));
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(-1))
        line += server.readAllStandardOutput();
    const QList<QByteArray> words = line.trimmed().split(' ');
    ASSERT_EQ(words.value(0), "PORT");
    const QString cloneUrl = QStringLiteral("http://127.0.0.1:%1/app.git").arg(QString::fromLatin1(words.value(1)));

    const CloneGrant grant{cloneUrl, "vorn", token};
    QByteArray said;
    const int refused = runGit({"-c", "credential.helper=", "clone", "-q", cloneUrl, "refused"}, scratch.path(), environment, &said);
    EXPECT_NE(refused, 0) << "the server let a clone without credentials through";
    const int cloned =
        runGit({"-c", "credential.helper=", "clone", "-q", grant.authenticatedUrl(), "cloned"}, scratch.path(), environment, &said);
    EXPECT_EQ(cloned, 0) << said.toStdString();
    QFile copy(scratch.filePath(QStringLiteral("cloned/README.md")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "# cloned over http\n");

    server.kill();
    server.waitForFinished(-1);
}
