// The code of an app through the in-memory apps service: folders, files, summary, pull requests,
// branches and commits, on the default demo seed.
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryDeliveryService.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Files = std::map<QString, QString>;

struct CodeWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    MemoryBackend backend{MemorySeed::makeDefault(DemoSecrets{}), store, QUrl("https://harbex.test")};
    MemoryAppsService apps{backend.state(), store};
    MemoryState &state() { return *backend.state(); }

    void setFiles(const QString &app, Files files)
    {
        state().transact([&](MemoryState::Turn &turn) { turn.fields.seed.appCode[app] = std::move(files); });
    }
    // Everything these operations may write.
    auto code()
    {
        return state().transact([](MemoryState::Turn &turn) {
            const MemoryState::Fields &f = turn.fields;
            return std::make_tuple(f.appBranches, f.branchCode, f.branchBase, f.commitLog, f.seed.appCode,
                                   turn.nextId(QStringLiteral("p")).mid(2).toLongLong());
        });
    }
};

QStringList names(const CodeTree &tree)
{
    QStringList out;
    for (const CodeTreeEntry &entry : tree.entries)
        out << entry.kind + u':' + entry.path + u'=' + (entry.size ? QString::number(*entry.size) : QStringLiteral("-"));
    return out;
}

QStringList numbers(const QList<AppPR> &prs)
{
    QStringList out;
    for (const AppPR &pr : prs)
        out << QString::number(pr.prNumber);
    return out;
}

} // namespace

TEST(MemoryAppsCode, RefusalsInTheirOrderWriteNothing)
{
    CodeWorld w;
    const struct {
        const char *name;
        std::function<VornError()> call;
        int status;
        QString code;
    } cases[] = {
        {"tree of no app", [&] { return errorOf(w.apps.codeTree("nope", std::nullopt, "")); }, 404, "not_found"},
        {"tree without repository", [&] { return errorOf(w.apps.codeTree("a-4", std::nullopt, "")); }, 404, "repo_not_provisioned"},
        {"tree of a missing folder", [&] { return errorOf(w.apps.codeTree("a-3", std::nullopt, "docs")); }, 404, "not_found"},
        // A file is no folder.
        {"tree of a file", [&] { return errorOf(w.apps.codeTree("a-3", std::nullopt, "README.md")); }, 404, "not_found"},
        {"blob without repository", [&] { return errorOf(w.apps.codeBlob("zephyr-notes", std::nullopt, "/")); }, 404, "repo_not_provisioned"},
        {"blob of the top", [&] { return errorOf(w.apps.codeBlob("a-3", std::nullopt, "/")); }, 400, "path_required"},
        {"blob of a folder", [&] { return errorOf(w.apps.codeBlob("a-3", std::nullopt, "src")); }, 404, "not_found"},
        {"blob on a branch without the file", [&] { return errorOf(w.apps.codeBlob("a-3", QString("main"), "new.txt")); }, 404, "not_found"},
        {"summary of no app", [&] { return errorOf(w.apps.codeSummary("")); }, 404, "not_found"},
        {"summary without repository", [&] { return errorOf(w.apps.codeSummary("a-4")); }, 404, "repo_not_provisioned"},
        {"pull requests of no app", [&] { return errorOf(w.apps.prs("nope", std::nullopt)); }, 404, "not_found"},
        {"branch without repository", [&] { return errorOf(w.apps.createBranch("a-4", "  ", std::nullopt)); }, 404, "repo_not_provisioned"},
        {"branch of blanks", [&] { return errorOf(w.apps.createBranch("a-3", " \t ", std::nullopt)); }, 400, "name_required"},
        {"commit without repository", [&] { return errorOf(w.apps.commit("a-4", "", "m", {})); }, 404, "repo_not_provisioned"},
        {"commit without branch", [&] { return errorOf(w.apps.commit("a-3", "", "m", {})); }, 400, "branch_required"},
        {"commit without files", [&] { return errorOf(w.apps.commit("a-3", " ", "m", {})); }, 400, "files_required"},
    };
    auto before = w.code();
    for (const auto &c : cases) {
        const VornError error = c.call();
        EXPECT_EQ(error.status(), c.status) << c.name;
        EXPECT_EQ(error.text(), c.code) << c.name;
        // Each read mints one id itself; a refusal mints none.
        auto now = w.code();
        std::get<5>(before) += 1;
        EXPECT_EQ(now, before) << c.name;
        before = now;
    }
    // Without a repository the pull request list still answers.
    EXPECT_TRUE(run(w.apps.prs("a-4", AppPRState::all)).isEmpty());

    w.store->clear();
    const std::function<VornError()> signedOut[] = {
        [&] { return errorOf(w.apps.codeTree("a-3", std::nullopt, "")); },
        [&] { return errorOf(w.apps.codeBlob("a-3", std::nullopt, "README.md")); },
        [&] { return errorOf(w.apps.codeSummary("a-3")); },
        [&] { return errorOf(w.apps.prs("a-3", std::nullopt)); },
        [&] { return errorOf(w.apps.createBranch("a-3", "dev", std::nullopt)); },
        [&] { return errorOf(w.apps.commit("a-3", "dev", "m", {{"a", "b"}})); },
    };
    for (const auto &call : signedOut)
        EXPECT_EQ(call().kind(), VornError::Kind::unauthorized);
}

