/*
 * Keeps posts and runs them through their life: draft, waiting for approval, approved or
 * scheduled, published or withdrawn. New posts enter through createPost, and later changes to a
 * stored post go through mutatePost, which checks version, status and permission before it writes.
 * postActions is the one table of who may do what, used both for that check and for the flags in
 * postDetail. Media and attempts live in separate maps keyed by post id, and postDetail joins them
 * again. Times come from postStamp, whose text sorts in time order.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace VornAPIKit {

namespace {

// Fixed-width UTC text, largest unit first, so comparing two stamps as strings compares their
// times. postStamp and listPosts depend on that.
const QString postStampFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

VornError postRefusal(int status, const QString &code) { return VornError::rejected(status, code); }

QString formatPostStamp(const QDateTime &time) { return QLocale::c().toString(time.toUTC(), postStampFormat); }

// Text in another form gives nullopt, so the caller has to handle a stamp it can't read.
std::optional<QDateTime> parsePostStamp(const QString &text)
{
    QDateTime time = QLocale::c().toDateTime(text, postStampFormat);
    if (!time.isValid())
        return std::nullopt;
    // The text is UTC whatever zone the process runs in.
    return QDateTime(time.date(), time.time(), QTimeZone::utc());
}

JSONValue statusHint(const VornPost &post) { return JSONValue::object({{QStringLiteral("status"), post.statusWord}}); }

} // namespace

// The role is compared without regard to case, so "admin" and "ADMIN" both count. If the active
// workspace isn't listed the answer is false.
bool MemoryState::Turn::isWorkspaceAdmin() const
{
    for (const Workspace &workspace : fields.seed.workspaces)
        if (workspace.id == fields.activeWorkspaceId)
            return workspace.role.toUpper() == u"ADMIN";
    return false;
}

// A draft is open to any member, and so is withdrawing a post that waits for approval. Once a post
// is approved, scheduled or failed, its actions are for admins. A change here alters both the
// flags shown to the caller and what mutatePost accepts.
VornPostActions MemoryState::Turn::postActions(VornPostStatus status) const
{
    const bool admin = isWorkspaceAdmin();
    VornPostActions can;
    switch (status) {
    case VornPostStatus::draft:
        can.edit = can.submit = can.cancel = true;
        break;
    case VornPostStatus::pendingApproval:
        can.approve = can.reject = admin;
        can.cancel = true;
        break;
    case VornPostStatus::approved:
    case VornPostStatus::scheduled:
        can.edit = can.cancel = admin;
        break;
    case VornPostStatus::failed:
        can.retry = can.cancel = admin;
        break;
    // These states set no flag: the post is on its way, finished, or not understood.
    case VornPostStatus::posting:
    case VornPostStatus::published:
    case VornPostStatus::withdrawn:
    case VornPostStatus::unknown:
        break;
    }
    return can;
}

QString MemoryState::Turn::postStamp()
{
    const QDateTime now = fields.postsClock ? fields.postsClock() : QDateTime::currentDateTimeUtc();
    QString stamp = formatPostStamp(now);
    if (!(fields.lastPostStamp < stamp)) {
        if (const auto last = parsePostStamp(fields.lastPostStamp))
            stamp = formatPostStamp(last->addMSecs(1));
    }
    fields.lastPostStamp = stamp;
    return stamp;
}

// Filters first and pages afterwards, so offset counts matching posts only. A negative offset is
// read as 0, and limit is held between 1 and 50: 0 becomes 1 and 200 becomes 50.
PostPage MemoryState::Turn::listPosts(std::optional<VornPostStatus> status, int64_t limit, int64_t offset) const
{
    QList<VornPost> matching;
    for (const VornPost &post : fields.seed.posts)
        if (!status || post.status == *status)
            matching.append(post);
    // Newest first. The stable sort leaves posts with equal creation times in stored order, so
    // pages don't shift between calls.
    std::stable_sort(matching.begin(), matching.end(),
                     [](const VornPost &a, const VornPost &b) { return a.createdAt > b.createdAt; });

    const int64_t from = std::max<int64_t>(offset, 0);
    const int64_t size = std::clamp<int64_t>(limit, 1, 50);
    const int64_t total = matching.size();
    // An offset at or past the end gives an empty page. With 120 matches, offset 100 and limit 50,
    // the page holds 20 posts, and since 100 + 20 isn't below 120 no further page is announced.
    QList<VornPost> page = from < total ? matching.mid(qsizetype(from), qsizetype(size)) : QList<VornPost>{};
    const int64_t count = page.size();
    return PostPage::make(std::move(page), count, size, from, from + count < total);
}

// Throws 404 instead of returning a marker, so callers can use the index at once. Adding a post at
// the front shifts the indexes, so don't keep one across createPost.
qsizetype MemoryState::Turn::postIndex(const QString &id) const
{
    const QList<VornPost> &posts = fields.seed.posts;
    for (qsizetype index = 0; index < posts.size(); ++index)
        if (posts[index].id == id)
            return index;
    throw postRefusal(404, VornPostsErrorCode::notFound);
}

// Reads everything afresh from the store, which is why the writing methods end with it. A post
// without entries in the side maps keeps the detail's default lists.
VornPostDetail MemoryState::Turn::postDetail(const QString &id) const
{
    const VornPost &post = fields.seed.posts[postIndex(id)];
    VornPostDetail detail;
    detail.post = post;
    if (const auto media = fields.seed.postMedia.find(id); media != fields.seed.postMedia.end())
        detail.media = media->second;
    if (const auto attempts = fields.seed.postAttempts.find(id); attempts != fields.seed.postAttempts.end())
        detail.attempts = attempts->second;
    detail.can = postActions(post.status);
    return detail;
}

void MemoryState::Turn::validatePostTargets(const QList<VornPostTarget> &targets) const
{
    // Revoked accounts still count: a disconnect leaves the account a valid target.
    const QList<VornSocialAccount> &accounts = fields.seed.socialAccounts;
    // One unlisted account refuses the whole list, while an empty list passes.
    for (const VornPostTarget &target : targets) {
        const bool listed = std::any_of(accounts.begin(), accounts.end(),
                                        [&](const VornSocialAccount &account) { return account.id == target.accountId; });
        if (!listed)
            throw postRefusal(400, VornPostsErrorCode::unknownTarget);
    }
}

// Position is the place in the list, from 0. Ids are new on each call, so replacing a post's media
// gives new ids even for the same files.
QList<VornPostMedia> MemoryState::Turn::makePostMedia(const QList<VornPostMediaRef> &refs)
{
    QList<VornPostMedia> media;
    for (qsizetype index = 0; index < refs.size(); ++index) {
        VornPostMedia medium;
        medium.id = nextId(QStringLiteral("media"));
        medium.kind = refs[index].kind;
        medium.url = refs[index].url;
        medium.mimeType = refs[index].mimeType;
        medium.position = index;
        media.append(medium);
    }
    return media;
}

VornPostDetail MemoryState::Turn::createPost(const VornPostDraft &draft, VornPostAction action)
{
    // A body of nothing but white space counts as empty, yet the text is stored untrimmed below.
    if (draft.body.trimmed().isEmpty())
        throw postRefusal(400, VornPostsErrorCode::emptyBody);
    validatePostTargets(draft.targets);
    const QString stamp = postStamp();
    const QString user = fields.seed.profile.userId;
    const bool admin = isWorkspaceAdmin();

    VornPost post;
    post.scheduledAt = draft.scheduledAt;
    switch (action) {
    case VornPostAction::draft:
        post.status = VornPostStatus::draft;
        break;
    case VornPostAction::submit:
        post.status = VornPostStatus::pendingApproval;
        break;
    case VornPostAction::schedule:
        // An admin's schedule needs no second person: the post is approved at once in the admin's
        // own name. Anyone else's waits for approval.
        post.status = admin ? VornPostStatus::approved : VornPostStatus::pendingApproval;
        if (admin) {
            post.approvedBy = user;
            post.approvedAt = stamp;
        }
        // Without a chosen time the post is due now. The submit action leaves the time empty
        // instead, and approval fills it in later.
        if (!post.scheduledAt)
            post.scheduledAt = stamp;
        break;
    case VornPostAction::postNow:
        // Refused before an id is taken or anything is stored.
        if (!admin)
            throw postRefusal(403, VornPostsErrorCode::forbidden);
        post.status = VornPostStatus::published;
        // Publishing now overrides a time given in the draft.
        post.scheduledAt = stamp;
        post.postedAt = stamp;
        break;
    }
    post.id = nextId(QStringLiteral("post-mem"));
    post.statusWord = wireWord(post.status).value_or(QString());
    post.body = draft.body;
    post.targets = draft.targets;
    post.overrides = draft.overrides;
    post.createdBy = user;
    // The first version. A caller must send this number back with its first change, and mutatePost
    // raises it by one each time.
    post.version = 1;
    post.createdAt = stamp;
    post.updatedAt = stamp;
    fields.seed.posts.prepend(post);

    if (!draft.media.isEmpty())
        fields.seed.postMedia[post.id] = makePostMedia(draft.media);
    if (action == VornPostAction::postNow) {
        // Publishing happens within this call, so each target gets one finished, successful
        // attempt with the same start and end time.
        QList<VornPostAttempt> attempts;
        for (const VornPostTarget &target : draft.targets) {
            VornPostAttempt attempt;
            attempt.id = nextId(QStringLiteral("attempt"));
            attempt.accountId = target.accountId;
            attempt.provider = target.provider;
            attempt.attemptNumber = 1;
            attempt.status = QStringLiteral("success");
            attempt.platformPostId = QStringLiteral("mem-") + post.id + u'-' + target.provider;
            attempt.startedAt = stamp;
            attempt.completedAt = stamp;
            attempts.append(attempt);
        }
        fields.seed.postAttempts[post.id] = attempts;
    }
    emitChange(QStringLiteral("post.created"), QStringLiteral("post"), post.id, user, statusHint(post));
    return postDetail(post.id);
}

// The checks run in a fixed order that decides which error a caller sees: unknown post, stale
// version, wrong status, missing permission. flag names the member of VornPostActions that must be
// true. change gets a copy of the post and the new stamp, and returns the edited copy.
VornPostDetail MemoryState::Turn::mutatePost(const QString &id, int64_t version,
                                             std::initializer_list<VornPostStatus> allowed, bool VornPostActions::*flag,
                                             const std::function<VornPost(VornPost, const QString &)> &change)
{
    const qsizetype index = postIndex(id);
    const VornPost &stored = fields.seed.posts[index];
    // Guards against lost updates: with version 3 stored, a caller that read version 2 is refused,
    // and one that sends 3 leaves the post at 4.
    if (stored.version != version)
        throw postRefusal(409, VornPostsErrorCode::versionConflict);
    if (std::find(allowed.begin(), allowed.end(), stored.status) == allowed.end())
        throw postRefusal(409, VornPostsErrorCode::invalidState);
    if (!(postActions(stored.status).*flag))
        throw postRefusal(403, VornPostsErrorCode::forbidden);

    const QString stamp = postStamp();
    VornPost changed = change(stored, stamp);
    // Restored from the stored post, so a change function can't alter a post's identity or origin.
    // stored refers to the list entry itself and must be read before that entry is overwritten.
    changed.id = stored.id;
    changed.createdBy = stored.createdBy;
    changed.createdAt = stored.createdAt;
    changed.version = version + 1;
    changed.updatedAt = stamp;
    // Derived again from the status, so the word and the enum can't drift apart.
    changed.statusWord = wireWord(changed.status).value_or(QString());
    fields.seed.posts[index] = changed;

    emitChange(QStringLiteral("post.updated"), QStringLiteral("post"), id, fields.seed.profile.userId, statusHint(changed));
    return postDetail(id);
}

// Fields absent from the patch keep their stored value, and status and approval stay as they are.
// A post waiting for approval can't be edited and gives invalidState. Body and targets are checked
// before mutatePost, so a bad patch writes nothing.
VornPostDetail MemoryState::Turn::updatePost(const QString &id, int64_t version, const VornPostPatch &patch)
{
    if (patch.body && patch.body->trimmed().isEmpty())
        throw postRefusal(400, VornPostsErrorCode::emptyBody);
    if (patch.targets)
        validatePostTargets(*patch.targets);
    mutatePost(id, version, {VornPostStatus::draft, VornPostStatus::approved, VornPostStatus::scheduled},
               &VornPostActions::edit, [&](VornPost post, const QString &) {
                   if (patch.body)
                       post.body = *patch.body;
                   if (patch.targets)
                       post.targets = *patch.targets;
                   if (patch.scheduledAt)
                       post.scheduledAt = patch.scheduledAt;
                   if (patch.overrides)
                       post.overrides = patch.overrides;
                   return post;
               });
    // Replaced only after mutatePost has accepted the edit, so a refused one keeps the old media.
    // An empty list in the patch removes the media, while an absent one leaves them.
    if (patch.media)
        fields.seed.postMedia[id] = makePostMedia(*patch.media);
    // The detail mutatePost returned was read before the media changed, so it is read again.
    return postDetail(id);
}

// Each transition names the statuses it may start from, the permission it needs and the fields it
// sets, and leaves the checking to mutatePost.
VornPostDetail MemoryState::Turn::transitionPost(PostTransition transition, const QString &id, int64_t version)
{
    const QString user = fields.seed.profile.userId;
    switch (transition) {
    case PostTransition::submit:
        return mutatePost(id, version, {VornPostStatus::draft}, &VornPostActions::submit, [](VornPost post, const QString &) {
            post.status = VornPostStatus::pendingApproval;
            return post;
        });
    case PostTransition::approve:
        return mutatePost(id, version, {VornPostStatus::pendingApproval}, &VornPostActions::approve,
                          [&](VornPost post, const QString &stamp) {
                              post.status = VornPostStatus::approved;
                              post.approvedBy = user;
                              post.approvedAt = stamp;
                              // A time chosen earlier is kept. Otherwise the post is due from the
                              // moment of approval.
                              if (!post.scheduledAt)
                                  post.scheduledAt = stamp;
                              return post;
                          });
    case PostTransition::reject:
        return mutatePost(id, version, {VornPostStatus::pendingApproval}, &VornPostActions::reject,
                          [](VornPost post, const QString &) {
                              // Back to draft, so the post can be edited and submitted again, with
                              // any approval details cleared.
                              post.status = VornPostStatus::draft;
                              post.approvedBy.reset();
                              post.approvedAt.reset();
                              return post;
                          });
    case PostTransition::cancel:
        return mutatePost(id, version,
                          {VornPostStatus::draft, VornPostStatus::pendingApproval, VornPostStatus::approved,
                           VornPostStatus::scheduled, VornPostStatus::failed},
                          &VornPostActions::cancel, [](VornPost post, const QString &) {
                              // The post stays in the list as withdrawn, a status from which no
                              // transition leads on.
                              post.status = VornPostStatus::withdrawn;
                              return post;
                          });
    case PostTransition::retry:
        return mutatePost(id, version, {VornPostStatus::failed}, &VornPostActions::retry,
                          [](VornPost post, const QString &stamp) {
                              // Goes straight back to scheduled, due now, without a new approval.
                              post.status = VornPostStatus::scheduled;
                              post.scheduledAt = stamp;
                              return post;
                          });
    }
    // Reached only by a value outside the named transitions.
    throw postRefusal(409, VornPostsErrorCode::invalidState);
}

// The account is marked, not removed, so posts that target it still pass validatePostTargets. With
// canDisconnect cleared, a second call gives 403 and not 404.
void MemoryState::Turn::disconnectAccount(const QString &id)
{
    QList<VornSocialAccount> &accounts = fields.seed.socialAccounts;
    const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const VornSocialAccount &a) { return a.id == id; });
    if (account == accounts.end())
        throw postRefusal(404, VornPostsErrorCode::notFound);
    if (!account->canDisconnect)
        throw postRefusal(403, VornPostsErrorCode::forbidden);
    account->status = QStringLiteral("revoked");
    account->canDisconnect = false;
}

// An empty function brings back the system clock, because postStamp tests for one before calling
// it.
void MemoryState::setPostsClock(std::function<QDateTime()> clock)
{
    transact([&](Turn &turn) { turn.fields.postsClock = std::move(clock); });
}

void MemoryState::setDocsClock(std::function<QDateTime()> clock)
{
    transact([&](Turn &turn) { turn.fields.docsClock = std::move(clock); });
}

} // namespace VornAPIKit
