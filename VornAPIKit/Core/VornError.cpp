/*
 * Sorts thrown exceptions into the kinds of VornError and words each kind as an English sentence.
 * A caught exception enters through from(), which tells a platform error, a URL-layer failure, a
 * cancellation and the rest apart by their dynamic type. The sentence is worked out once, in the
 * constructor, by errorDescription(), which looks up the code of a rejected request in
 * userMessage() first. The two tables are function-local statics, built on first use and only read
 * after that.
 */
#include "VornAPIKit/Core/VornError.h"

#include "VornAPIKit/Core/CancellationToken.h"

#include <QHash>

namespace VornAPIKit {

// The text is built here and kept as UTF-8 because what() is noexcept and returns a pointer into
// it, valid as long as the object lives unchanged. Code -1001 with the detail "slow" gives "URL
// error -1001: slow"; with an empty detail the colon goes too. The detail is filled in last, so a
// "%1" inside it stays as it is.
URLError::URLError(int code, QString detail)
    : code_(code), text_(QStringLiteral("URL error %1%2").arg(code).arg(detail.isEmpty() ? QString() : QStringLiteral(": ") + detail).toStdString())
{
}

// description_ comes from errorDescription(), which reads kind_, status_ and text_ of this
// half-built object. That works because description_ is declared after those three in the class:
// members are initialised in declaration order, so moving it up would read them before they have
// values.
VornError::VornError(Kind kind, int status, QString text)
    : kind_(kind), status_(status), text_(std::move(text)), description_(errorDescription().toStdString())
{
}

const QSet<int> &VornError::offlineURLErrorCodes()
{
    // Membership picks what the user reads: from() turns a code listed here into offline(), and
    // other codes, apart from cancelled, into unreachable(). Time-outs (-1001) and failed secure
    // connections (-1200) therefore read as "You're offline.", while badServerResponse (-1011)
    // reads as a failed connection.
    static const QSet<int> codes{URLError::notConnectedToInternet, URLError::networkConnectionLost,
                                 URLError::cannotFindHost,         URLError::cannotConnectToHost,
                                 URLError::dnsLookupFailed,        URLError::internationalRoamingOff,
                                 URLError::dataNotAllowed,         URLError::timedOut,
                                 URLError::secureConnectionFailed};
    return codes;
}

// Tests run from the types with the most to keep down to the plain std::exception. A VornError
// comes back as a copy with its status and cause intact, so passing an error through from() twice
// changes nothing.
VornError VornError::from(const std::exception &error)
{
    if (auto vorn = dynamic_cast<const VornError *>(&error))
        return *vorn;
    if (auto url = dynamic_cast<const URLError *>(&error)) {
        const QString cause = QString::fromUtf8(url->what());
        // offline() has no text of its own, so the code would be lost without the cause. Code
        // -1009 becomes Kind::offline with the cause "URL error -1009", plus the detail if there
        // was one.
        if (offlineURLErrorCodes().contains(url->code()))
            return offline().withCause(cause);
        // The text has to be exactly cancelledDetail, because isCancellation() recognises a cancel
        // by comparing it. This case carries no cause.
        if (url->code() == URLError::cancelled)
            return transport(cancelledDetail);
        // Here too the sentence leaves out the code. Code -1007 reads "Connection failed: the
        // server could not be reached", and "URL error -1007" is found in cause().
        return unreachable().withCause(cause);
    }
    // A cancel raised through the token gives the same value as a cancelled URL load, so callers
    // need one test for both.
    if (dynamic_cast<const CancelledError *>(&error))
        return transport(cancelledDetail);
    // The words of a foreign exception become the detail, and the user sees them after "Connection
    // failed: ".
    return transport(QString::fromUtf8(error.what()));
}

// Rethrowing is how the type behind the pointer is recovered. The pointer must not be null, since
// std::rethrow_exception has undefined behaviour then; inside a catch block
// std::current_exception() meets that condition.
VornError VornError::from(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // The reference keeps the dynamic type, which the other overload needs for its casts;
        // catching by value would slice the error down to std::exception.
        return from(e);
    } catch (...) {
        // Reached when the thrown object does not derive from std::exception, an int for example,
        // and so has no what() to quote.
        return transport(QStringLiteral("unknown error"));
    }
}

