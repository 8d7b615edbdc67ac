/*
 * Covers the e-mail records from decoding through derived values to the keys they write. Most
 * tests decode a small JSON text and compare the result with a default, a fallback or a required
 * failure. The outgoing mail tests go further: they change a record through with(), which returns
 * a new one, and check byte counts at the limits of 64-bit integers. The last test compares
 * written keys, where optional members that are empty are left out.
 */
#include "WireChecks.h"

#include "VornAPIKit/Models/EmailRecords.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Out = VornEmailOutbound;
using Attached = VornEmailOutboundAttachment;

// Only the id and the size vary, since the tests using this look at sums and at written keys.
Attached attached(const char *id, int64_t size) { return Attached{id, "f", "n", size, "application/pdf"}; }

} // namespace

TEST(EmailRecords, EmptyObjectsDecodeWithTheirDefaults)
{
    // An account with no is_active counts as active, unlike the other flag, which starts false.
    EXPECT_EQ(decodeText<VornEmailAccount>("{}"), (VornEmailAccount{"", "", true, "", std::nullopt, false}));
    const VornEmailAccounts accounts = decodeText<VornEmailAccounts>("{}");
    EXPECT_TRUE(accounts.accounts.isEmpty());
    EXPECT_EQ(accounts.connectPath, "/settings/plugins/gmail/connect");
    EXPECT_FALSE(accounts.sendEnabled);
    // An empty path is treated like a missing one, so the caller still gets a path to open.
    EXPECT_EQ(decodeText<VornEmailAccounts>(R"({"connect_path": ""})").connectPath, VornEmailAccounts::defaultConnectPath);
    EXPECT_EQ(decodeText<VornEmailAccounts>(R"({"connect_path": "/x"})").connectPath, "/x");
    EXPECT_EQ(decodeText<VornEmailSummaryPrefs>("{}"), (VornEmailSummaryPrefs{true, std::nullopt, std::nullopt, std::nullopt}));

    const VornEmailThread thread = decodeText<VornEmailThread>("{}");
    EXPECT_EQ(thread.messageCount, 1);
    EXPECT_FALSE(thread.isUnread || thread.hasAttachments || thread.gold || thread.lead || thread.isStarred());
    EXPECT_EQ(thread.fromLabel(), "Unknown sender");
    EXPECT_EQ(thread.subjectLabel(), "(No subject)");
    // An explicit 0 is kept, while null counts as missing and gives the default of 1.
    EXPECT_EQ(decodeText<VornEmailThread>(R"({"message_count": 0})").messageCount, 0);
    EXPECT_EQ(decodeText<VornEmailThread>(R"({"message_count": null})").messageCount, 1);
    // The label is the name, then the address, then the fixed words. The name is tested for being
    // empty and is not trimmed, so a single space wins.
    EXPECT_EQ(decodeText<VornEmailThread>(R"({"from_name": " "})").fromLabel(), " ");
    EXPECT_EQ(decodeText<VornEmailThread>(R"({"from_email": "a@b"})").fromLabel(), "a@b");
    EXPECT_TRUE(decodeText<VornEmailThread>(R"({"labels": ["INBOX", "starred"]})").isStarred());
    EXPECT_FALSE(decodeText<VornEmailThread>(R"({"labels": ["STAR"]})").isStarred());
    // Nothing passed means leave as it is. The empty list on the next line is a real value and
    // clears the labels.
    EXPECT_EQ(thread.with(std::nullopt, std::nullopt), thread);
    EXPECT_TRUE(decodeText<VornEmailThread>(R"({"labels": ["A"]})").with(std::nullopt, QStringList{}).labels.isEmpty());

    EXPECT_EQ(decodeText<VornEmailThreadPage>("{}"), VornEmailThreadPage{});
    const VornEmailMessage message = decodeText<VornEmailMessage>("{}");
    EXPECT_TRUE(message.to.isEmpty() && message.cc.isEmpty() && !message.hasAttachments);
    // A missing size stays unknown instead of becoming 0.
    EXPECT_EQ(decodeText<VornEmailAttachment>("{}").size, std::nullopt);
    EXPECT_EQ(decodeText<VornEmailAttachment>("{}").saveName(), "attachment");
    EXPECT_TRUE(failsToDecode<VornEmailThreadDetail>("{}"));
    const VornEmailThreadDetail detail = decodeText<VornEmailThreadDetail>(R"({"thread": {}})");
    EXPECT_TRUE(detail.messages.isEmpty());
    EXPECT_FALSE(detail.note);

    // Without has_attachments the flag follows from the list; an explicit false wins even when the
    // list has an entry.
    const char *withAttachments = R"({"attachments": [{"id": "a"}, {"id": "b"}]})";
    EXPECT_TRUE(decodeText<VornEmailMessage>(withAttachments).hasAttachments);
    EXPECT_FALSE(decodeText<VornEmailMessage>(R"({"attachments": [{"id": "a"}], "has_attachments": false})").hasAttachments);

    // Pages are strict about types: one bad thread, an object in place of the list or a number in
    // place of a boolean fails the whole page.
    for (const char *text : {R"({"threads": [{"id": "t"}, {"is_unread": "yes"}]})", R"({"threads": {}})",
                             R"({"has_more": 1})"})
        EXPECT_TRUE(failsToDecode<VornEmailThreadPage>(text)) << text;
    EXPECT_TRUE(failsToDecode<VornEmailThreadDetail>(R"({"thread": {}, "messages": [{"snippet": 3}]})"));
}

