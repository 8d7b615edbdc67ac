/*
 * Supplies the fixed contents of the demo mailbox: one account, six threads, their messages, one
 * invoice attachment and the summary preferences. Thread rows and messages are separate tables
 * joined by thread id, so subject lines, counts, unread flags and times are written by hand on
 * both sides and have to be changed together. The tables are built inside functions on first call,
 * kept for the life of the program and handed out by const reference; the summary is made anew on
 * each call. Small builders fill in what the rows share, and callers adjust the rows that differ.
 */
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryEmailSeed {

namespace {

// Mail times carry six zero fraction digits.
QString at(const char *dateTime) { return QString::fromLatin1(dateTime) + QStringLiteral(".000000Z"); }

// These strings are constructed at program start-up, so the table functions that read them must
// not first be called from another source file's static initializer, where the order of
// construction is not fixed.
const QString storeName = QStringLiteral("App Store Connect");
const QString storeEmail = QStringLiteral("no-reply@appstore.example.com");
const QString billingName = QStringLiteral("Tidewater Hosting Billing");
const QString billingEmail = QStringLiteral("billing@tidewater-hosting.example.com");
const QString programmeName = QStringLiteral("Builders Partner Programme");
const QString programmeEmail = QStringLiteral("news@partners.example.net");
const QString cloudName = QStringLiteral("Cloud Console");
const QString cloudEmail = QStringLiteral("no-reply@cloud.example.com");
const QString customerName = QStringLiteral("Priya Nandakumar");
const QString customerEmail = QStringLiteral("priya@northwind.example.com");
const QString partnerName = QStringLiteral("Lukas Fehr");
const QString partnerEmail = QStringLiteral("lukas@fehr-partners.example.org");
// Appears only as the copy recipient of the sent reply.
const QString operationsEmail = QStringLiteral("ops@fehr-partners.example.org");
const QString ownerName = QStringLiteral("Mara");

// Builds a row that belongs to the demo account, whoever the sender is. Fields without a
// parameter, such as gold and lead, keep their defaults and are set by the caller afterwards.
VornEmailThread thread(const QString &id, const QString &subject, const QString &snippet, const QString &fromName,
                       const QString &fromEmail, bool unread, int count, const char *last, bool attachments,
                       QStringList labels)
{
    VornEmailThread row;
    row.id = id;
    row.accountId = account;
    row.accountEmail = accountEmail;
    row.subject = subject;
    row.snippet = snippet;
    row.fromName = fromName;
    row.fromEmail = fromEmail;
    row.isUnread = unread;
    row.messageCount = count;
    // The time is passed without fraction or zone, since at() adds both: "2026-10-06T15:58:04"
    // becomes "2026-10-06T15:58:04.000000Z". A string that already ended in Z would come out
    // malformed.
    row.lastMessageAt = at(last);
    row.hasAttachments = attachments;
    row.labels = std::move(labels);
    return row;
}

// Builds a plain-text message as if it had been received. An outgoing one needs its recipients
// replaced after the call.
VornEmailMessage message(const QString &id, const QString &fromName, const QString &fromEmail, const char *date,
                         bool unread, const QString &snippet, const QString &text)
{
    VornEmailMessage row;
    row.id = id;
    row.fromName = fromName;
    row.fromEmail = fromEmail;
    // The default recipient is the demo account itself, which suits incoming mail.
    row.to = {accountEmail};
    row.date = at(date);
    row.isUnread = unread;
    row.snippet = snippet;
    row.bodyText = text;
    return row;
}

// The status goes into the markup as it stands, so it must be text that needs no HTML escaping;
// the callers pass fixed phrases.
QString storeHtml(const QString &status)
{
    return QStringLiteral("<p>Dear Mara,</p><p>The status of the following app has changed.</p>"
                          "<ul><li>App Name: Harbex</li><li>App Version Number: 1.8.5</li><li>App Status: ")
        + status + QStringLiteral("</li></ul><p>Best regards,<br>App Store Connect</p>");
}

// Reuses message() for the common fields and then swaps the text body for an HTML one, so these
// messages show how a reader copes with mail that has no plain text.
VornEmailMessage storeMessage(const QString &id, const char *date, bool unread, const QString &status)
{
    VornEmailMessage row =
        message(id, storeName, storeEmail, date, unread, QStringLiteral("The status of the following app has changed"), {});
    // message() always sets a text body, even an empty one. Clearing it makes the body absent
    // rather than present and blank, leaving the HTML as the only body.
    row.bodyText.reset();
    row.bodyHtml = storeHtml(status);
    return row;
}

} // namespace

const QList<VornEmailAccount> &accounts()
{
    // The values are matched to the account's fields by position, so a change in the order of
    // those fields has to be repeated here.
    static const QList<VornEmailAccount> rows{
        {account, accountEmail, true, QStringLiteral("idle"), at("2026-10-06T16:40:12"), false}};
    return rows;
}

// The rows are not in date order: the sent reply of October 5 stands after the update of October
// 1. Code that wants newest first cannot rely on the order of this list.
const QList<VornEmailThread> &threads()
{
    // The lambda runs once, when the static is initialized, and exists so that one row can be
    // altered before the list is formed.
    static const QList<VornEmailThread> rows = [] {
        VornEmailThread question = thread(
            customerQuestion, QStringLiteral("Can VornDoc tables open as a spreadsheet?"),
            QStringLiteral("Hi \u2014 we are trialling Harbex for our ops team and wondered whether a table\u2026"), customerName,
            customerEmail, true, 1, "2026-10-06T15:58:04", false,
            {QStringLiteral("INBOX"), QStringLiteral("UNREAD"), QStringLiteral("IMPORTANT")});
        // The customer's question is the one row with these two flags; the builder has no
        // parameters for them.
        question.gold = true;
        question.lead = true;
        return QList<VornEmailThread>{
            question,
            thread(storeStatus, QStringLiteral("The status of your app has changed to Ready for Distribution"),
                   QStringLiteral("The status of the following app has changed\u2026"), storeName, storeEmail, true, 2,
                   "2026-10-06T11:12:40", false, {QStringLiteral("INBOX"), QStringLiteral("UNREAD")}),
            thread(hostingInvoice, QStringLiteral("Your Tidewater Hosting invoice for September 2026"),
                   QStringLiteral("Your invoice for the billing period September 1 \u2013 September 30\u2026"), billingName,
                   billingEmail, false, 1, "2026-10-02T08:03:11", true, {QStringLiteral("INBOX")}),
            thread(partnerUpdate, QStringLiteral("Builders Partner Programme \u2014 October member update"),
                   QStringLiteral("October at the programme: more credits for members\u2026"), programmeName, programmeEmail,
                   false, 1, "2026-10-01T17:30:00", false, {QStringLiteral("INBOX"), QStringLiteral("STARRED")}),
            thread(sentReply, QStringLiteral("Re: Addendum No. 1 \u2014 countersigned"),
                   QStringLiteral("Attached is the countersigned addendum. The invoice was reissued per section 3\u2026"),
                   ownerName, accountEmail, false, 3, "2026-10-05T18:20:33", false, {QStringLiteral("SENT")}),
            thread(consentNotice, QStringLiteral("Your OAuth consent screen is now in production"),
                   QStringLiteral("The OAuth consent screen of your project harbex-sign-in is now in production\u2026"),
                   cloudName, cloudEmail, false, 1, "2026-09-29T21:05:50", false, {}),
        };
    }();
    return rows;
}

// Maps each thread id to its messages, oldest first. The length of each list equals the count
// given in the thread row, for example three for the sent reply and two for the store status.
const std::map<QString, QList<VornEmailMessage>> &messages()
{
    static const std::map<QString, QList<VornEmailMessage>> rows = [] {
        // Built ahead of the map because message() cannot express attachments. The thread row of
        // the invoice carries its own attachment flag, which has to agree with this one.
        VornEmailMessage invoice = message(
            invoiceMessage, billingName, billingEmail, "2026-10-02T08:03:11", false,
            QStringLiteral("Your invoice for the billing period"),
            QStringLiteral("Hello,\n\nYour invoice for the billing period September 1 \u2013 September 30, 2026 is attached.\n\n"
                           "Amount due: $212.40\nIt will be charged to the card ending in 4242.\n\n"
                           "Thank you for hosting with Tidewater."));
        invoice.hasAttachments = true;
        // The size is taken from the real bytes, so it stays right if the placeholder changes. The
        // link ends in message id, slash, attachment id, the same pair that attachmentBytes() uses
        // as its key.
        invoice.attachments = {{invoiceAttachment, QStringLiteral("tidewater-hosting-invoice-2026-09.pdf"),
                                QStringLiteral("application/pdf"), int64_t(invoiceBytes().size()),
                                QStringLiteral("/api/email/attachments/") + invoiceMessage + QLatin1Char('/') + invoiceAttachment}};

        // The owner's own answer, placed between the partner's two messages below.
        VornEmailMessage reply = message(
            QStringLiteral("msg-sent-2"), ownerName, accountEmail, "2026-10-05T18:20:33", false,
            QStringLiteral("Attached is the countersigned addendum"),
            QStringLiteral("Hi Lukas,\n\nAttached is the countersigned addendum. The invoice was reissued per section 3, "
                           "and our inputs are due the 9th.\n\nBest,\nMara"));
        // Replaces the default recipient, which would otherwise have the owner writing to herself.
        reply.to = {partnerEmail};
        reply.cc = {operationsEmail};

        std::map<QString, QList<VornEmailMessage>> map;
        map[customerQuestion] = {message(
            QStringLiteral("msg-customer-1"), customerName, customerEmail, "2026-10-06T15:58:04", true,
            QStringLiteral("Hi \u2014 we are trialling Harbex for our ops team"),
            QStringLiteral("Hi \u2014 we are trialling Harbex for our ops team and wondered whether a table in a VornDoc can be "
                           "opened as a spreadsheet, with its rows still editable from the document. Is there a limit on "
                           "the number of rows?\n\nThanks,\nPriya"))};
        // Two notices in one thread, the morning one read and the later one unread, which is
        // enough to make the thread row unread.
        map[storeStatus] = {storeMessage(QStringLiteral("msg-appstore-1"), "2026-10-06T04:01:12", false,
                                         QStringLiteral("Waiting for Review")),
                            storeMessage(QStringLiteral("msg-appstore-2"), "2026-10-06T11:12:40", true,
                                         QStringLiteral("Ready for Distribution"))};
        map[hostingInvoice] = {invoice};
        map[partnerUpdate] = {message(
            QStringLiteral("msg-partner-1"), programmeName, programmeEmail, "2026-10-01T17:30:00", false,
            QStringLiteral("October at the programme"),
            QStringLiteral("October at the programme: more credits for members, the call for proposals of the spring "
                           "conference is open, and the developer programme takes new teams.\n\n"
                           "Everything is in the member portal."))};
        // A full exchange: request at 16:02, reply at 18:20, acknowledgement at 18:31. The
        // incoming messages keep the default recipient, and only the reply in the middle is
        // addressed outward.
        map[sentReply] = {
            message(QStringLiteral("msg-sent-1"), partnerName, partnerEmail, "2026-10-05T16:02:10", false,
                    QStringLiteral("Please countersign the attached addendum"),
                    QStringLiteral("Hi Mara,\n\nPlease countersign the attached addendum and send it back. Section 3 "
                                   "reissues the August invoice.\n\nThanks,\nLukas")),
            reply,
            message(QStringLiteral("msg-sent-3"), partnerName, partnerEmail, "2026-10-05T18:31:02", false,
                    QStringLiteral("Received, thank you"), QStringLiteral("Received, thank you.")),
        };
        map[consentNotice] = {message(
            QStringLiteral("msg-consent-1"), cloudName, cloudEmail, "2026-09-29T21:05:50", false,
            QStringLiteral("The OAuth consent screen of your project harbex-sign-in is now in production"),
            QStringLiteral("The OAuth consent screen of your project harbex-sign-in is now in production. Sensitive scopes "
                           "still need verification before more than 100 users can grant them."))};
        return map;
    }();
    return rows;
}

// Holds 48 bytes: a PDF header, a comment and the end marker, with no pages. It is enough to check
// a download byte for byte, but gives a viewer nothing to draw. The length is found by scanning
// for the terminating zero, so the literal must not contain one.
const QByteArray &invoiceBytes()
{
    static const QByteArray bytes("%PDF-1.4\n% Harbex placeholder lab invoice\n%%EOF\n");
    return bytes;
}

const std::map<QString, QByteArray> &attachmentBytes()
{
    // The key is message id and attachment id joined by a slash, so the right attachment id under
    // another message finds nothing. Calling invoiceBytes() here builds those bytes first if
    // nothing has asked for them yet.
    static const std::map<QString, QByteArray> rows{
        {invoiceMessage + QLatin1Char('/') + invoiceAttachment, invoiceBytes()}};
    return rows;
}

// Returned by value, so a caller may change its copy without touching the seed. The values follow
// the field order of the preferences type, and the second one starts out absent.
VornEmailSummaryPrefs summary()
{
    return {true, std::nullopt, at("2026-10-06T14:00:00"), summaryFolder};
}

} // namespace VornAPIKit::MemoryEmailSeed