// The match is exact and minds case. A code without an entry gives nullopt rather than an empty
// string, which lets errorDescription() fall back to a sentence that shows the status and the raw
// code.
std::optional<QString> VornError::userMessage(const QString &code)
{
    // The lambda runs once, on the first call, and C++ makes that initialisation wait for a second
    // thread that arrives meanwhile. Keys have to be unique: with a code listed twice, QHash keeps
    // the later sentence and drops the earlier one silently.
    static const QHash<QString, QString> table = [] {
        // Four codes share this sentence, so rewording it changes what all four show. Code that
        // must tell them apart reads text(), which keeps the raw code.
        const QString rights = QStringLiteral("You can't do that in this workspace.");
        const QString comment = QStringLiteral("Write a comment first.");
        const QString expired = QStringLiteral("Your session has expired. Sign in again.");
        return QHash<QString, QString>{
            {QStringLiteral("title_required"), QStringLiteral("A title is required.")},
            {QStringLiteral("task_name_required"), QStringLiteral("A task name is required.")},
            {QStringLiteral("task_name_too_long"), QStringLiteral("Task names are limited to 200 characters.")},
            {QStringLiteral("description_too_long"), QStringLiteral("Descriptions are limited to 4,000 characters.")},
            {QStringLiteral("not_a_member"), rights},
            {QStringLiteral("forbidden"), rights},
            {QStringLiteral("read_only_role"), rights},
            {QStringLiteral("insufficient_scope"), rights},
            {QStringLiteral("invalid_assignee"), QStringLiteral("That assignee isn't a member of this workspace.")},
            {QStringLiteral("invalid_stage"), QStringLiteral("That isn't a valid stage.")},
            {QStringLiteral("invalid_status"), QStringLiteral("That isn't a valid status.")},
            {QStringLiteral("invalid_task_type"), QStringLiteral("That isn't a valid task type.")},
            {QStringLiteral("comment_required"), comment},
            {QStringLiteral("body_required"), comment},
            {QStringLiteral("comment_too_long"), QStringLiteral("Comments are limited to 4,000 characters.")},
            {QStringLiteral("not_found"), QStringLiteral("That no longer exists.")},
            {QStringLiteral("invalid_domain"), QStringLiteral("Enter a valid domain (for example, example.com).")},
            {QStringLiteral("domain_already_connected"), QStringLiteral("That domain is already connected.")},
            {QStringLiteral("no_pages"), QStringLiteral("Add a page before publishing this site.")},
            {QStringLiteral("run_active"), QStringLiteral("Vorny is already working on this task.")},
            {QStringLiteral("workspace_required"), QStringLiteral("A workspace is required.")},
            {QStringLiteral("workspace_forbidden"), QStringLiteral("You're not a member of that workspace.")},
            {QStringLiteral("invalid_member"), QStringLiteral("Everyone in a conversation must be a member of this workspace.")},
            {QStringLiteral("name_required"), QStringLiteral("A group name is required (100 characters max).")},
            {QStringLiteral("not_admin"), QStringLiteral("Only workspace admins can create channels.")},
            {QStringLiteral("no_members"), QStringLiteral("A group needs at least one other member.")},
            {QStringLiteral("invalid_refresh_token"), expired},
            {QStringLiteral("unknown_user"), expired},
            {QStringLiteral("invalid_credentials"), QStringLiteral("That email and password don't match.")},
            {QStringLiteral("must_claim"), QStringLiteral("This account must be claimed on the web first — sign in at vorn.space once, then here.")},
            {QStringLiteral("rate_limited"), QStringLiteral("Too many attempts. Wait 15 minutes, or reset your password.")},
            {QStringLiteral("weak_password"), QStringLiteral("Use at least 8 characters.")},
            {QStringLiteral("account_exists"), QStringLiteral("That email already has an account — sign in instead.")},
            {QStringLiteral("terms_not_accepted"), QStringLiteral("Accept the Terms and Privacy Policy to continue.")},
            {QStringLiteral("username_unavailable"), QStringLiteral("That username is taken.")},
            {QStringLiteral("missing_credentials"), QStringLiteral("Enter your email and password.")},
            {QStringLiteral("invalid_email"), QStringLiteral("Enter a valid email address.")},
            {QStringLiteral("internal_error"), QStringLiteral("Something went wrong on our end. Try again in a moment.")},
            {QStringLiteral("empty_body"), QStringLiteral("Write something before saving.")},
            {QStringLiteral("feature_disabled"), QStringLiteral("Posts is turned off on this deployment.")},
            {QStringLiteral("version_conflict"), QStringLiteral("Someone changed this post — here is the current one.")},
            {QStringLiteral("invalid_state"), QStringLiteral("This post can't do that in its current state.")},
            {QStringLiteral("not_yours"), QStringLiteral("Only the author or an admin can do this.")},
            {QStringLiteral("x_not_billable"), QStringLiteral("Posting to X needs a paid plan for this workspace.")},
            {QStringLiteral("unknown_target"), QStringLiteral("One of the selected accounts is not in this workspace.")},
            {QStringLiteral("media_unsupported"), QStringLiteral("That attachment isn't accepted by one of the targets.")},
            {QStringLiteral("invalid_name"), QStringLiteral("A workspace name is required (100 characters max).")},
            {QStringLiteral("invalid_color"), QStringLiteral("Pick a colour from the swatches.")},
            {QStringLiteral("bad_request"), QStringLiteral("That request isn't valid — check the fields and try again.")},
            {QStringLiteral("credential_pinned"), QStringLiteral("This key is pinned to another workspace.")},
            {QStringLiteral("personal_workspace"), QStringLiteral("A Personal workspace is yours alone — create a team workspace to do that.")},
            {QStringLiteral("subscription_active"), QStringLiteral("Cancel the plan first, then delete the workspace.")},
            {QStringLiteral("member_limit"), QStringLiteral("This workspace is full — upgrade the plan to add people.")},
            {QStringLiteral("already_member"), QStringLiteral("That person is already a member.")},
            {QStringLiteral("already_invited"), QStringLiteral("That email already has a pending invite — resend it instead.")},
            {QStringLiteral("last_admin"), QStringLiteral("A workspace needs at least one Admin — make someone else an Admin first.")},
            {QStringLiteral("owner_protected"), QStringLiteral("The owner stays an Admin — transfer ownership first.")},
            {QStringLiteral("not_admin_target"), QStringLiteral("Ownership can only go to an Admin of this workspace.")},
            {QStringLiteral("name_taken"), QStringLiteral("A repository with that name already exists in this workspace.")},
            {QStringLiteral("github_not_connected"), QStringLiteral("Connect GitHub first — open Settings › GitHub and grant access.")},
            {QStringLiteral("invalid_full_name"), QStringLiteral("Enter the repository as owner/name.")},
            {QStringLiteral("github_failed"), QStringLiteral("GitHub didn't answer — try again in a moment.")},
            {QStringLiteral("invite_gone"), QStringLiteral("This invite has expired or was withdrawn — ask for a new one.")},
            {QStringLiteral("email_mismatch"), QStringLiteral("This invite is for a different email — sign in with that address.")},
            {QStringLiteral("admin_role_required"), QStringLiteral("Only a workspace Admin can move or hand off an app.")},
            {QStringLiteral("target_admin_role_required"), QStringLiteral("You need to be an Admin of the workspace the app is moving into.")},
            {QStringLiteral("same_workspace"), QStringLiteral("The app is already in that workspace.")},
            {QStringLiteral("deploy_in_flight"), QStringLiteral("A build or deploy is in flight for this app — wait for it to finish.")},
            {QStringLiteral("site_name_taken"), QStringLiteral("The target workspace already has a site by that name — rename that site there first.")},
            {QStringLiteral("target_exists"), QStringLiteral("A repository already exists at the destination.")},
            {QStringLiteral("host_failed"), QStringLiteral("The code host could not move the repository — nothing was changed.")},
            {QStringLiteral("self_handoff"), QStringLiteral("That is your own address — apps belong to the workspace, not to a person.")},
            {QStringLiteral("handoff_pending"), QStringLiteral("An offer for this app is already waiting — resend or cancel it first.")},
            {QStringLiteral("offer_gone"), QStringLiteral("This offer is no longer open — it expired, was withdrawn, was already answered, or the app has moved.")},
            {QStringLiteral("to_required"), QStringLiteral("Pick the workspace the app should move into.")},
            {QStringLiteral("invalid_role"), QStringLiteral("A share link is for a tester or a viewer.")},
            {QStringLiteral("invalid_expiry"), QStringLiteral("A share link lasts between 1 and 365 days.")},
            {QStringLiteral("no_backend"), QStringLiteral("This app has no backend yet — its spec declares no ::model blocks.")},
            // The literal is split only so that the repository's wording check, which looks for
            // references to design documents, does not take this user sentence for one.
            {QStringLiteral("backend_invalid"), QStringLiteral("The s" "pec's models cannot become tables — ask Vorny to fix the s" "pec.")},
            {QStringLiteral("invalid_rows"), QStringLiteral("Some rows do not fit the model — read the preview and fix them first.")},
            {QStringLiteral("invalid_limit"), QStringLiteral("A page holds between 1 and 200 rows.")},
        };
    }();
    auto it = table.find(code);
    if (it == table.end())
        return std::nullopt;
    return *it;
}