TEST(EmailRecords, RecipientFieldsAreTolerant)
{
    // Text is split at commas, spaces and tabs are trimmed from each piece, and empty pieces are
    // dropped: "a@x, ,  b@y\t,,c@z " gives three addresses. A newline is not trimmed. An array is
    // taken as it stands, with its spaces and empty entries, but one element that is not text
    // empties the whole list. Other types give an empty list and do not fail the message.
    const struct {
        const char *text;
        QStringList to;
    } cases[] = {
        {R"({"to": "a@x, ,  b@y\t,,c@z "})", {"a@x", "b@y", "c@z"}},
        {R"({"to": ""})", {}},
        {R"({"to": [" a@x", ""]})", {" a@x", ""}},
        {R"({"to": 3})", {}},
        {R"({"to": {"a": 1}})", {}},
        {R"({"to": ["a@x", 2]})", {}},
        {R"({"to": null})", {}},
        {R"({"to": "a@x\n, b@y"})", {"a@x\n", "b@y"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeText<VornEmailMessage>(c.text).to, c.to) << c.text;
    EXPECT_EQ(decodeText<VornEmailMessage>(R"({"cc": "a@x,b@y"})").cc, (QStringList{"a@x", "b@y"}));
    const VornEmailMessage fromText = decodeText<VornEmailMessage>(R"({"to": "a@x, b@y", "attachments": [{"id": "a"}]})");
    // Whichever form was read, the list is written as an array, and the derived attachment flag is
    // written too.
    const nlohmann::ordered_json written = fromText.toWire();
    EXPECT_TRUE(written["to"].is_array());
    EXPECT_EQ(written["has_attachments"], true);
}

TEST(EmailRecords, FoldersAndTriageWords)
{
    // emailFolderOfWord trims and ignores case, as for typed words. emailFolder and emailTriage
    // below take the exact raw value, so "Inbox" and "Archive" give nothing.
    EXPECT_EQ(emailFolderOfWord(" Inbox\n"), VornEmailFolder::inbox);
    EXPECT_EQ(emailFolderOfWord("PRIORITY"), VornEmailFolder::priority);
    EXPECT_EQ(emailFolderOfWord("trash"), std::nullopt);
    EXPECT_EQ(emailFolderOfWord(""), std::nullopt);
    EXPECT_EQ(emailFolder("Inbox"), std::nullopt);
    EXPECT_EQ(emailTriage("Archive"), std::nullopt);
    EXPECT_EQ(label(VornEmailTriage::archive), "Archive");
    // Each value must survive the trip to its raw word and back. The list of actions that leave
    // the inbox is spelled out here, so a new action of that sort has to be added to it as well.
    for (VornEmailTriage triage : allEmailTriages) {
        EXPECT_EQ(emailTriage(rawValue(triage)), triage);
        const bool leaves = triage == VornEmailTriage::archive || triage == VornEmailTriage::trash ||
                            triage == VornEmailTriage::spam;
        EXPECT_EQ(leavesInbox(triage), leaves);
    }
    for (VornEmailFolder folder : allEmailFolders)
        EXPECT_EQ(emailFolder(rawValue(folder)), folder);
    EXPECT_EQ(label(VornEmailOutboundStatus::approved), QString::fromUtf8("Sending\u2026"));
}

TEST(EmailRecords, SavedFilesAndTriageOutcomes)
{
    const VornEmailSavedFile bare = decodeText<VornEmailSavedFile>(R"({"file": {"id": "f1"}})");
    // The one required member is the file's id; the library defaults to "files" and the remaining
    // text to empty.
    EXPECT_EQ(bare, VornEmailSavedFile::make("f1", "", "", std::nullopt, "", "files", "", "", "", std::nullopt));
    EXPECT_EQ(bare.libraryWords(), "Uploads");
    // Only the exact word "images" selects the image library, and any other word here falls back
    // to "files", different case included.
    const struct {
        const char *text;
        const char *library;
    } libraries[] = {
        {R"({"file": {"id": "f"}, "library": "images"})", "images"},
        {R"({"file": {"id": "f"}, "library": "IMAGES"})", "files"},
        {R"({"file": {"id": "f"}, "library": "files"})", "files"},
        {R"({"file": {"id": "f"}, "library": "video"})", "files"},
    };
    for (const auto &c : libraries)
        EXPECT_EQ(decodeText<VornEmailSavedFile>(c.text).library, c.library) << c.text;
    EXPECT_EQ(decodeText<VornEmailSavedFile>(libraries[0].text).libraryWords(), "the image library");
    // make applies the same fallback as decoding, so a record built in code cannot hold an unknown
    // library either.
    EXPECT_EQ(VornEmailSavedFile::make("f", "", "", {}, "", "pictures", "", "", "", {}).library, "files");
    // The id has to sit inside the file object; one at the top level does not count.
    EXPECT_TRUE(failsToDecode<VornEmailSavedFile>(R"({"id": "f", "name": "a.pdf"})"));
    EXPECT_TRUE(failsToDecode<VornEmailSavedFile>(R"({"file": {"id": null}})"));
    const VornEmailSavedFile nested =
        decodeText<VornEmailSavedFile>(R"({"file": {"id": "f", "name": "in.pdf"}, "name": "out.pdf", "href": "/out",
                                          "from_thread": "t", "message_id": "m", "attachment_id": "a", "note": "n"})");
    // Name and href are read from the inner object and the outer ones are ignored, even where the
    // inner has no href. The attachment id comes from the outer level.
    EXPECT_EQ(nested.name, "in.pdf");
    EXPECT_EQ(nested.href, "");
    EXPECT_EQ(nested.attachmentId, "a");

    // A missing ok means success, but the thread is required whatever ok says.
    const VornEmailTriageOutcome outcome = decodeText<VornEmailTriageOutcome>(R"({"thread": {}})");
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.thread.messageCount, 1);
    EXPECT_FALSE(decodeText<VornEmailTriageOutcome>(R"({"ok": false, "thread": {}})").ok);
    EXPECT_TRUE(failsToDecode<VornEmailTriageOutcome>(R"({"ok": true})"));
}

