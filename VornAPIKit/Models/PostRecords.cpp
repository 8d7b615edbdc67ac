/*
 * Reads social-post records from JSON, writes them back under fixed keys, and answers small
 * questions about them. A decode wraps its decoder in a WireReader and pulls fields by key, with
 * nested records going through the reader's list and record templates; toWire does the reverse
 * with a WireWriter. Status and action words, labels and flags come from two constant tables
 * indexed by enum value, so table order and enum order must move together. JSON members of free
 * shape share a few helpers for reading, writing and hashing.
 */
#include "VornAPIKit/Models/PostRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QRegularExpression>

namespace VornAPIKit {

namespace {

// The status column serves only the search by word in postStatus; rowOf finds a row by position
// and never reads it.
struct PostStatusRow {
    VornPostStatus status;
    const char *raw;
    const char *label;
    bool terminal;
    bool queued;
};

// Rows must stand in the numeric order of VornPostStatus. A row inserted or moved without the same
// change to the enum would give statuses another status's word, label and flags. No row is both
// terminal and queued, and draft, pending_approval, posting and unknown are neither.
constexpr PostStatusRow postStatusRows[] = {
    {VornPostStatus::draft, "draft", "Draft", false, false},
    {VornPostStatus::pendingApproval, "pending_approval", "Waiting for approval", false, false},
    {VornPostStatus::approved, "approved", "Approved", false, true},
    {VornPostStatus::scheduled, "scheduled", "Queued", false, true},
    {VornPostStatus::posting, "posting", "Posting", false, false},
    {VornPostStatus::published, "published", "Published", true, false},
    {VornPostStatus::failed, "failed", "Failed", true, false},
    {VornPostStatus::withdrawn, "withdrawn", "Withdrawn", true, false},
    {VornPostStatus::unknown, "unknown", "Unknown", false, false},
};

// Does no range check: the status must be one of the enumerators the table has a row for.
const PostStatusRow &rowOf(VornPostStatus status) { return postStatusRows[size_t(status)]; }

struct PostActionRow {
    const char *raw;
    const char *label;
    bool release;
};

// A row does not name its action, so position alone ties it to VornPostAction; keep the enum's
// order here. Only schedule and post_now count as a release.
constexpr PostActionRow postActionRows[] = {
    {"draft", "Save draft", false},
    {"submit", "Submit for approval", false},
    {"schedule", "Schedule", true},
    {"post_now", "Post now", true},
};

// Keeps a member as raw JSON instead of reading it into typed fields. When the reader finds
// nothing the optional stays empty, which the toWire methods use to leave the key out.
std::optional<JSONValue> jsonMember(const WireReader &r, const char *key)
{
    const std::optional<nlohmann::json> value = r.find(key);
    if (!value)
        return std::nullopt;
    return JSONValue::fromNlohmann(*value);
}

// The toWire methods build ordered_json, the nlohmann type that keeps keys in insertion order, so
// a stored value is converted before it goes to the writer. Callers test their optional first,
// because this needs an actual value.
nlohmann::ordered_json orderedJSON(const JSONValue &value) { return nlohmann::ordered_json(value.toNlohmann()); }

// "status" when it holds a value, else the older key the platform still sends on some rows.
QString statusOrFallback(const WireReader &r, const char *fallbackKey, const QString &fallback)
{
    // When a row has both keys, the older one is not looked at.
    if (r.has("status"))
        return r.text("status");
    return r.text(fallbackKey, fallback);
}

// An absent value hashes to 0. A held one is mixed with 1 instead of being returned as it is, so a
// held value whose own hash is 0 is not simply passed off as absent.
size_t jsonHash(const std::optional<JSONValue> &value) { return value ? hashCombine(1, value->hash()) : 0; }

} // namespace

QString rawValue(VornPostStatus status) { return QString::fromLatin1(rowOf(status).raw); }

// Keeps "unknown" from being used as a platform word: it is this client's reading of a word it
// does not recognise. rawValue still returns it.
std::optional<QString> wireWord(VornPostStatus status)
{
    if (status == VornPostStatus::unknown)
        return std::nullopt;
    return rawValue(status);
}

QString label(VornPostStatus status) { return QString::fromLatin1(rowOf(status).label); }
bool isTerminal(VornPostStatus status) { return rowOf(status).terminal; }
// Covers more than the status labelled "Queued": approved counts as well as scheduled.
bool isQueued(VornPostStatus status) { return rowOf(status).queued; }

// Compares with the raw column, not the label, so "scheduled" matches and "Queued" does not. The
// word "unknown" yields a held unknown, which differs from the empty result for an unlisted word.
std::optional<VornPostStatus> postStatus(const QString &raw)
{
    for (const PostStatusRow &row : postStatusRows)
        if (raw == QLatin1StringView(row.raw))
            return row.status;
    return std::nullopt;
}

// Normalises first, then uses the strict search: " Pending_Approval\n" becomes "pending_approval"
// and matches, while "archived" has no row and ends as unknown.
VornPostStatus postStatusOfWord(const QString &word)
{
    // QString::trimmed drops exactly the spaces and line breaks a word may come padded with.
    return postStatus(word.trimmed().toLower()).value_or(VornPostStatus::unknown);
}

QString rawValue(VornPostAction action) { return QString::fromLatin1(postActionRows[size_t(action)].raw); }
QString label(VornPostAction action) { return QString::fromLatin1(postActionRows[size_t(action)].label); }
bool isRelease(VornPostAction action) { return postActionRows[size_t(action)].release; }

// Searches through rawValue over allPostActions, since the action table has no column to return.
// An action missing from that array could be written but never parsed.
std::optional<VornPostAction> postAction(const QString &raw)
{
    for (VornPostAction action : allPostActions)
        if (raw == rawValue(action))
            return action;
    return std::nullopt;
}

VornPostTarget VornPostTarget::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values fill the fields in declaration order. Both are strings, so swapping them here or
    // in the struct would still compile and would exchange account and provider.
    return {r.text("account_id", {}), r.text("provider", {})};
}

