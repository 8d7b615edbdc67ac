// The code of an app in the in-memory platform as the apps service shows it: folders, one file,
// the repository's summary, the pull request list, branches and commits. Each operation reads or
// writes the state in one step with the lookups and tests that guard it.
#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include <set>

namespace VornAPIKit {

namespace {

const QString codeMain = QStringLiteral("main");
const QString codeDevelop = QStringLiteral("develop");

// A path as the store keys it: no "/" at either end.
QString storedPath(const QString &path)
{
    // Only the ends are stripped: "//docs/a.md/" becomes "docs/a.md", and slashes inside stay. For
    // "/" the first loop uses up the text, the second stops at `from`, and the result is empty,
    // which stands for the root.
    qsizetype from = 0;
    qsizetype to = path.size();
    while (from < to && path[from] == u'/')
        ++from;
    while (to > from && path[to - 1] == u'/')
        --to;
    return path.mid(from, to - from);
}

// Sizes count bytes, not QString's UTF-16 units: "é" has one unit but counts as 2.
int64_t utf8Size(const QString &text) { return text.toUtf8().size(); }

QString languageOf(const QString &path)
{
    // The dot is sought in the last path part only, so "v1.2/README" has no suffix. Without a
    // slash lastIndexOf gives -1, and mid(0) keeps the whole path.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    static const std::map<QString, QString> languages{
        {QStringLiteral("md"), QStringLiteral("markdown")}, {QStringLiteral("rs"), QStringLiteral("rust")},
        {QStringLiteral("json"), QStringLiteral("json")},   {QStringLiteral("vorn"), QStringLiteral("vorndoc")},
        {QStringLiteral("swift"), QStringLiteral("swift")},
    };
    // Compared in lower case, so "NOTES.MD" is "markdown"; a suffix outside the table gives an
    // empty string, as does a name without a dot.
    const auto found = languages.find(name.mid(dot + 1).toLower());
    return found == languages.end() ? QString() : found->second;
}

} // namespace

// The tree is a flat map from full path to text, so folders have no records of their own: they are
// derived from the paths of the files below them.
QCoro::Task<CodeTree> MemoryAppsService::codeTree(QString id, std::optional<QString> ref, QString path)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const std::map<QString, QString> files = turn.tree(turn.codeApp(id).id, ref);
        const QString folder = storedPath(path);
        // The closing slash keeps folder "docs" from matching "docs-old/a.md". The root's empty
        // prefix matches every file.
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        std::set<QString> folders;
        QList<CodeTreeEntry> entries; // the store's key order is the names' order
        for (const auto &[file, text] : files) {
            if (!file.startsWith(prefix))
                continue;
            const QString rest = file.mid(prefix.size());
            // For folder "docs", the file "docs/a.md" leaves "a.md" and is listed, while
            // "docs/img/b.png" leaves "img/b.png" and adds the folder "img". The set keeps a
            // folder with many files to one entry.
            if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0)
                folders.insert(rest.left(slash));
            else
                entries.append({rest, file, QStringLiteral("file"), utf8Size(text)});
        }
        // A folder exists only through its files, so one with nothing below it is unknown; a
        // file's own path asked for as a folder ends here too. The root is exempt, and an empty
        // tree lists as empty.
        if (!folder.isEmpty() && folders.empty() && entries.isEmpty())
            throw VornError::rejected(404, QStringLiteral("not_found"));
        QList<CodeTreeEntry> listed;
        for (const QString &name : folders)
            listed.append({name, prefix + name, QStringLiteral("dir"), std::nullopt});
        // Folders come before files, each group in name order, and a missing ref is answered as
        // the main branch.
        return CodeTree{ref.value_or(codeMain), folder, listed + entries};
    });
}

QCoro::Task<CodeBlob> MemoryAppsService::codeBlob(QString id, std::optional<QString> ref, QString path)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const std::map<QString, QString> files = turn.tree(turn.codeApp(id).id, ref);
        const QString file = storedPath(path);
        // Comes after the app and tree lookups, so a refusal from those is the one the caller
        // sees.
        if (file.isEmpty())
            throw VornError::rejected(400, QStringLiteral("path_required"));
        const auto found = files.find(file);
        if (found == files.end())
            throw VornError::rejected(404, QStringLiteral("not_found"));
        return CodeBlob{file, utf8Size(found->second), false, false, found->second, languageOf(file)};
    });
}

QCoro::Task<CodeSummary> MemoryAppsService::codeSummary(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const VornApp &app = turn.codeApp(id);
        QStringList branches{codeMain, codeDevelop};
        // The two standard branches lead the list whether or not they are recorded for the app;
        // skipping them here keeps them from showing twice.
        for (const QString &name : MemoryState::entriesOf(turn.fields.appBranches, app.id))
            if (name != codeMain && name != codeDevelop)
                branches.append(name);
        return CodeSummary{QStringLiteral("harbex/") + app.slug, codeMain, branches, {codeMain}, true};
    });
}

QCoro::Task<QList<AppPR>> MemoryAppsService::prs(QString id, std::optional<AppPRState> state)
{
    // row() passes the gate and refuses an unknown app, so neither is repeated here. It accepts a
    // slug as well, which is why the list below is looked up by app.id and not by the argument.
    const VornApp app = row(id);
    const AppPRState wanted = state.value_or(AppPRState::open);
    co_return this->state->transact([&](MemoryState::Turn &turn) {
        QList<AppPR> listed;
        // With no state given only open requests are listed; `all` skips the comparison.
        for (const AppPR &pr : MemoryState::entriesOf(turn.fields.seed.appPRs, app.id))
            if (wanted == AppPRState::all || pr.state == rawValue(wanted))
                listed.append(pr);
        return listed;
    });
}

QCoro::Task<CodeBranch> MemoryAppsService::createBranch(QString id, QString name, std::optional<QString> from)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const QString app = turn.codeApp(id).id;
        // A name made only of blanks is refused like an empty one.
        if (trimmedHorizontal(name).isEmpty())
            throw VornError::rejected(400, QStringLiteral("name_required"));
        // The head is asked for after the branch is added and in the same turn, so no other commit
        // can move it in between.
        const bool created = turn.addBranch(app, name, from);
        return CodeBranch{name, turn.head(app, name), created};
    });
}

QCoro::Task<CodeCommit> MemoryAppsService::commit(QString id, QString branch, QString message, QList<CodeCommitFile> files)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) {
        const QString app = turn.codeApp(id).id;
        // The tests run in a fixed order, app, branch, then files, and the first to fail names the
        // refusal. Nothing has been written by then.
        if (branch.isEmpty())
            throw VornError::rejected(400, QStringLiteral("branch_required"));
        if (files.isEmpty())
            throw VornError::rejected(400, QStringLiteral("files_required"));
        return CodeCommit{turn.commitFiles(app, branch, message, files, {}), branch};
    });
}

} // namespace VornAPIKit