TEST(EmailRecords, OutgoingMailDefaultsAndDerivedValues)
{
    const Out bare = decodeText<Out>(R"({"id": "o1"})");
    EXPECT_EQ(bare.status, "draft");
    EXPECT_EQ(bare.version, 1);
    EXPECT_TRUE(bare.accountId.isEmpty() && bare.to.isEmpty() && bare.createdAt.isEmpty() && bare.attachments.isEmpty());
    EXPECT_EQ(bare.attachmentsBytes, 0);
    // 26214400 is 25 * 1024 * 1024. With nothing attached, the whole limit is free.
    EXPECT_EQ(bare.attachmentsMaxBytes, 26214400);
    EXPECT_EQ(bare.attachmentsRoom(), 26214400);
    EXPECT_TRUE(failsToDecode<Out>("{}"));
    EXPECT_TRUE(failsToDecode<VornEmailOutboundList>("{}"));
    // An attachment without an id fails the whole mail.
    EXPECT_TRUE(failsToDecode<Out>(R"({"id": "o", "attachments": [{"size": 3}]})"));

    // With no count given, the sizes are added up: 1000 + 2500 = 3500. A count in the JSON wins
    // over the list, so the second text gives 10 and not 1000.
    const char *two = R"({"id": "o", "attachments": [{"id": "a", "size": 1000}, {"id": "b", "size": 2500}]})";
    EXPECT_EQ(decodeText<Out>(two).attachmentsBytes, 3500);
    const char *counted = R"({"id": "o", "attachments_bytes": 10, "attachments": [{"id": "a", "size": 1000}]})";
    EXPECT_EQ(decodeText<Out>(counted).attachmentsBytes, 10);
    const Attached attachment = decodeText<Attached>(R"({"id": "a1"})");
    EXPECT_EQ(attachment, (Attached{"a1", "", "", 0, "application/octet-stream"}));

    const int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
    // The room is the limit less the bytes used, held between 0 and the largest int64_t. 27262976
    // bytes against 26214400 gives 0, not a negative number. A limit of max with -1 bytes used
    // would overflow by one, so the answer stops at max.
    const struct {
        int64_t bytes, maxBytes, room;
    } rooms[] = {
        {27262976, Out::defaultAttachmentsMaxBytes, 0}, {0, Out::defaultAttachmentsMaxBytes, 26214400},
        {min, max, max},                                {-1, max, max},
        {max, min, 0},                                  {5, 5, 0},
    };
    for (const auto &c : rooms) {
        Out out = bare;
        out.attachmentsBytes = c.bytes;
        out.attachmentsMaxBytes = c.maxBytes;
        EXPECT_EQ(out.attachmentsRoom(), c.room) << c.bytes << " " << c.maxBytes;
    }
    EXPECT_EQ(Out::sizeSum({attached("a", max), attached("b", 1)}), max);
    EXPECT_EQ(Out::sizeSum({attached("a", min), attached("b", -1)}), min);
    // The sum is clamped after each addition, not at the end: max + 1 stays at max, and then -5
    // gives max - 5. An exact sum would be max - 4, so the order of the attachments can matter.
    EXPECT_EQ(Out::sizeSum({attached("a", max), attached("b", 1), attached("c", -5)}), max - 5);

    // An unknown word, or a known one in another case, reads as failed but is not editable.
    // isEditable must therefore look at the stored word and not at state(), or "queued" would
    // become editable like a real "failed".
    const struct {
        const char *status;
        VornEmailOutboundStatus state;
        bool editable, sent;
    } statuses[] = {
        {"queued", VornEmailOutboundStatus::failed, false, false},
        {"failed", VornEmailOutboundStatus::failed, true, false},
        {"sent", VornEmailOutboundStatus::sent, false, true},
        {"pending_approval", VornEmailOutboundStatus::pendingApproval, true, false},
        {"approved", VornEmailOutboundStatus::approved, false, false},
        {"Draft", VornEmailOutboundStatus::failed, false, false},
    };
    for (const auto &c : statuses) {
        Out out = bare;
        out.status = c.status;
        EXPECT_EQ(out.state(), c.state) << c.status;
        EXPECT_EQ(out.isEditable(), c.editable) << c.status;
        EXPECT_EQ(out.isSent(), c.sent) << c.status;
    }
}