nlohmann::ordered_json VornPostTarget::toWire() const
{
    return WireWriter().text("account_id", accountId).text("provider", provider).done();
}

VornPost VornPost::make(QString id, VornPostStatus status, std::optional<QString> statusWord, QString body,
                        QList<VornPostTarget> targets, std::optional<QString> scheduledAt, std::optional<QString> postedAt,
                        std::optional<QString> approvedBy, std::optional<QString> approvedAt, QString createdBy,
                        int64_t version, QString createdAt, QString updatedAt, std::optional<JSONValue> overrides)
{
    VornPost post;
    post.id = std::move(id);
    post.status = status;
    // A given word wins even if it disagrees with the status, and an empty given word stays empty,
    // because only the optional is tested. Without one, approved yields "approved" and unknown
    // yields an empty word.
    post.statusWord = statusWord ? std::move(*statusWord) : wireWord(status).value_or(QString());
    post.body = std::move(body);
    post.targets = std::move(targets);
    post.scheduledAt = std::move(scheduledAt);
    post.postedAt = std::move(postedAt);
    post.approvedBy = std::move(approvedBy);
    post.approvedAt = std::move(approvedAt);
    post.createdBy = std::move(createdBy);
    post.version = version;
    post.createdAt = std::move(createdAt);
    post.updatedAt = std::move(updatedAt);
    post.overrides = std::move(overrides);
    return post;
}

