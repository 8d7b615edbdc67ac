// The in-memory mailboxes and outgoing mail on the demo mailbox.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryEmailService.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EmailRecords.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;
namespace ES = VornAPIKit::MemoryEmailSeed;

namespace {

// Thread 1 to 6 of the demo mailbox.
const QString question = ES::customerQuestion, store = ES::storeStatus, invoice = ES::hostingInvoice,
              update = ES::partnerUpdate, reply = ES::sentReply, consent = ES::consentNotice;

VornError mailRefusal(int status, const QString &code) { return VornError::rejected(status, code); }

// A signed-in mailbox whose service, state and credentials can each be reached by a test.
// credentials and state are declared before service because it is built from them. The service
// looks at the credentials again on later calls, so clearing them signs out a Mail that is already
// in use.
struct Mail {
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state;
    MemoryEmailService service;

    // A test that needs other data edits its own seed first and passes it in; later edits to that
    // local seed do not reach the state.
    explicit Mail(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{}))
        : state(MemoryState::create(std::move(seed))), service(state, credentials)
    {
        credentials->save({"a", "r", 1});
    }

    QStringList ids(VornEmailFolder folder)
    {
        QStringList ids;
        // 50 is the largest page the service gives, and the six demo threads fit in it, so the
        // answer is the complete folder in its order.
        for (const VornEmailThread &thread : run(service.threads(folder, std::nullopt, std::nullopt, 50, 0)).threads)
            ids << thread.id;
        return ids;
    }
    VornEmailThread storedThread(const QString &id)
    {
        // This reads the state itself, past the service's sign-in check and folder rules. An
        // unknown id gives a blank thread, and both returns have the same type, as the lambda's
        // deduced return type requires.
        return state->transact([&](MemoryState::Turn &turn) {
            for (const VornEmailThread &t : turn.fields.seed.emailThreads)
                if (t.id == id)
                    return t;
            return VornEmailThread{};
        });
    }
    // Every e-mail field of the state, to show what a refusal left alone.
    MemorySeed mailOf()
    {
        return state->transact([](MemoryState::Turn &turn) {
            // Fields that are not copied keep their defaults on both sides of a comparison, so
            // only mail counts. A new e-mail field in the seed has to be added here, or the
            // refusal tests will not notice changes to it.
            MemorySeed mail;
            const MemorySeed &seed = turn.fields.seed;
            mail.emailAccounts = seed.emailAccounts;
            mail.emailThreads = seed.emailThreads;
            mail.emailMessages = seed.emailMessages;
            mail.emailAttachmentBytes = seed.emailAttachmentBytes;
            mail.emailSummary = seed.emailSummary;
            mail.emailSavedFiles = seed.emailSavedFiles;
            mail.emailOutbound = seed.emailOutbound;
            return mail;
        });
    }
    void setStatus(const QString &id, const QString &status)
    {
        // Only the status is written; version and updatedAt stay. A test can therefore put a row
        // into any status and still know which version is current. An unknown id changes nothing.
        state->transact([&](MemoryState::Turn &turn) {
            for (VornEmailOutbound &row : turn.fields.seed.emailOutbound)
                if (row.id == id)
                    row.status = status;
        });
    }
    void addFile(const QString &id, const QString &publicPath, std::optional<QString> name, int64_t size,
                 const QString &type = QStringLiteral("application/pdf"))
    {
        StoredFile file;
        file.id = id;
        file.publicPath = publicPath;
        file.originalFilename = std::move(name);
        file.sizeBytes = size;
        file.contentType = type;
        // Files live beside the seed in the state, not in it, so mailOf does not show them.
        state->transact([&](MemoryState::Turn &turn) { turn.fields.files.append(file); });
    }
};

} // namespace

TEST(MemoryEmailService, TheDemoMailboxFillsEachFolderNewestFirst)
{
    Mail mail;
    // The lists are compared in order, so each row checks both which threads belong to the folder
    // and how they are sorted. Note that archive and sent threads are missing from inbox but
    // present in all.
    const struct {
        VornEmailFolder folder;
        QStringList ids;
    } folders[] = {
        {VornEmailFolder::inbox, {question, store, invoice, update}},
        {VornEmailFolder::unread, {question, store}},
        {VornEmailFolder::priority, {question}},
        {VornEmailFolder::archive, {consent}},
        {VornEmailFolder::sent, {reply}},
        // The owner's reply sorts by its own time, though the partner's receipt came after it.
        {VornEmailFolder::all, {question, store, reply, invoice, update, consent}},
    };
    for (const auto &f : folders) {
        SCOPED_TRACE(rawValue(f.folder).toStdString());
        EXPECT_EQ(mail.ids(f.folder), f.ids);
    }
    const VornEmailAccounts accounts = run(mail.service.accounts());
    EXPECT_EQ(accounts.accounts, ES::accounts());
    EXPECT_EQ(accounts.connectPath, "/settings/plugins/gmail/connect");
    EXPECT_FALSE(accounts.sendEnabled);
    EXPECT_TRUE(run(mail.service.outboundList()).isEmpty());
}