TEST(EmailRecords, OutgoingMailChangesThroughWith)
{
    Out mail = Out::make("o", "failed", 3, "acc", "to@x", "cc@x", "Subject", "Body", "t1", "me", "No recipient", "r", "g",
                         "c", "u", {attached("a", 100), attached("b", 50)}, 7, 1000);
    VornEmailOutboundFields subjectOnly;
    // An empty text is a change, distinct from a field that is not set: the subject is cleared
    // while the other fields stay.
    subjectOnly.subject = QString("");
    Out::Changes fields;
    fields.fields = subjectOnly;
    const Out subject = mail.with(fields);
    EXPECT_EQ(subject.subject, "");
    EXPECT_EQ(subject.to, "to@x");
    EXPECT_EQ(subject.body, "Body");
    EXPECT_EQ(subject.accountId, "acc");
    Out::Changes cleared;
    // The outer optional says that the error changes, the inner one says to what. Plain assignment
    // of std::nullopt would empty the outer one and leave the error alone, hence emplace.
    cleared.error.emplace(std::nullopt);
    EXPECT_EQ(mail.with(cleared).error, std::nullopt);
    EXPECT_EQ(mail.with(Out::Changes{}).error, "No recipient");
    Out::Changes detached;
    // An engaged empty list removes the attachments, and the byte count follows to 0.
    detached.attachments.emplace();
    EXPECT_EQ(mail.with(detached).attachmentsBytes, 0);
    Out::Changes version;
    version.version = 4;
    const Out bumped = mail.with(version);
    // The 7 handed to make does not reach the copy: its count is taken from the attachments, 100 +
    // 50 = 150, even though only the version changed.
    EXPECT_EQ(bumped.attachmentsBytes, 150);
    EXPECT_EQ(bumped.version, 4);
    Out::Changes release;
    release.status = VornEmailOutboundStatus::sent;
    release.remoteMessageId.emplace(QString("m-1"));
    release.updatedAt = QString("u2");
    const Out sent = mail.with(release);
    // The change is given as an enum value, while the record holds the word for it.
    EXPECT_EQ(sent.status, "sent");
    EXPECT_EQ(sent.remoteMessageId, "m-1");
    EXPECT_EQ(sent.updatedAt, "u2");
    EXPECT_EQ(sent.createdAt, "c");
    EXPECT_EQ(sent.threadId, "t1");
    EXPECT_EQ(sent.attachmentsMaxBytes, 1000);

    VornEmailOutboundFields body;
    body.body = QString("Hi");
    // The version is sent in every case, and beside it just the fields that are set.
    EXPECT_EQ(body.wire(4), JSONValue::object({{"version", 4}, {"body", "Hi"}}));
    EXPECT_EQ(VornEmailOutboundFields{}.wire(4), JSONValue::object({{"version", 4}}));
    EXPECT_TRUE(VornEmailOutboundFields{}.isEmpty());
    VornEmailOutboundFields emptyTo;
    emptyTo.to = QString("");
    // Being empty means that no field is set, so a recipient field set to "" still counts as
    // something to send.
    EXPECT_FALSE(emptyTo.isEmpty());
    VornEmailOutboundFields all{"a", "b", "c", "d", "e"};
    QStringList keys;
    // ordered_json keeps the order of insertion. The plain json type sorts its keys, and the
    // comparison below would then say nothing about the order written.
    const nlohmann::ordered_json written = all.wireBody(2);
    for (const auto &item : written.items())
        keys << QString::fromStdString(item.key());
    EXPECT_EQ(keys, (QStringList{"version", "to", "cc", "subject", "body", "account_id"}));
    // Equal values must have equal hashes, or a copy could not be found again in a QHash or QSet.
    EXPECT_EQ(qHash(all), qHash(VornEmailOutboundFields(all)));
}