// Only post_id is read without a fallback or an optional result; the other texts become empty or
// absent, and version starts at 1 like the field's own default.
VornPost VornPost::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPost post;
    post.id = r.text("post_id");
    // The word is stored before it is interpreted, so case and padding survive in statusWord while
    // status gets the normalised reading. The next step reads this field, so the order matters.
    post.statusWord = r.text("status", {});
    post.status = postStatusOfWord(post.statusWord);
    post.body = r.text("body", {});
    post.targets = r.listOr<VornPostTarget>("targets");
    post.scheduledAt = r.optionalText("scheduled_at");
    post.postedAt = r.optionalText("posted_at");
    post.approvedBy = r.optionalText("approved_by");
    post.approvedAt = r.optionalText("approved_at");
    post.createdBy = r.text("created_by", {});
    post.version = r.integer("version", 1);
    post.createdAt = r.text("created_at", {});
    post.updatedAt = r.text("updated_at", {});
    post.overrides = jsonMember(r, "overrides");
    return post;
}

// Writes statusWord, not status. A post received with "Archived" has status unknown but goes back
// out as "Archived"; code that changes status on an existing post must change statusWord too, or
// the old word is written.
nlohmann::ordered_json VornPost::toWire() const
{
    WireWriter w;
    w.text("post_id", id)
        .text("status", statusWord)
        .text("body", body)
        .records("targets", targets)
        .text("scheduled_at", scheduledAt)
        .text("posted_at", postedAt)
        .text("approved_by", approvedBy)
        .text("approved_at", approvedAt)
        .text("created_by", createdBy)
        .integer("version", version)
        .text("created_at", createdAt)
        .text("updated_at", updatedAt);
    // The optional is dereferenced, so it must hold a value; without one the key is left out.
    if (overrides)
        w.value("overrides", orderedJSON(*overrides));
    return w.done();
}

QString VornPost::firstLine() const
{
    // Built once and reused by later calls. Besides the usual line ends it splits at vertical tab,
    // form feed, next line, and the Unicode line and paragraph separators.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    const QStringList pieces = body.split(breaks, Qt::SkipEmptyParts);
    // SkipEmptyParts drops empty pieces but not pieces made of spaces: "\n\n Hello \nWorld" gives
    // "Hello", while "  \nHello" picks the blank first piece and ends as "Post". With no pieces at
    // all the body is empty or only breaks, and trimming it also leads to "Post".
    const QString line = (pieces.isEmpty() ? body : pieces.first()).trimmed();
    return line.isEmpty() ? QStringLiteral("Post") : line;
}

// Targets with an empty provider are skipped. For providers a, b, a the result is a, b; the linear
// contains check keeps that order without a separate set.
QStringList VornPost::providers() const
{
    QStringList words;
    for (const VornPostTarget &target : targets)
        if (!target.provider.isEmpty() && !words.contains(target.provider))
            words.append(target.provider);
    return words;
}

VornPostMedia VornPostMedia::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostMedia media;
    media.id = r.text("media_id", {});
    // The fallback repeats the field's default in the struct, so a decoded medium without a kind
    // equals one built in code; change both together.
    media.kind = r.text("kind", QStringLiteral("image"));
    media.url = r.text("url", {});
    media.mimeType = r.optionalText("mime_type");
    media.width = r.optionalInteger("width");
    media.height = r.optionalInteger("height");
    media.position = r.integer("position", 0);
    return media;
}

nlohmann::ordered_json VornPostMedia::toWire() const
{
    return WireWriter()
        .text("media_id", id)
        .text("kind", kind)
        .text("url", url)
        .integer("width", width)
        .integer("height", height)
        .integer("position", position)
        .text("mime_type", mimeType)
        .done();
}

VornPostMediaRef VornPostMediaRef::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Unlike a stored medium, a reference supplies no fallback for url or kind. Values are placed
    // by field order, and url and kind are both strings, so the compiler would not notice a swap.
    return {r.text("url"), r.text("kind"), r.optionalText("mime_type")};
}

nlohmann::ordered_json VornPostMediaRef::toWire() const
{
    return WireWriter().text("url", url).text("kind", kind).text("mime_type", mimeType).done();
}