TEST(MemoryEmailService, PagesFilterByAccountAndQueryAndClampTheWindow)
{
    Mail mail;
    // The folder all holds six threads. Limit 3 from offset 3 reaches the sixth, since 3 + 3 = 6,
    // so hasMore is false. An offset of 6 gives an empty page, not an error, and so does an
    // account that is not connected. Queries are trimmed before matching, and a blank one filters
    // nothing.
    const struct {
        const char *label;
        VornEmailFolder folder;
        std::optional<QString> account;
        std::optional<QString> query;
        int limit, offset;
        QStringList ids;
        bool hasMore;
    } pages[] = {
        {"limit 0 is 1", VornEmailFolder::all, std::nullopt, std::nullopt, 0, 0, {question}, true},
        {"limit 100 is 50", VornEmailFolder::all, std::nullopt, std::nullopt, 100, 0, mail.ids(VornEmailFolder::all), false},
        {"a negative offset is 0", VornEmailFolder::all, std::nullopt, std::nullopt, 2, -4, {question, store}, true},
        {"the last three", VornEmailFolder::all, std::nullopt, std::nullopt, 3, 3, {invoice, update, consent}, false},
        {"past the end", VornEmailFolder::all, std::nullopt, std::nullopt, 5, 6, {}, false},
        {"sender's address in any case", VornEmailFolder::all, std::nullopt, QString(" TIDEWATER-hosting.EXAMPLE \n"), 10, 0, {invoice}, false},
        {"blank query", VornEmailFolder::inbox, std::nullopt, QString(" \n\t"), 10, 0, {question, store, invoice, update}, false},
        {"subject", VornEmailFolder::all, std::nullopt, QString("addendum"), 10, 0, {reply}, false},
        {"bodies are not searched", VornEmailFolder::all, std::nullopt, QString("4242"), 10, 0, {}, false},
        {"the account", VornEmailFolder::sent, ES::account, std::nullopt, 10, 0, {reply}, false},
        {"another account", VornEmailFolder::all, QString("gm-other"), std::nullopt, 10, 0, {}, false},
        {"an empty account is none", VornEmailFolder::priority, QString(""), std::nullopt, 10, 0, {question}, false},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.label);
        const VornEmailThreadPage page = run(mail.service.threads(p.folder, p.account, p.query, p.limit, p.offset));
        QStringList ids;
        for (const VornEmailThread &thread : page.threads)
            ids << thread.id;
        EXPECT_EQ(ids, p.ids);
        EXPECT_EQ(page.hasMore, p.hasMore);
        EXPECT_EQ(page.folder, rawValue(p.folder));
        // The page repeats the account it was filtered by, and an empty one comes back as no
        // account at all.
        EXPECT_EQ(page.account, p.account && !p.account->isEmpty() ? p.account : std::nullopt);
    }
}

