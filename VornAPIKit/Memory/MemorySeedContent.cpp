/*
 * Fills the conversation, document, task, mail, post, folder and media fields of a seed through
 * fillDemoContent. Small helpers turn literals into records, while mail, posts, folders and media
 * come ready-made from their own seed builders. Threads, histories, comments and runs sit in maps
 * beside the main lists, so each key must repeat the id of the conversation, document or task it
 * belongs to. Tasks are appended where the other lists are assigned, so the fill expects a seed
 * whose task list is still empty and should run once on it.
 */
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedFill.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

// The lived-in part of the demo: two conversations and a mention, two documents (one with a
// version history), the task board with the agent's work on "t-6", and the mail summary and
// social networks offered for connection.

namespace VornAPIKit {

namespace {

// Kept apart from DemoPeople::secondName, which holds the full name; if that person is renamed,
// both need changing.
const QString secondFirstName = QStringLiteral("Theo");

Message message(const QString &id, const QString &userId, const QString &userName, const QString &content,
                const QString &createdAt)
{
    Message row;
    row.id = id;
    row.author = QStringLiteral("user");
    row.userId = userId;
    row.userName = userName;
    row.content = content;
    row.createdAt = createdAt;
    return row;
}

DocDetail doc(const QString &id, const QString &title, const QString &content, const QString &updatedAt,
              const QString &slug, std::optional<QString> folderId, bool important, int priority)
{
    DocDetail row;
    row.id = id;
    row.title = title;
    row.content = content;
    row.updatedAt = updatedAt;
    row.slug = slug;
    row.scope = QStringLiteral("workspace");
    row.folderId = std::move(folderId);
    row.docType = QStringLiteral("doc");
    row.isImportant = important;
    row.createdByKind = QStringLiteral("user");
    row.priority = priority;
    return row;
}

// Plain character pointers let the whole board be a compile-time table; task() makes the strings
// when it copies a line into a record.
struct TaskLine {
    const char *id, *name, *status, *priority, *type;
    enum Assignee { nobody, user, agent } assignee;
    const char *createdAt;
};

VornTask task(const TaskLine &line)
{
    VornTask row;
    row.id = QString::fromLatin1(line.id);
    // The name is free text and is read as UTF-8; the other columns hold plain ASCII words and
    // dates, for which Latin-1 is enough.
    row.name = QString::fromUtf8(line.name);
    row.status = QString::fromLatin1(line.status);
    row.priority = QString::fromLatin1(line.priority);
    row.taskType = QString::fromLatin1(line.type);
    row.createdAt = QString::fromLatin1(line.createdAt);
    // A line marked nobody passes both branches and keeps the assignee fields as VornTask sets
    // them by default.
    if (line.assignee == TaskLine::user) {
        row.assignee = DemoPeople::userId;
        row.assigneeKind = QStringLiteral("member");
        row.assigneeName = DemoPeople::userName;
    } else if (line.assignee == TaskLine::agent) {
        row.assignee = QStringLiteral("vorny");
        row.assigneeKind = QStringLiteral("agent");
        row.assigneeName = QStringLiteral("Vorny");
    }
    return row;
}

void fillConversations(MemorySeed &seed)
{
    using namespace DemoPeople;
    // Used both as the conversation's id and as the key of its thread, which is how the two are
    // matched.
    const QString direct = QStringLiteral("c-theo");
    seed.conversations = {
        {direct, QStringLiteral("dm"), secondName, QStringLiteral("Can you look at pricing v4?"),
         QStringLiteral("Sep 13, 2026 09:10"), std::nullopt},
        {QStringLiteral("c-launch"), QStringLiteral("group"), QStringLiteral("Launch Crew"),
         secondFirstName + QStringLiteral(": Checklist review at 3pm"), QStringLiteral("Sep 13, 2026 08:40"), std::nullopt},
    };
    seed.threads[direct] = {
        message(QStringLiteral("m1"), secondId, secondName, QStringLiteral("Can you look at pricing v4?"),
                QStringLiteral("Sep 13, 2026 09:10")),
        message(QStringLiteral("m2"), userId, userName, QStringLiteral("On it after standup."),
                QStringLiteral("Sep 13, 2026 09:12")),
    };
    // The group's row above shows this same text and time with the sender's first name in front,
    // so edit the two together. The mention below is dated one minute later, at 08:41.
    seed.threads[QStringLiteral("c-launch")] = {message(QStringLiteral("m3"), secondId, secondName,
                                                        QStringLiteral("Checklist review at 3pm"),
                                                        QStringLiteral("Sep 13, 2026 08:40"))};
    seed.notifications = {{QStringLiteral("n-1"), QStringLiteral("mention"), secondFirstName + QStringLiteral(" mentioned you"),
                           QStringLiteral("in Launch Crew"), std::nullopt, false, QStringLiteral("Sep 13, 2026 08:41")}};
}

void fillDocs(MemorySeed &seed)
{
    seed.docs = {
        doc(QStringLiteral("doc-1"), QStringLiteral("Pricing v4"), QStringLiteral("# Pricing v4\n\nThree tiers."),
            QStringLiteral("2026-09-13T08:00:00Z"), QStringLiteral("pricing-v4"), QStringLiteral("f-reports"), true, 3),
        doc(QStringLiteral("doc-2"), QStringLiteral("Launch checklist"), QStringLiteral("# Launch\n\n- [ ] go / no-go"),
            QStringLiteral("2026-09-12T17:30:00Z"), QStringLiteral("launch-checklist"), std::nullopt, false, 0),
    };
    // Runs from oldest to newest, and the last entry repeats the title and update time of "doc-1"
    // as it stands in the document list. "doc-2" has no history entry.
    seed.docHistory[QStringLiteral("doc-1")] = {
        {1, QStringLiteral("Pricing"), QStringLiteral("2026-09-08T09:00:00Z")},
        {2, QStringLiteral("Pricing v3"), QStringLiteral("2026-09-10T12:00:00Z")},
        {3, QStringLiteral("Pricing v4"), QStringLiteral("2026-09-13T08:00:00Z")},
    };
    // Holds the text of the earlier versions 1 and 2. Version 3 is the current one, and its text
    // is the content of the document itself.
    seed.docVersions[QStringLiteral("doc-1")] = {{1, QStringLiteral("# Pricing\n\nOne tier.")},
                                                 {2, QStringLiteral("# Pricing v3\n\nTwo tiers.")}};
}

void fillTasks(MemorySeed &seed)
{
    static constexpr TaskLine board[] = {
        {"t-1", "Ship the Files panel", "build", "high", "feature", TaskLine::user, "2026-09-10 09:00"},
        {"t-2", "Wire Messages live", "plan", "medium", "feature", TaskLine::nobody, "2026-09-10 10:30"},
        {"t-3", "Apps panel over the kit", "build", "high", "feature", TaskLine::user, "2026-09-11 08:15"},
        {"t-4", "Task paging on the board", "verify", "medium", "feature", TaskLine::user, "2026-09-11 14:05"},
        {"t-5", "Rebuild the icon set", "todo", "low", "chore", TaskLine::nobody, "2026-09-12 07:45"},
        {"t-6", "Roll the device agents", "deploy", "high", "chore", TaskLine::agent, "2026-09-12 19:20"},
        {"t-7", "Close the VornDoc viewer round", "done", "medium", "feature", TaskLine::nobody, "2026-09-13 06:00"},
    };
    for (const TaskLine &line : board)
        seed.tasks.append(task(line));
    // Picks rows by position, counted from zero: 3 is "t-4" and 5 is "t-6". Inserting or
    // reordering lines in the board, or starting from a list that already has tasks, would mark
    // the wrong ones.
    seed.tasks[3].blocked = true;
    seed.tasks[5].runStatus = QStringLiteral("running");

    const QString agentTask = QStringLiteral("t-6");
    seed.taskComments[agentTask] = {
        {QStringLiteral("tc-1"), DemoPeople::userId, DemoPeople::userName, QStringLiteral("Roll mini-1 first, then the laptops."),
         QStringLiteral("2026-09-12 17:55")},
        {QStringLiteral("tc-2"), QStringLiteral("vorny"), QStringLiteral("Vorny"), QStringLiteral("Queued. I'll pick this up shortly."),
         QStringLiteral("2026-09-12 18:00")},
    };
    TaskTimeInStatus time;
    time.todoSec = 3600;
    time.researchSec = 1800;
    time.planSec = 2400;
    time.buildSec = 93600;
    time.verifySec = 5400;
    time.deploySec = 7200;
    // Adds up every stage, including design, breakdown and done, which are left at their defaults,
    // so the total still holds if one of them is set later. The six stages set above come to
    // 114000 seconds.
    time.totalSec = time.todoSec + time.researchSec + time.planSec + time.designSec + time.breakdownSec + time.buildSec +
                    time.verifySec + time.deploySec + time.doneSec;
    seed.taskTime[agentTask] = time;
    TaskTokenCost tokens;
    // These figures agree with the two runs below: the finished run used 4000 in and 900 out,
    // which is the 4900 for plan, and the running one 1200 and 300, which is the 1500 for build.
    // Change a run and these together.
    tokens.plan = 4900;
    tokens.build = 1500;
    tokens.tokensIn = 5200;
    tokens.tokensOut = 1200;
    tokens.total = tokens.tokensIn + tokens.tokensOut;
    tokens.estimated = 8000;
    // The estimate is optional and is read without a check, so it has to be set first. The total
    // is 5200 + 1200 = 6400, which gives 6400 - 8000 = -1600; a negative variance means less was
    // used than estimated.
    tokens.variance = tokens.total - *tokens.estimated;
    tokens.costMicroUsd = 41000;
    seed.taskTokens[agentTask] = tokens;

    // Still under way, so it gets no finish time and no summary, unlike the run after it.
    TaskRun running;
    running.id = QStringLiteral("run-2");
    running.mode = QStringLiteral("autonomous");
    running.status = QStringLiteral("running");
    running.fromStage = QStringLiteral("build");
    running.toStage = QStringLiteral("deploy");
    running.startedAt = QStringLiteral("2026-09-12T19:20:00Z");
    running.tokensIn = 1200;
    running.tokensOut = 300;
    TaskRun done;
    done.id = QStringLiteral("run-1");
    done.mode = QStringLiteral("autonomous");
    done.status = QStringLiteral("done");
    done.fromStage = QStringLiteral("plan");
    done.toStage = QStringLiteral("build");
    done.startedAt = QStringLiteral("2026-09-12T18:00:00Z");
    done.finishedAt = QStringLiteral("2026-09-12T18:40:00Z");
    done.tokensIn = 4000;
    done.tokensOut = 900;
    done.summary = QStringLiteral("Planned the roll.");
    // Newest first, as the field requires, so the running "run-2" comes before "run-1".
    seed.taskRuns[agentTask] = {running, done};
}

// Each table comes from a separate call, so the builders must agree on ids among themselves;
// attachment bytes, for instance, are found by message id and attachment id.
void fillMailAndPosts(MemorySeed &seed)
{
    seed.emailAccounts = MemoryEmailSeed::accounts();
    seed.emailThreads = MemoryEmailSeed::threads();
    seed.emailMessages = MemoryEmailSeed::messages();
    seed.emailAttachmentBytes = MemoryEmailSeed::attachmentBytes();
    seed.emailSummary = MemoryEmailSeed::summary();
    seed.posts = MemoryPostsSeed::posts();
    seed.postMedia = MemoryPostsSeed::media();
    seed.postAttempts = MemoryPostsSeed::attempts();
    seed.socialAccounts = MemoryPostsSeed::accounts();
    seed.connectableProviders = MemoryPostsSeed::connectable();
}

} // namespace

// The steps fill separate fields and do not read each other's results, so they can be reordered.
// Lists assigned here replace whatever the seed held before.
void fillDemoContent(MemorySeed &seed)
{
    fillConversations(seed);
    fillDocs(seed);
    fillTasks(seed);
    fillMailAndPosts(seed);
    seed.folders = MemoryFoldersSeed::folders();
    seed.presentations = MemoryFoldersSeed::presentations();
    seed.libraryImages = MemoryMediaSeed::images();
}

} // namespace VornAPIKit