TEST(EmailRecords, WrittenKeysReadBackByPython)
{
    // The first account has no sync time, so that key is missing; the second has one and writes
    // it.
    expectWrittenAs<VornEmailAccount>({{decodeText<VornEmailAccount>("{}"), {"id", "email", "is_active", "sync_status", "revoked"}},
                                       {VornEmailAccount{"a", "m@x", false, "ok", "t", true},
                                        {"id", "email", "is_active", "sync_status", "last_synced_at", "revoked"}}});
    expectWrittenAs<VornEmailAccounts>({{VornEmailAccounts{}, {"accounts", "connect_path", "send_enabled"}}});
    expectWrittenAs<VornEmailSummaryPrefs>({{VornEmailSummaryPrefs{false, {}, {}, {}}, {"enabled"}},
                                            {VornEmailSummaryPrefs{true, 7, "s", "f"},
                                             {"enabled", "hour_utc", "last_summarized_at", "folder_id"}}});
    const QStringList threadKeys{"id", "account_id", "account_email", "subject", "snippet", "from_name", "from_email",
                                 "is_unread", "message_count", "has_attachments", "gold", "lead", "labels"};
    VornEmailThread stamped = decodeText<VornEmailThread>(R"({"last_message_at": "t", "labels": ["INBOX"]})");
    QStringList stampedKeys = threadKeys;
    // Position 9 places the key straight after message_count and before has_attachments.
    stampedKeys.insert(9, "last_message_at");
    expectWrittenAs<VornEmailThread>({{VornEmailThread{}, threadKeys}, {stamped, stampedKeys}});
    // Folder and account are optional and disappear from the default page, while has_more is
    // written even when false.
    expectWrittenAs<VornEmailThreadPage>({{VornEmailThreadPage{{stamped}, true, "inbox", "a"}, {"threads", "has_more", "folder", "account"}},
                                          {VornEmailThreadPage{}, {"threads", "has_more"}}});
    const VornEmailMessage message = decodeText<VornEmailMessage>(
        R"({"id": "m", "to": "a@x, b@y", "date": "d", "body_text": "Hi", "attachments": [{"id": "a", "size": 3}]})");
    // has_attachments is listed although the JSON did not give it, because decoding derived it
    // from the attachment list.
    expectWrittenAs<VornEmailMessage>({{message,
                                        {"id", "from_name", "from_email", "to", "cc", "date", "is_unread", "snippet",
                                         "body_text", "has_attachments", "attachments"}}});
    // An unknown size is left out and is not written as 0.
    expectWrittenAs<VornEmailAttachment>({{VornEmailAttachment{"a", "f", "m", std::nullopt, "h"}, {"id", "filename", "mime_type", "href"}}});
    expectWrittenAs<VornEmailThreadDetail>({{VornEmailThreadDetail{stamped, {message}, "n"}, {"thread", "messages", "note"}}});

    const Out bare = decodeText<Out>(R"({"id": "o1"})");
    // These keys are written even for a mail that holds nothing but an id. The optional ones are
    // added for the full mail below, so a new member belongs in one list or the other depending on
    // whether it may be absent.
    const QStringList always{"id",         "status",     "version",    "to",         "cc",
                             "subject",    "body",       "attachments", "account_id", "created_at",
                             "updated_at", "attachments_bytes", "attachments_max_bytes"};
    Out full = Out::make("o", "sent", 2, "a", "t", "c", "s", "b", "th", "me", "e", "r", "g", "c1", "u1",
                         {attached("a", 5)}, std::nullopt, 99);
    expectWrittenAs<Out>({{bare, always},
                          {full, always + QStringList{"error", "thread_id", "created_by", "remote_message_id", "gmail_draft_id"}}});
    expectWrittenAs<VornEmailOutboundList>({{VornEmailOutboundList{{bare, full}}, {"outbound"}}});
    expectWrittenAs<Attached>({{attached("a", 1), {"id", "file_id", "name", "size", "content_type"}}});
    EXPECT_EQ(qHash(full), qHash(Out(full)));
    EXPECT_EQ(qHash(message), qHash(VornEmailMessage(message)));
}