VornPostAttempt VornPostAttempt::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostAttempt attempt;
    attempt.id = r.text("attempt_id", {});
    attempt.accountId = r.text("account_id", {});
    attempt.provider = r.text("provider", {});
    attempt.attemptNumber = r.integer("attempt_number", 1);
    // With neither key present the status falls back to empty text, so succeeded() is false.
    attempt.status = statusOrFallback(r, "attempt_status", {});
    attempt.platformPostId = r.optionalText("platform_post_id");
    attempt.platformPostUrl = r.optionalText("platform_post_url");
    attempt.errorMessage = r.optionalText("error_message");
    attempt.nextRetryAt = r.optionalText("next_retry_at");
    attempt.startedAt = r.optionalText("started_at");
    attempt.completedAt = r.optionalText("completed_at");
    return attempt;
}

nlohmann::ordered_json VornPostAttempt::toWire() const
{
    return WireWriter()
        .text("attempt_id", id)
        .text("account_id", accountId)
        .text("provider", provider)
        .integer("attempt_number", attemptNumber)
        .text("status", status)
        .text("platform_post_id", platformPostId)
        .text("platform_post_url", platformPostUrl)
        .text("error_message", errorMessage)
        .text("next_retry_at", nextRetryAt)
        .text("started_at", startedAt)
        .text("completed_at", completedAt)
        .done();
}

// Defined outside the struct because the type is still incomplete within its own body. Every flag
// keeps its false default.
const VornPostActions VornPostActions::none{};

// A missing flag reads as false, so an action is open only when the platform says so.
VornPostActions VornPostActions::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostActions can;
    can.edit = r.flag("edit", false);
    can.submit = r.flag("submit", false);
    can.approve = r.flag("approve", false);
    can.reject = r.flag("reject", false);
    can.cancel = r.flag("cancel", false);
    can.retry = r.flag("retry", false);
    can.postNow = r.flag("post_now", false);
    can.schedule = r.flag("schedule", false);
    return can;
}

nlohmann::ordered_json VornPostActions::toWire() const
{
    return WireWriter()
        .flag("edit", edit)
        .flag("submit", submit)
        .flag("approve", approve)
        .flag("reject", reject)
        .flag("cancel", cancel)
        .flag("retry", retry)
        .flag("schedule", schedule)
        .flag("post_now", postNow)
        .done();
}

VornPostDetail VornPostDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostDetail detail;
    // The post is the one part with no fallback; missing lists become empty below.
    detail.post = r.record<VornPost>("post");
    detail.media = r.listOr<VornPostMedia>("media");
    detail.attempts = r.listOr<VornPostAttempt>("attempts");
    // Without a "can" object the user is offered no action at all, rather than a guess from the
    // post's status.
    detail.can = r.optionalRecord<VornPostActions>("can").value_or(VornPostActions::none);
    return detail;
}

nlohmann::ordered_json VornPostDetail::toWire() const
{
    return WireWriter().record("post", post).records("media", media).records("attempts", attempts).record("can", can).done();
}

PostPage PostPage::make(QList<VornPost> posts, std::optional<int64_t> count, int64_t limit, int64_t offset, bool hasMore)
{
    PostPage page;
    // Must run before the posts are moved on the next step, since the size is read from the
    // parameter. Three posts without a count give 3; a given count is kept even if it differs from
    // the list's size.
    page.count = count.value_or(posts.size());
    page.posts = std::move(posts);
    page.limit = limit;
    page.offset = offset;
    page.hasMore = hasMore;
    return page;
}

PostPage PostPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    PostPage page;
    page.posts = r.listOr<VornPost>("posts");
    const int64_t onPage = page.posts.size();
    // Posts are decoded first because their number stands in for a missing count and limit.
    page.count = r.integer("count", onPage);
    // The floor of 1 applies to the fallback: 20 posts without a limit give 20, and an empty page
    // gives 1 instead of 0. The explicit template argument is needed because the literal 1 is an
    // int.
    page.limit = r.integer("limit", std::max<int64_t>(onPage, 1));
    page.offset = r.integer("offset", 0);
    page.hasMore = r.flag("has_more", false);
    return page;
}