TEST(MemoryAppsCode, FoldersListSubfoldersFirstThenFiles)
{
    CodeWorld w;
    w.setFiles("a-2", {{"a/b/c.txt", "c"}, {"a/d.txt", "dé\n"}, {"a/B/e.txt", ""}, {"top.md", "t"}, {"site/x.vorn", ""}});
    const struct {
        QString path;
        QString reported;
        QStringList entries;
    } cases[] = {
        {"", "", {"dir:a=-", "dir:site=-", "file:top.md=1"}},
        {"/", "", {"dir:a=-", "dir:site=-", "file:top.md=1"}},
        // Upper case sorts first: names compare as plain text.
        {"a", "a", {"dir:a/B=-", "dir:a/b=-", "file:a/d.txt=4"}},
        {"//a/", "a", {"dir:a/B=-", "dir:a/b=-", "file:a/d.txt=4"}},
        {"site/", "site", {"file:site/x.vorn=0"}},
        {"/site", "site", {"file:site/x.vorn=0"}},
        {"a/b", "a/b", {"file:a/b/c.txt=1"}},
    };
    for (const auto &c : cases) {
        const CodeTree tree = run(w.apps.codeTree("my-repair-app", std::nullopt, c.path));
        EXPECT_EQ(tree.ref, "main") << c.path.toStdString();
        EXPECT_EQ(tree.path, c.reported) << c.path.toStdString();
        EXPECT_EQ(names(tree), c.entries) << c.path.toStdString();
    }
    // An empty file store lists an empty top folder, but no folder beneath it.
    w.setFiles("a-2", {});
    EXPECT_TRUE(run(w.apps.codeTree("a-2", QString("dev"), "/")).entries.isEmpty());
    EXPECT_EQ(run(w.apps.codeTree("a-2", QString("dev"), "")).ref, "dev");
    EXPECT_EQ(errorOf(w.apps.codeTree("a-2", std::nullopt, "a")).text(), "not_found");
}