TEST(MemoryEmailService, TriageEditsLabelsAndMovesThreadsBetweenFolders)
{
    // An empty last column means that the all folder is not compared in that row. Archive only
    // drops INBOX, so the thread should still be found elsewhere; trash and spam drop INBOX, add
    // their own label and also take the thread out of all. The unread flag survives each of these
    // moves.
    const struct {
        VornEmailTriage action;
        QString thread;
        QStringList labels;
        bool unread;
        QStringList inbox;
        QStringList all;
    } cases[] = {
        {VornEmailTriage::read, question, {"INBOX", "IMPORTANT"}, false, {question, store, invoice, update}, {}},
        {VornEmailTriage::unread, invoice, {"INBOX", "UNREAD"}, true, {question, store, invoice, update}, {}},
        {VornEmailTriage::archive, store, {"UNREAD"}, true, {question, invoice, update}, {}},
        {VornEmailTriage::trash, store, {"UNREAD", "TRASH"}, true, {question, invoice, update}, {question, reply, invoice, update, consent}},
        {VornEmailTriage::spam, update, {"STARRED", "SPAM"}, false, {question, store, invoice}, {question, store, reply, invoice, consent}},
        {VornEmailTriage::star, question, {"INBOX", "UNREAD", "IMPORTANT", "STARRED"}, true, {question, store, invoice, update}, {}},
        {VornEmailTriage::unstar, update, {"INBOX"}, false, {question, store, invoice, update}, {}},
        // A thread without labels gains none by being read.
        {VornEmailTriage::read, consent, {}, false, {question, store, invoice, update}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((rawValue(c.action) + " " + c.thread).toStdString());
        // Every row starts from an untouched mailbox, so the expected lists never depend on the
        // rows above.
        Mail mail;
        // The thread is read before triage, since the comparison below needs its old flag and
        // labels.
        const VornEmailThread before = mail.storedThread(c.thread);
        const VornEmailThread after = run(mail.service.triage(c.thread, c.action));
        EXPECT_EQ(after.labels, c.labels);
        EXPECT_EQ(after.isUnread, c.unread);
        // Putting the old flag and labels back into the new thread has to give the old thread
        // again, which covers its other fields without naming them.
        EXPECT_EQ(after.with(before.isUnread, before.labels), before); // nothing else moved
        EXPECT_EQ(mail.storedThread(c.thread), after);
        EXPECT_EQ(mail.ids(VornEmailFolder::inbox), c.inbox);
        if (!c.all.isEmpty()) {
            EXPECT_EQ(mail.ids(VornEmailFolder::all), c.all);
        }
        // Read and unread pass the flag on to the messages. For the other actions the messages are
        // not compared, because thread and message flags may differ: in the demo data the store
        // thread is unread while its first message is not.
        const bool flagsMessages = c.action == VornEmailTriage::read || c.action == VornEmailTriage::unread;
        for (const VornEmailMessage &m : run(mail.service.thread(c.thread)).messages) {
            if (flagsMessages) {
                EXPECT_EQ(m.isUnread, c.unread) << m.id.toStdString();
            }
        }
    }
}

TEST(MemoryEmailService, UnreadAddsNoSecondLabelAndFlagsEveryMessage)
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // The third seeded thread is the invoice. Its labels are in lower case, and it has the unread
    // label although its flag is not set, so the two start out of step.
    seed.emailThreads[2].labels = {"inbox", "unread"};
    Mail mail(seed);
    // Reading a thread is not reading it: only triage changes the flag.
    EXPECT_FALSE(run(mail.service.thread(invoice)).thread.isUnread);
    const VornEmailThread thread = run(mail.service.triage(invoice, VornEmailTriage::unread));
    // The label is matched whatever its case: the lower-case "unread" counts, and no "UNREAD" is
    // added beside it. The flag is still set.
    EXPECT_EQ(thread.labels, (QStringList{"inbox", "unread"}));
    EXPECT_TRUE(thread.isUnread);
    EXPECT_EQ(mail.ids(VornEmailFolder::unread), (QStringList{question, store, invoice}));
    const VornEmailThreadDetail detail = run(mail.service.thread(invoice));
    EXPECT_TRUE(detail.messages.front().isUnread);
    EXPECT_EQ(detail.thread, thread);
    EXPECT_TRUE(run(mail.service.thread(store)).thread.isUnread);
    // Fetching a thread does not bring the two flags into line: the thread says unread, its first
    // message does not, and both are given as stored.
    EXPECT_FALSE(run(mail.service.thread(store)).messages.front().isUnread);
}