nlohmann::ordered_json PostPage::toWire() const
{
    return WireWriter()
        .records("posts", posts)
        .integer("count", count)
        .integer("limit", limit)
        .integer("offset", offset)
        .flag("has_more", hasMore)
        .done();
}

std::optional<int64_t> PostPage::nextOffset() const
{
    if (!hasMore)
        return std::nullopt;
    // Steps by the posts actually received, not by limit. At offset 40 with limit 20 and 17 posts
    // the next page starts at 57, so a short page leaves no gap.
    return offset + posts.size();
}

VornSocialAccount VornSocialAccount::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornSocialAccount account;
    account.id = r.text("account_id");
    account.provider = r.text("provider", {});
    account.handle = r.optionalText("handle");
    // An account with neither status key counts as active, so isActive() is true for it. This
    // differs from an attempt, whose status falls back to empty text.
    account.status = statusOrFallback(r, "account_status", QStringLiteral("active"));
    account.connectedAt = r.optionalText("connected_at");
    account.expiresAt = r.optionalText("expires_at");
    account.lastError = r.optionalText("last_error");
    account.charLimit = r.optionalInteger("char_limit");
    account.cadence = jsonMember(r, "cadence");
    account.canDisconnect = r.flag("can_disconnect", false);
    return account;
}

nlohmann::ordered_json VornSocialAccount::toWire() const
{
    // A named writer is used instead of one chain so that cadence can be added conditionally
    // between char_limit and can_disconnect.
    WireWriter w;
    w.text("account_id", id)
        .text("provider", provider)
        .text("handle", handle)
        .text("status", status)
        .text("connected_at", connectedAt)
        .text("expires_at", expiresAt)
        .text("last_error", lastError)
        .integer("char_limit", charLimit);
    if (cadence)
        w.value("cadence", orderedJSON(*cadence));
    return w.flag("can_disconnect", canDisconnect).done();
}

VornConnectableProvider VornConnectableProvider::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("provider", {}), r.flag("enabled", false), r.optionalText("reason")};
}

nlohmann::ordered_json VornConnectableProvider::toWire() const
{
    return WireWriter().text("provider", provider).flag("enabled", enabled).text("reason", reason).done();
}

VornPostsAccounts VornPostsAccounts::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.listOr<VornSocialAccount>("accounts"), r.listOr<VornConnectableProvider>("connectable")};
}

nlohmann::ordered_json VornPostsAccounts::toWire() const
{
    return WireWriter().records("accounts", accounts).records("connectable", connectable).done();
}

// The search stops at the first matching id even if that account has no limit. An empty result
// therefore means either an unknown account or one without a limit, and callers cannot tell which.
std::optional<int64_t> VornPostsAccounts::charLimit(const QString &accountId) const
{
    for (const VornSocialAccount &account : accounts)
        if (account.id == accountId)
            return account.charLimit;
    return std::nullopt;
}

// Body, targets and media are read without the fallbacks a stored post gets: the lists use list
// where VornPost uses listOr.
VornPostDraft VornPostDraft::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostDraft draft;
    draft.body = r.text("body");
    draft.targets = r.list<VornPostTarget>("targets");
    draft.media = r.list<VornPostMediaRef>("media");
    draft.overrides = jsonMember(r, "overrides");
    draft.scheduledAt = r.optionalText("scheduled_at");
    return draft;
}

nlohmann::ordered_json VornPostDraft::toWire() const
{
    WireWriter w;
    w.text("body", body).records("targets", targets).records("media", media);
    if (overrides)
        w.value("overrides", orderedJSON(*overrides));
    return w.text("scheduled_at", scheduledAt).done();
}