TEST(MemoryAppsCode, FilesTellTheirLanguageAndByteSize)
{
    CodeWorld w;
    w.setFiles("a-2", {{"README", "plain"}, {"NOTES.MD", "é"}, {"src/lib.rs", ""}, {"a.json", ""}, {"site/index.vorn", ""},
                       {"App.swift", ""}, {"x.txt", ""}, {"v.1/Makefile", ""}, {".md", ""}});
    const struct {
        QString path;
        QString language;
    } cases[] = {
        {"README", ""}, {"/NOTES.MD", "markdown"}, {"src/lib.rs", "rust"}, {"a.json", "json"}, {"site/index.vorn/", "vorndoc"},
        {"App.swift", "swift"}, {"x.txt", ""}, {"v.1/Makefile", ""}, {".md", "markdown"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(w.apps.codeBlob("a-2", std::nullopt, c.path)).language, c.language) << c.path.toStdString();
    const CodeBlob notes = run(w.apps.codeBlob("a-2", std::nullopt, "NOTES.MD"));
    EXPECT_EQ(notes, (CodeBlob{"NOTES.MD", 2, false, false, "é", "markdown"}));
}

TEST(MemoryAppsCode, SummaryPullRequestsAndBranches)
{
    CodeWorld w;
    // A branch named "main" on an app without branches exists already: its head is the root.
    EXPECT_EQ(run(w.apps.createBranch("a-3", "main", std::nullopt)), (CodeBranch{"main", "mem-root-a-3", false}));
    EXPECT_TRUE(w.state().transact([](MemoryState::Turn &turn) { return turn.fields.appBranches.empty(); }));

    EXPECT_EQ(run(w.apps.createBranch("beach-report", "feature", std::nullopt)), (CodeBranch{"feature", "mem-root-a-3", true}));
    const CodeCommit committed = run(w.apps.commit("beach-report", "feature", "Tide\nmore", {{"tide.txt", "high\n"}}));
    EXPECT_EQ(committed.branch, "feature");
    // Asking again answers the branch's head, now its commit.
    EXPECT_EQ(run(w.apps.createBranch("a-3", "feature", QString("main"))), (CodeBranch{"feature", committed.sha, false}));
    EXPECT_EQ(run(w.apps.createBranch("a-3", "develop", QString("feature"))), (CodeBranch{"develop", committed.sha, true}));
    // The name is kept as it was passed; only the blank test trims it.
    EXPECT_EQ(run(w.apps.createBranch("a-3", " spaced ", std::nullopt)).name, " spaced ");

    EXPECT_EQ(run(w.apps.codeSummary("beach-report")),
              (CodeSummary{"harbex/beach-report", "main", {"main", "develop", "feature", " spaced "}, {"main"}, true}));
    EXPECT_EQ(run(w.apps.codeSummary("a-1")).branches, (QStringList{"main", "develop"}));

    // The branch shows its commit; main does not.
    EXPECT_EQ(run(w.apps.codeBlob("a-3", QString("feature"), "tide.txt")).text, "high\n");
    EXPECT_EQ(run(w.apps.codeBlob("a-3", QString("develop"), "tide.txt")).text, "high\n");
    EXPECT_EQ(errorOf(w.apps.codeTree("a-3", QString("main"), "tide.txt")).text(), "not_found");
    MemoryDeliveryService delivery{w.backend.state(), w.store};
    EXPECT_EQ(run(delivery.commits("a-3", QString("feature"))).commits.first().subject, "Tide");

    // A commit to main writes main's files: no ref and "main" both read them.
    run(w.apps.commit("a-3", "main", "Docs", {{"docs/a.md", "1"}, {"docs/a.md", "2"}}));
    EXPECT_EQ(run(w.apps.codeBlob("a-3", std::nullopt, "docs/a.md")).text, "2");
    EXPECT_EQ(names(run(w.apps.codeTree("a-3", QString("main"), "docs"))), QStringList{"file:docs/a.md=1"});

    const struct {
        std::optional<AppPRState> state;
        QStringList numbers;
    } lists[] = {
        {std::nullopt, {"12"}}, {AppPRState::open, {"12"}}, {AppPRState::merged, {"9"}},
        {AppPRState::closed, {}}, {AppPRState::all, {"12", "9"}},
    };
    for (const auto &c : lists)
        EXPECT_EQ(numbers(run(w.apps.prs("beach-report", c.state))), c.numbers);
    EXPECT_TRUE(run(w.apps.prs("a-1", AppPRState::all)).isEmpty());
}