TEST(MemoryEmailService, TheInvoiceIsFetchedAndSavedOnce)
{
    Mail mail;
    const QByteArray bytes = run(mail.service.attachment(ES::invoiceMessage, ES::invoiceAttachment));
    EXPECT_EQ(bytes.size(), 48);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4"));
    // The attachment exists, but under another message. It is found only through the message it
    // belongs to.
    EXPECT_EQ(errorOf(mail.service.attachment("msg-customer-1", ES::invoiceAttachment)), mailRefusal(404, "not_found"));

    // The last argument names a folder. Blank text counts as none, so this answer carries no note.
    const VornEmailSavedFile first = run(mail.service.saveToWorkspace(invoice, ES::invoiceMessage, ES::invoiceAttachment, QString(" \t")));
    EXPECT_EQ(first.id, "mem-files-1");
    EXPECT_EQ(first.href, "/files/mem-files-1/file");
    EXPECT_EQ(first.library, "files");
    EXPECT_EQ(first.mimeType, "application/pdf");
    EXPECT_EQ(first.size, 48);
    EXPECT_FALSE(first.note);
    const VornEmailSavedFile again = run(mail.service.saveToWorkspace(invoice, ES::invoiceMessage, ES::invoiceAttachment, QString("Bills")));
    // Saving the same attachment again returns the file that is already there, under the same id,
    // even though a folder is named this time.
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.href, first.href);
    EXPECT_EQ(again.note, "the file library has no folders yet; the file is in Uploads");
    EXPECT_EQ(mail.mailOf().emailSavedFiles.size(), 1u);
    // The remark about folders is made for that one answer. The stored entry keeps the form it had
    // after the first save.
    EXPECT_FALSE(mail.mailOf().emailSavedFiles.begin()->second.note);

    // Each row breaks one link of the chain: an unknown thread, a message that belongs to another
    // thread, and an unknown attachment. All three give the same error.
    const std::tuple<QString, QString, QString> missing[] = {{"th-none", ES::invoiceMessage, ES::invoiceAttachment},
                                                             {question, ES::invoiceMessage, ES::invoiceAttachment},
                                                             {invoice, ES::invoiceMessage, "att-none"}};
    for (const auto &[thread, message, attachment] : missing)
        EXPECT_EQ(errorOf(mail.service.saveToWorkspace(thread, message, attachment)), mailRefusal(404, "not_found"));
}

TEST(MemoryEmailService, AnImageIsSavedIntoTheImageLibrary)
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // Messages are kept under their thread's id. The reference leads into the local seed, so the
    // attachment has to be added before Mail copies that seed.
    VornEmailMessage &pdf = seed.emailMessages[invoice].front();
    pdf.attachments.append({"att-photo", "scan.png", "image/png", std::nullopt, "/x"});
    Mail mail(seed);
    // Saving the invoice first uses up number 1. The image then becomes mem-images-2, which shows
    // that both libraries draw from one counter.
    run(mail.service.saveToWorkspace(invoice, ES::invoiceMessage, ES::invoiceAttachment));
    const VornEmailSavedFile image = run(mail.service.saveToWorkspace(invoice, ES::invoiceMessage, "att-photo"));
    EXPECT_EQ(image.id, "mem-images-2");
    EXPECT_EQ(image.href, "/images/mem-images-2/file");
    EXPECT_EQ(image.library, "images");
    // The attachment was added without a size, and the saved file reports none instead of 0.
    EXPECT_FALSE(image.size);
}

TEST(MemoryEmailService, TheSummarySwitchKeepsTheRestOfItsPrefs)
{
    Mail mail;
    const VornEmailSummaryPrefs off = run(mail.service.setSummary(false));
    // The expected value is the seeded one with only the switch changed, so any other setting that
    // moved would show up here.
    EXPECT_EQ(off, ES::summary().with(false));
    // Reading the settings again shows that the change was stored, not just returned.
    EXPECT_EQ(run(mail.service.summaryPrefs()), off);
}

TEST(MemoryEmailService, DisconnectingTheOnlyAccountEmptiesEveryFolder)
{
    Mail mail;
    run(mail.service.disconnect(ES::account));
    for (VornEmailFolder folder : allEmailFolders)
        EXPECT_TRUE(mail.ids(folder).isEmpty()) << rawValue(folder).toStdString();
    EXPECT_TRUE(run(mail.service.accounts()).accounts.isEmpty());
    // The account is gone after the first call, so disconnecting is not repeatable without an
    // error.
    EXPECT_EQ(errorOf(mail.service.disconnect(ES::account)), mailRefusal(404, "not_found"));
    // What the account's mail held stays in the state, out of reach of its threads.
    EXPECT_EQ(mail.mailOf().emailMessages, ES::messages());
    EXPECT_EQ(errorOf(mail.service.thread(question)), mailRefusal(404, "not_found"));
}