VornPostPatch VornPostPatch::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornPostPatch patch;
    patch.body = r.optionalText("body");
    // The presence check keeps two meanings apart: no list leaves the post's targets alone, while
    // a held empty list replaces them with none. Reading the list unconditionally would lose that
    // difference. Media follows the same rule.
    if (r.has("targets"))
        patch.targets = r.list<VornPostTarget>("targets");
    if (r.has("media"))
        patch.media = r.list<VornPostMediaRef>("media");
    patch.overrides = jsonMember(r, "overrides");
    patch.scheduledAt = r.optionalText("scheduled_at");
    return patch;
}

nlohmann::ordered_json VornPostPatch::toWire() const
{
    WireWriter w;
    w.text("body", body);
    // Tests whether a list is held, not whether it has entries, so an empty replacement list still
    // reaches the writer.
    if (targets)
        w.records("targets", *targets);
    if (media)
        w.records("media", *media);
    if (overrides)
        w.value("overrides", orderedJSON(*overrides));
    return w.text("scheduled_at", scheduledAt).done();
}

// The qHash overloads must agree with the defaulted equality: equal records need equal hashes, so
// hash only fields that operator== compares. A field added to a struct should be added to its
// overload as well, or records differing only there will collide.
size_t qHash(const VornPostTarget &target, size_t seed)
{
    return hashCombine(seed, fieldsHash(target.accountId, target.provider));
}

size_t qHash(const VornPost &post, size_t seed)
{
    const size_t fields = fieldsHash(post.id, post.status, post.statusWord, post.body, post.scheduledAt, post.postedAt,
                                     post.approvedBy, post.approvedAt, post.createdBy, post.version, post.createdAt,
                                     post.updatedAt);
    // Targets and overrides are not plain fields, so they are hashed by their own helpers and
    // mixed in afterwards. The caller's seed enters once, at the outermost step.
    return hashCombine(seed, hashCombine(hashCombine(fields, recordsHash(post.targets)), jsonHash(post.overrides)));
}

size_t qHash(const VornPostMedia &media, size_t seed)
{
    return hashCombine(seed, fieldsHash(media.id, media.kind, media.url, media.mimeType, media.width, media.height,
                                        media.position));
}

size_t qHash(const VornPostMediaRef &media, size_t seed)
{
    return hashCombine(seed, fieldsHash(media.url, media.kind, media.mimeType));
}

size_t qHash(const VornPostAttempt &attempt, size_t seed)
{
    return hashCombine(seed, fieldsHash(attempt.id, attempt.accountId, attempt.provider, attempt.attemptNumber,
                                        attempt.status, attempt.platformPostId, attempt.platformPostUrl,
                                        attempt.errorMessage, attempt.nextRetryAt, attempt.startedAt,
                                        attempt.completedAt));
}

size_t qHash(const VornPostActions &can, size_t seed)
{
    return hashCombine(seed, fieldsHash(can.edit, can.submit, can.approve, can.reject, can.cancel, can.retry,
                                        can.postNow, can.schedule));
}

size_t qHash(const VornPostDetail &detail, size_t seed)
{
    const size_t lists = hashCombine(recordsHash(detail.media), recordsHash(detail.attempts));
    // The nested post and actions are hashed with the default seed of 0 and then combined, so the
    // caller's seed affects only the final mix.
    return hashCombine(seed, hashCombine(hashCombine(qHash(detail.post), lists), qHash(detail.can)));
}

size_t qHash(const VornSocialAccount &account, size_t seed)
{
    const size_t fields = fieldsHash(account.id, account.provider, account.handle, account.status, account.connectedAt,
                                     account.expiresAt, account.lastError, account.charLimit, account.canDisconnect);
    // Cadence is free-form JSON and goes through jsonHash, which also covers an account without
    // one.
    return hashCombine(seed, hashCombine(fields, jsonHash(account.cadence)));
}

size_t qHash(const VornConnectableProvider &provider, size_t seed)
{
    return hashCombine(seed, fieldsHash(provider.provider, provider.enabled, provider.reason));
}

} // namespace VornAPIKit