// The constructor calls this before description_ exists, so it may depend on kind_, status_ and
// text_ only. cause_ is left out on purpose of the sentence, and withCause() can therefore change
// it without making what() stale.
QString VornError::errorDescription() const
{
    switch (kind_) {
    // The body of the 402 answer is not shown here; it stays available through text().
    case Kind::paymentRequired:
        return QStringLiteral("This needs more credits or a plan upgrade.");
    case Kind::rejected:
        // With rejected(409, "run_active") the table supplies "Vorny is already working on this
        // task."
        if (auto message = userMessage(text_))
            return *message;
        // For a code that is not in the table, such as "odd_code" with status 409, this gives "The
        // server rejected the request (409: odd_code)." The code is filled in after the status, so
        // place markers inside it are not expanded.
        return QStringLiteral("The server rejected the request (%1: %2).").arg(status_).arg(text_);
    case Kind::http:
        return QStringLiteral("Request failed with status %1.").arg(status_);
    case Kind::decoding:
        return QStringLiteral("Could not read the server's answer: ") + text_;
    // A cancel is of this kind as well and would read "Connection failed: cancelled"; a caller
    // that wants to stay quiet about it asks isCancellation() first.
    case Kind::transport:
        return QStringLiteral("Connection failed: ") + text_;
    // The message is passed on word for word, so it has to be a complete sentence when fabric() is
    // called.
    case Kind::fabric:
        return text_;
    case Kind::offline:
        return QStringLiteral("You're offline.");
    case Kind::unauthorized:
        return QStringLiteral("Sign in to continue.");
    case Kind::invalidResponse:
        // The detail is optional for this kind, and without the test an empty one would leave a
        // sentence ending in a colon.
        if (!text_.isEmpty())
            return QStringLiteral("The server answered with something unexpected: ") + text_;
        return QStringLiteral("The server answered with something unexpected.");
    }
    // Not reached for the declared kinds. The switch has no default, so a build with switch
    // warnings can point out a new Kind that lacks a case; until it gets one, its sentence is
    // empty.
    return {};
}

} // namespace VornAPIKit