TEST(MemoryEmailService, NothingIsAnsweredOrChangedWithoutASignIn)
{
    Mail mail;
    // The row is made while still signed in. The outgoing calls below then name a row that exists,
    // so their error cannot come from a missing one.
    const QString row = run(mail.service.createOutbound(std::nullopt, "to@x", "", "S", "B")).id;
    mail.credentials->clear();
    const MemorySeed before = mail.mailOf();
    // The calls go through the EmailService interface. A method added there needs a line here too,
    // or its sign-in check goes untested.
    const std::function<VornError(EmailService &)> calls[] = {
        [](EmailService &s) { return errorOf(s.accounts()); },
        [](EmailService &s) { return errorOf(s.disconnect(ES::account)); },
        [](EmailService &s) { return errorOf(s.threads(VornEmailFolder::inbox, std::nullopt, std::nullopt, 10, 0)); },
        [](EmailService &s) { return errorOf(s.thread(question)); },
        [](EmailService &s) { return errorOf(s.triage(question, VornEmailTriage::read)); },
        [](EmailService &s) { return errorOf(s.attachment(ES::invoiceMessage, ES::invoiceAttachment)); },
        [](EmailService &s) { return errorOf(s.summaryPrefs()); },
        [](EmailService &s) { return errorOf(s.setSummary(false)); },
        [](EmailService &s) { return errorOf(s.saveToWorkspace(invoice, ES::invoiceMessage, ES::invoiceAttachment)); },
        [](EmailService &s) { return errorOf(s.outboundList()); },
        [&](EmailService &s) { return errorOf(s.outbound(row)); },
        [](EmailService &s) { return errorOf(s.createOutbound(std::nullopt, "a", "", "", "")); },
        [&](EmailService &s) { return errorOf(s.updateOutbound(row, 1, {QString("b"), {}, {}, {}, {}})); },
        [&](EmailService &s) { return errorOf(s.saveOutboundDraft(row, 1)); },
        [&](EmailService &s) { return errorOf(s.releaseOutbound(row, 1)); },
        [&](EmailService &s) { return errorOf(s.discardOutbound(row, 1)); },
        [&](EmailService &s) { return errorOf(s.attachOutbound(row, 1, "f")); },
        [&](EmailService &s) { return errorOf(s.detachOutbound(row, "att")); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(call(mail.service), VornError::unauthorized());
    // One comparison after all the calls is enough to show that none of them wrote anything.
    EXPECT_EQ(mail.mailOf(), before);
}

// --- Outgoing mail ---

TEST(MemoryEmailOutbound, CreateTakesAConnectedAccountAndTrimsTheFields)
{
    Mail mail;
    // A default-constructed QLocale is a copy of the current default. It is kept because
    // setDefault acts on the whole process and would reach the tests that run later.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); // times never follow the locale
    // The account is only white space, which counts as not given, so the row gets the connected
    // account.
    const VornEmailOutbound row = run(mail.service.createOutbound(QString(" \n "), " juno@example.org ", " ", "  Hello ", " Body \n"));
    QLocale::setDefault(previous);
    // The id is "out-" followed by a lower-case UUID. The patterns accept ASCII digits only, so a
    // time written with the locale's own digits would fail the next check.
    EXPECT_TRUE(QRegularExpression("^out-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(row.id).hasMatch()) << row.id.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)").match(row.createdAt).hasMatch()) << row.createdAt.toStdString();
    EXPECT_EQ(row.updatedAt, row.createdAt);
    EXPECT_EQ(row.status, "draft");
    EXPECT_EQ(row.version, 1);
    EXPECT_EQ(row.accountId, ES::account);
    EXPECT_EQ(row.to, "juno@example.org");
    EXPECT_EQ(row.cc, "");
    EXPECT_EQ(row.subject, "Hello");
    EXPECT_EQ(row.body, "Body");
    EXPECT_EQ(row.createdBy, "me");
    // The four optional fields are joined with ||, so a single one that is set fails the line.
    EXPECT_FALSE(row.threadId || row.error || row.remoteMessageId || row.gmailDraftId);
    EXPECT_EQ(row.attachmentsBytes, 0);
    // The limit is 25 MiB: 25 * 1024 * 1024 = 26214400 bytes.
    EXPECT_EQ(row.attachmentsMaxBytes, 26214400);

    const VornEmailOutbound second = run(mail.service.createOutbound(ES::account, "a", "", "", ""));
    const QList<VornEmailOutbound> list = run(mail.service.outboundList());
    ASSERT_EQ(list.size(), 2);
    // The list is newest first, and this has to hold even when both rows were created within the
    // same millisecond.
    EXPECT_EQ(list[0].id, second.id);
    EXPECT_EQ(run(mail.service.outbound(row.id)), row);
    EXPECT_EQ(errorOf(mail.service.outbound("out-none")), mailRefusal(404, "not_found"));

    // An account that is named but not connected is refused; the service does not fall back on the
    // connected one as it does for a blank.
    EXPECT_EQ(errorOf(mail.service.createOutbound(QString("GM-7F3A21"), "a", "", "", "")), mailRefusal(400, "unknown_account"));
    run(mail.service.disconnect(ES::account));
    // With no account left there is nothing to fall back on, so leaving the account out now gives
    // the same error.
    EXPECT_EQ(errorOf(mail.service.createOutbound(std::nullopt, "a", "", "", "")), mailRefusal(400, "unknown_account"));
}

TEST(MemoryEmailOutbound, UpdateTrimsAddressesButKeepsTheBodyAsWritten)
{
    Mail mail;
    const VornEmailOutbound row = run(mail.service.createOutbound(std::nullopt, "a@x", "c@x", "S", "B"));
    // The fields are recipient, copy, subject, body and account. Missing and empty differ: the
    // empty copy field clears the old address, while the missing subject stays "S". A blank
    // account leaves the row where it was.
    const VornEmailOutbound changed = run(mail.service.updateOutbound(
        row.id, 1, {QString(" b@x "), QString(""), std::nullopt, QString("  new body \n"), QString(" ")}));
    EXPECT_EQ(changed.version, 2);
    EXPECT_EQ(changed.to, "b@x");
    EXPECT_EQ(changed.cc, "");
    EXPECT_EQ(changed.subject, "S");
    EXPECT_EQ(changed.body, "  new body \n");
    EXPECT_EQ(changed.accountId, ES::account);
    // The row moved on to version 2 with the change above, so a caller still naming 1 is refused
    // and has to read the row again.
    EXPECT_EQ(errorOf(mail.service.updateOutbound(row.id, 1, {QString("c@x"), {}, {}, {}, {}})), mailRefusal(409, "version_conflict"));
    // The version is right here, so it is the account that is refused. The row read below still
    // equals the earlier result: neither refusal raised the version.
    EXPECT_EQ(errorOf(mail.service.updateOutbound(row.id, 2, {{}, {}, {}, {}, QString("gm-other")})), mailRefusal(400, "unknown_account"));
    EXPECT_EQ(run(mail.service.outbound(row.id)), changed);
}

TEST(MemoryEmailOutbound, EveryStatusMeetsEveryChangeAsItsTableSays)
{
    // Inside this test, update is the operation and hides the thread constant of the same name.
    enum Op { update, saveDraft, release, discard, attach, detach };
    const std::pair<Op, const char *> ops[] = {{update, "update"}, {saveDraft, "save draft"}, {release, "release"},
                                               {discard, "discard"}, {attach, "attach"}, {detach, "detach"}};
    // Seven statuses, six operations and two versions make 84 combinations; leaving out the stale
    // detach for each status brings them to 77.
    const struct {
        QString status;
        bool editable;
    } statuses[] = {{"draft", true}, {"pending_approval", true}, {"failed", true}, {"approved", false},
                    {"sent", false}, {"denied", false}, {"queued", false}};
    for (const auto &s : statuses)
        for (const auto &[op, name] : ops)
            for (const bool stale : {true, false}) {
                if (op == detach && stale)
                    continue; // detach names no version
                SCOPED_TRACE((s.status + " " + name + (stale ? " stale" : "")).toStdString());
                Mail mail;
                mail.addFile("f-1", "/files/f-1/file", QString("one.pdf"), 10);
                QString id = run(mail.service.createOutbound(std::nullopt, "juno@example.org", "", "S", "B")).id;
                // Attaching raises the version from 1 to 2 and gives detach something to remove.
                // From here on 2 is the current version and 1 a stale one.
                const QString attached = run(mail.service.attachOutbound(id, 1, "f-1")).attachments.front().id;
                // The status is set after the attachment, because attaching to a row in a frozen
                // status would be refused.
                mail.setStatus(id, s.status);
                const int version = stale ? 1 : 2;
                // op comes from a structured binding, so it is copied into the lambda by name;
                // capturing such a name directly is not allowed before C++20. Nothing is called
                // until perform() runs, which lets the snapshot be taken first.
                const auto perform = [&, op = op]() -> QCoro::Task<VornEmailOutbound> {
                    switch (op) {
                    case update: return mail.service.updateOutbound(id, version, {{}, {}, QString("T"), {}, {}});
                    case saveDraft: return mail.service.saveOutboundDraft(id, version);
                    case release: return mail.service.releaseOutbound(id, version);
                    case discard: return mail.service.discardOutbound(id, version);
                    case attach: return mail.service.attachOutbound(id, version, "f-1");
                    case detach: return mail.service.detachOutbound(id, attached);
                    }
                    // Each operation returns inside the switch. This line only gives the lambda a
                    // result after it.
                    return mail.service.outbound(id);
                };
                const MemorySeed before = mail.mailOf();
                if (stale || !s.editable) {
                    // A stale copy is told so before the row's status is looked at; either way nothing moves.
                    EXPECT_EQ(errorOf(perform()), mailRefusal(409, stale ? "version_conflict" : "frozen"));
                    EXPECT_EQ(mail.mailOf(), before);
                    continue;
                }
                const VornEmailOutbound row = run(perform());
                // A successful operation raises the version by exactly one, from 2 to 3, whichever
                // operation it is.
                EXPECT_EQ(row.version, 3);
                // Only release and discard change the status. Editing a failed row or one waiting
                // for approval leaves it in that status and does not turn it back into a draft.
                const QString expected = op == release ? QString("sent") : op == discard ? QString("denied") : s.status;
                EXPECT_EQ(row.status, expected);
                // The times are texts of one fixed width, so comparing them as text compares them
                // in time. They may be equal when both fall in the same millisecond.
                EXPECT_GE(row.updatedAt, row.createdAt);
                EXPECT_EQ(run(mail.service.outbound(id)), row);
                // The setup left one attachment. Attaching the same file again adds a second entry
                // and does not replace the first, and detaching leaves none.
                EXPECT_EQ(row.attachments.size(), op == attach ? 2 : op == detach ? 0 : 1);
                EXPECT_EQ(row.attachmentsBytes, 10 * row.attachments.size());
            }
}

TEST(MemoryEmailOutbound, ReleaseSendsOnlyWithARecipient)
{
    Mail mail;
    const VornEmailOutbound row = run(mail.service.createOutbound(std::nullopt, " ", "", "S", "B"));
    // Without a recipient the release is not an error to the caller: the row comes back as failed,
    // with the reason in it and its version raised to 2.
    const VornEmailOutbound failed = run(mail.service.releaseOutbound(row.id, 1));
    EXPECT_EQ(failed.status, "failed");
    EXPECT_EQ(failed.error, "The message has no recipient.");
    EXPECT_EQ(failed.version, 2);
    EXPECT_FALSE(failed.remoteMessageId);
    const VornEmailOutbound drafted = run(mail.service.saveOutboundDraft(row.id, 2));
    // The draft id is built from the last eight characters of the row id, so saving again gives
    // the same draft.
    EXPECT_EQ(drafted.gmailDraftId, "draft-" + row.id.right(8));
    EXPECT_EQ(run(mail.service.saveOutboundDraft(row.id, 3)).gmailDraftId, drafted.gmailDraftId);
    run(mail.service.updateOutbound(row.id, 4, {QString("juno@example.org"), {}, {}, {}, {}}));
    // Each step raised the version: the failed release gave 2, the two saved drafts 3 and 4, and
    // the new recipient 5, which is what this call has to name. The failed status does not stand
    // in the way of a second try.
    const VornEmailOutbound sent = run(mail.service.releaseOutbound(row.id, 5));
    EXPECT_EQ(sent.status, "sent");
    // The reason left by the failed attempt is cleared once the message is sent.
    EXPECT_FALSE(sent.error);
    EXPECT_EQ(sent.remoteMessageId, "msg-" + row.id.right(8));
    EXPECT_EQ(sent.gmailDraftId, drafted.gmailDraftId);
    EXPECT_EQ(sent.version, 6);
    EXPECT_EQ(errorOf(mail.service.releaseOutbound(row.id, 6)), mailRefusal(409, "frozen"));
    // The row is both sent and newer than the named version. The version is looked at first, so
    // the caller hears of the conflict and not of the frozen row.
    EXPECT_EQ(errorOf(mail.service.releaseOutbound(row.id, 5)), mailRefusal(409, "version_conflict"));
    // No such attachment exists, yet the answer is frozen and not 404: the status is checked
    // before the attachment is looked for.
    EXPECT_EQ(errorOf(mail.service.detachOutbound(row.id, "att-x")), mailRefusal(409, "frozen"));
}

TEST(MemoryEmailOutbound, AttachmentsFillUpToTheirLimitExactly)
{
    Mail mail;
    // This file is one byte short of the limit, so the one-byte file below fills it exactly.
    mail.addFile("f-big", "/files/f-big/big.bin", std::nullopt, 26214400 - 1, "application/zip");
    mail.addFile("f-one", "/files/f-one/", QString("one.txt"), 1, "text/plain");
    const QString id = run(mail.service.createOutbound(std::nullopt, "a", "", "", "")).id;
    // Neither the row nor the file id is usable here. The blank file id is reported first, before
    // the row is looked up.
    EXPECT_EQ(errorOf(mail.service.attachOutbound("out-none", 1, " \t\n")), mailRefusal(400, "file_required"));

    const VornEmailOutbound big = run(mail.service.attachOutbound(id, 1, " f-big "));
    // The reference leads into big, which is never changed, so the id is still good for the detach
    // near the end.
    const VornEmailOutboundAttachment &first = big.attachments.front();
    // "att-" has 4 characters and a UUID 36, which makes 40.
    EXPECT_TRUE(first.id.startsWith("att-") && first.id.size() == 40 && first.id == first.id.toLower());
    EXPECT_EQ(first.fileId, "f-big");
    EXPECT_EQ(first.name, "big.bin"); // no original name: the last part of its path
    EXPECT_EQ(first.contentType, "application/zip");
    const VornEmailOutbound full = run(mail.service.attachOutbound(id, 2, "f-one"));
    // 26214399 + 1 reaches the limit, and a total equal to the limit is allowed.
    EXPECT_EQ(full.attachmentsBytes, 26214400);
    EXPECT_EQ(full.attachments.back().name, "one.txt");

    const MemorySeed before = mail.mailOf();
    // One more byte is too much. The refusal also leaves the version at 3, which the next call
    // relies on.
    EXPECT_EQ(errorOf(mail.service.attachOutbound(id, 3, "f-one")), mailRefusal(413, "attachments_too_large"));
    EXPECT_EQ(mail.mailOf(), before);
    // A file the store does not know weighs nothing, so it still fits.
    const VornEmailOutbound unknown = run(mail.service.attachOutbound(id, 3, "f-gone"));
    // With no file record to read a name from, the file id serves as the name.
    EXPECT_EQ(unknown.attachments.back().name, "f-gone");
    EXPECT_EQ(unknown.attachments.back().size, 0);
    EXPECT_EQ(unknown.attachments.back().contentType, "application/octet-stream");

    EXPECT_EQ(errorOf(mail.service.detachOutbound(id, "att-none")), mailRefusal(404, "not_found"));
    const VornEmailOutbound lighter = run(mail.service.detachOutbound(id, first.id));
    // The unknown file made version 4 and this detach makes 5; the detach refused in between did
    // not count. What remains weighs 1 + 0 bytes.
    EXPECT_EQ(lighter.version, 5);
    EXPECT_EQ(lighter.attachmentsBytes, 1);
    EXPECT_EQ(errorOf(mail.service.detachOutbound("out-none", first.id)), mailRefusal(404, "not_found"));
}

TEST(MemoryEmailOutbound, OfEightWritersWithOneVersionExactlyOneWins)
{
    Mail mail;
    const QString id = run(mail.service.createOutbound(std::nullopt, "a", "", "", "")).id;
    constexpr int writers = 8;
    // The counters are changed from several threads at once, so they have to be atomic.
    std::atomic<int> won = 0, conflicts = 0;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            // Each thread has a service of its own, and only the state and the credentials are
            // shared. Exactly one winner therefore depends on the state handling the version check
            // and the write as one step, not on a lock inside a service.
            MemoryEmailService service(mail.state, mail.credentials);
            try {
                run(service.updateOutbound(id, 1, {{}, {}, QStringLiteral("Writer %1").arg(w), {}, {}}));
                ++won;
            } catch (const VornError &error) {
                // Any other VornError is counted nowhere, so the two totals below would no longer
                // add up to eight.
                if (error == mailRefusal(409, "version_conflict"))
                    ++conflicts;
            }
        });
    // All threads have to be joined before the counters are final, and before the vector goes:
    // destroying a std::thread that is still joinable ends the program.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(won, 1);
    EXPECT_EQ(conflicts, writers - 1);
    // Version 2 means that one change was applied to the row; a second write that got through
    // would have raised it further.
    EXPECT_EQ(run(mail.service.outbound(id)).version, 2);
}
