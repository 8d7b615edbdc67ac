#include "StreamItems.h"
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryEventsService.h"
#include "VornAPIKit/Memory/MemoryPostsService.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EventsFrame.h"
#include "VornAPIKit/Models/PostRecords.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace PS = MemoryPostsSeed;

const MemorySeed &demoSeed()
{
    static const MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    return seed;
}

MemorySeed asMember(MemorySeed seed)
{
    for (Workspace &workspace : seed.workspaces)
        workspace.role = QStringLiteral("MEMBER");
    return seed;
}

// One state over a seed, signed in, with a clock the test moves by hand.
struct Posts {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state;
    MemoryPostsService service;
    QDateTime now = QDateTime(QDate(2026, 9, 1), QTime(12, 0), QTimeZone::utc());

    explicit Posts(MemorySeed seed = demoSeed()) : state(MemoryState::create(std::move(seed))), service(state, store)
    {
        store->save({"a", "r", 1});
        state->setPostsClock([this] { return now; });
    }

    // What a refused operation must leave as it was: everything the posts touch, the id counter
    // and the event sequence.
    struct Snapshot {
        QList<VornPost> posts;
        std::map<QString, QList<VornPostMedia>> media;
        std::map<QString, QList<VornPostAttempt>> attempts;
        QList<VornSocialAccount> accounts;
        int64_t seq = 0;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot()
    {
        return state->transact([&](MemoryState::Turn &turn) {
            const MemorySeed &seed = turn.fields.seed;
            return Snapshot{seed.posts, seed.postMedia, seed.postAttempts, seed.socialAccounts, 0};
        });
    }
    Snapshot fullSnapshot()
    {
        Snapshot s = snapshot();
        s.seq = state->eventSeq();
        return s;
    }
    QString lastStamp()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.lastPostStamp; });
    }
    // Peeks at the shared counter without moving it for the test's later ids.
    int64_t counter()
    {
        return state->transact([](MemoryState::Turn &turn) {
            const QString id = turn.nextId(QStringLiteral("probe"));
            return id.mid(6).toLongLong();
        });
    }
    void setStatus(const QString &id, VornPostStatus status, const QString &word)
    {
        state->transact([&](MemoryState::Turn &turn) {
            for (VornPost &post : turn.fields.seed.posts)
                if (post.id == id) {
                    post.status = status;
                    post.statusWord = word;
                }
        });
    }
};

VornError refusal(int status, const QString &code) { return VornError::rejected(status, code); }

VornPostDraft draft(QString body, QList<VornPostTarget> targets = {}, QList<VornPostMediaRef> media = {})
{
    return VornPostDraft{std::move(body), std::move(targets), std::move(media), std::nullopt, std::nullopt};
}

const VornPostTarget xCompany{PS::xCompany, QStringLiteral("x")};
const VornPostTarget xProduct{PS::xProduct, QStringLiteral("x")};

QStringList idsOf(const QList<VornPost> &posts)
{
    QStringList ids;
    for (const VornPost &post : posts)
        ids << post.id;
    return ids;
}

enum class Op { update, submit, approve, reject, cancel, retry };

QCoro::Task<VornPostDetail> perform(MemoryPostsService &service, Op op, const QString &id, int version)
{
    switch (op) {
    case Op::update: {
        VornPostPatch patch;
        patch.body = QStringLiteral("Changed");
        return service.update(id, version, patch);
    }
    case Op::submit:
        return service.submit(id, version);
    case Op::approve:
        return service.approve(id, version);
    case Op::reject:
        return service.reject(id, version, QStringLiteral("Not yet"));
    case Op::cancel:
        return service.cancel(id, version);
    case Op::retry:
        return service.retry(id, version);
    }
    return service.get(id);
}

} // namespace

TEST(MemoryPostsService, ListsTheSeedByPages)
{
    Posts posts;
    const QStringList seeded = idsOf(demoSeed().posts);
    const struct {
        std::optional<VornPostStatus> status;
        int limit, offset;
        QStringList ids;
        int64_t limitOut, offsetOut;
        bool hasMore;
    } cases[] = {
        {std::nullopt, 10, 0, seeded, 10, 0, false},
        {std::nullopt, 5, 0, seeded.mid(0, 5), 5, 0, true},
        {std::nullopt, 5, 5, seeded.mid(5), 5, 5, false},
        {std::nullopt, 0, 0, seeded.mid(0, 1), 1, 0, true},
        {std::nullopt, -4, 2, seeded.mid(2, 1), 1, 2, true},
        {std::nullopt, 500, 0, seeded, 50, 0, false},
        {std::nullopt, 3, -3, seeded.mid(0, 3), 3, 0, true},
        {std::nullopt, 3, 7, {}, 3, 7, false},
        {std::nullopt, 3, 70, {}, 3, 70, false},
        {VornPostStatus::withdrawn, 10, 0, {PS::smokePost}, 10, 0, false},
        {VornPostStatus::draft, 10, 0, {}, 10, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.limit << " " << c.offset);
        const PostPage page = run(posts.service.list(c.status, c.limit, c.offset));
        EXPECT_EQ(idsOf(page.posts), c.ids);
        EXPECT_EQ(page.count, c.ids.size());
        EXPECT_EQ(page.limit, c.limitOut);
        EXPECT_EQ(page.offset, c.offsetOut);
        EXPECT_EQ(page.hasMore, c.hasMore);
    }
}

TEST(MemoryPostsService, TheSeedHoldsTheTablesShape)
{
    const MemorySeed &seed = demoSeed();
    QStringList providers;
    for (const VornSocialAccount &account : seed.socialAccounts) {
        providers << account.provider;
        EXPECT_EQ(account.status, "active");
        EXPECT_TRUE(account.canDisconnect);
        EXPECT_FALSE(account.lastError || account.cadence);
    }
    EXPECT_EQ(providers, (QStringList{"facebook", "instagram", "threads", "x", "x"}));
    QStringList connectable;
    for (const VornConnectableProvider &provider : seed.connectableProviders)
        connectable << provider.provider + (provider.enabled ? "+" : "-");
    EXPECT_EQ(connectable, (QStringList{"bluesky+", "mastodon+", "linkedin-", "tiktok-"}));

    const struct {
        QString id;
        VornPostStatus status;
        int64_t version;
        qsizetype targets, media, attempts;
        bool approved;
    } rows[] = {
        {PS::notesPost, VornPostStatus::published, 3, 2, 0, 2, false},
        {PS::launchPost, VornPostStatus::published, 4, 3, 1, 3, true},
        {PS::smokePost, VornPostStatus::withdrawn, 2, 1, 0, 0, false},
        {PS::taglinePost, VornPostStatus::published, 5, 1, 1, 3, false},
        {PS::taglineLinkPost, VornPostStatus::published, 3, 1, 1, 1, false},
        {PS::invitePost, VornPostStatus::published, 3, 1, 0, 1, false},
        {PS::wishPost, VornPostStatus::published, 9, 2, 0, 4, false},
    };
    ASSERT_EQ(seed.posts.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const VornPost &post = seed.posts[qsizetype(i)];
        SCOPED_TRACE(post.id.toStdString());
        EXPECT_EQ(post.id, rows[i].id);
        EXPECT_EQ(post.status, rows[i].status);
        EXPECT_EQ(post.version, rows[i].version);
        EXPECT_EQ(post.targets.size(), rows[i].targets);
        EXPECT_EQ(seed.postMedia.contains(post.id) ? seed.postMedia.at(post.id).size() : 0, rows[i].media);
        EXPECT_EQ(seed.postAttempts.contains(post.id) ? seed.postAttempts.at(post.id).size() : 0, rows[i].attempts);
        EXPECT_EQ(post.approvedBy.has_value(), rows[i].approved);
        EXPECT_FALSE(post.overrides);
        EXPECT_EQ(post.scheduledAt.has_value(), post.status == VornPostStatus::published);
        EXPECT_TRUE(post.createdAt >= "2026-08" && post.createdAt < "2026-11");
    }
    EXPECT_EQ(seed.posts[1].approvedAt, seed.posts[1].scheduledAt);
    const QList<VornPostAttempt> &tagline = seed.postAttempts.at(PS::taglinePost);
    EXPECT_EQ(tagline[0].attemptNumber, 2);
    EXPECT_EQ(tagline[0].status, "pending");
    EXPECT_TRUE(tagline[0].startedAt && !tagline[0].completedAt && tagline[0].errorMessage);
    EXPECT_TRUE(tagline[0].errorMessage->contains("returned HTTP 400 Bad Request: {"));
    EXPECT_EQ(tagline[2].attemptNumber, 3);
    EXPECT_TRUE(tagline[2].succeeded());
    const QList<VornPostAttempt> &launch = seed.postAttempts.at(PS::launchPost);
    EXPECT_TRUE(launch[0].platformPostUrl && !launch[1].platformPostUrl && !launch[2].platformPostUrl);
    const VornPostMedia &launchImage = seed.postMedia.at(PS::launchPost).front();
    EXPECT_TRUE(launchImage.url.endsWith("/file") && launchImage.url.contains("/images/"));
    EXPECT_FALSE(launchImage.width);
    EXPECT_EQ(seed.postMedia.at(PS::taglineLinkPost).front().mimeType, "image/png");
}

TEST(MemoryPostsService, EveryStatusAndOperationAsAdminAndMember)
{
    using S = VornPostStatus;
    const QString IS = VornPostsErrorCode::invalidState, F = VornPostsErrorCode::forbidden;
    // The outcome of each operation, as the status word after it or the refusal's code.
    struct Row {
        S status;
        QString admin[6];
        QString member[6];
    };
    const Row rows[] = {
        {S::draft, {"draft", "pending_approval", IS, IS, "withdrawn", IS}, {"draft", "pending_approval", IS, IS, "withdrawn", IS}},
        {S::pendingApproval, {IS, IS, "approved", "draft", "withdrawn", IS}, {IS, IS, F, F, "withdrawn", IS}},
        {S::approved, {"approved", IS, IS, IS, "withdrawn", IS}, {F, IS, IS, IS, F, IS}},
        {S::scheduled, {"scheduled", IS, IS, IS, "withdrawn", IS}, {F, IS, IS, IS, F, IS}},
        {S::posting, {IS, IS, IS, IS, IS, IS}, {IS, IS, IS, IS, IS, IS}},
        {S::published, {IS, IS, IS, IS, IS, IS}, {IS, IS, IS, IS, IS, IS}},
        {S::failed, {IS, IS, IS, IS, "withdrawn", "scheduled"}, {IS, IS, IS, IS, F, F}},
        {S::withdrawn, {IS, IS, IS, IS, IS, IS}, {IS, IS, IS, IS, IS, IS}},
        {S::unknown, {IS, IS, IS, IS, IS, IS}, {IS, IS, IS, IS, IS, IS}},
    };
    const Op ops[] = {Op::update, Op::submit, Op::approve, Op::reject, Op::cancel, Op::retry};
    const MemorySeed memberSeed = asMember(demoSeed());
    for (const Row &row : rows) {
        for (bool admin : {true, false}) {
            for (int o = 0; o < 6; ++o) {
                const QString &expected = admin ? row.admin[o] : row.member[o];
                SCOPED_TRACE(::testing::Message() << rawValue(row.status).toStdString() << (admin ? " admin" : " member")
                                                  << " op " << o);
                Posts posts(admin ? demoSeed() : memberSeed);
                const QString id = PS::notesPost;
                posts.setStatus(id, row.status, row.status == S::unknown ? "archived" : rawValue(row.status));
                auto stream = posts.state->subscribeEvents("ws-harbex", std::nullopt, std::nullopt, std::nullopt);
                const auto before = posts.fullSnapshot();
                const bool refused = expected == IS || expected == F;
                if (refused) {
                    EXPECT_EQ(errorOf(perform(posts.service, ops[o], id, 3)), refusal(expected == IS ? 409 : 403, expected));
                    EXPECT_EQ(posts.fullSnapshot(), before);
                    continue;
                }
                const VornPostDetail detail = run(perform(posts.service, ops[o], id, 3));
                EXPECT_EQ(detail.post.statusWord, expected);
                EXPECT_EQ(detail.post.version, 4);
                EXPECT_EQ(detail.post.updatedAt, "2026-09-01T12:00:00.000Z");
                EXPECT_EQ(detail.can, run(posts.service.get(id)).can);
                const auto frames = firstFrames(stream, 2);
                ASSERT_EQ(frames.size(), 2u);
                EXPECT_EQ(*frames[1].change(), (EventsChange{before.seq + 1, "post.updated", "post", id,
                                                             demoSeed().profile.userId,
                                                             JSONValue::object({{"status", expected}})}));
                EXPECT_EQ(posts.state->eventSeq(), before.seq + 1);
            }
        }
    }
}

TEST(MemoryPostsService, TheActionsOpenToEachRole)
{
    Posts admin;
    Posts member(asMember(demoSeed()));
    const auto can = [](Posts &posts, VornPostStatus status) {
        return posts.state->transact([&](MemoryState::Turn &turn) { return turn.postActions(status); });
    };
    const auto flags = [](const VornPostActions &a) {
        return QString("%1%2%3%4%5%6%7%8")
            .arg(a.edit ? "e" : "-", a.submit ? "s" : "-", a.approve ? "a" : "-", a.reject ? "r" : "-", a.cancel ? "c" : "-",
                 a.retry ? "t" : "-", a.postNow ? "p" : "-", a.schedule ? "h" : "-");
    };
    const struct {
        VornPostStatus status;
        const char *admin, *member;
    } rows[] = {
        {VornPostStatus::draft, "es--c---", "es--c---"},        {VornPostStatus::pendingApproval, "--arc---", "----c---"},
        {VornPostStatus::approved, "e---c---", "--------"},     {VornPostStatus::scheduled, "e---c---", "--------"},
        {VornPostStatus::failed, "----ct--", "--------"},       {VornPostStatus::posting, "--------", "--------"},
        {VornPostStatus::published, "--------", "--------"},    {VornPostStatus::withdrawn, "--------", "--------"},
        {VornPostStatus::unknown, "--------", "--------"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(flags(can(admin, row.status)), row.admin) << rawValue(row.status).toStdString();
        EXPECT_EQ(flags(can(member, row.status)), row.member) << rawValue(row.status).toStdString();
    }
}

TEST(MemoryPostsService, ChecksRunInTheirOrder)
{
    Posts posts;
    const QString missing = QStringLiteral("post-none");
    VornPostPatch blank;
    blank.body = QStringLiteral(" \n\u2029\t");
    VornPostPatch stranger;
    stranger.targets = QList<VornPostTarget>{{QStringLiteral("acct-none"), QStringLiteral("x")}};
    VornPostPatch fine;
    fine.body = QStringLiteral("Fine");
    const auto before = posts.fullSnapshot();
    struct Case {
        QCoro::Task<VornPostDetail> task;
        VornError error;
    };
    Case cases[] = {
        {posts.service.update(missing, 9, blank), refusal(400, "empty_body")},
        {posts.service.update(missing, 9, stranger), refusal(400, "unknown_target")},
        {posts.service.update(missing, 9, fine), refusal(404, "not_found")},
        {posts.service.update(PS::notesPost, 1, fine), refusal(409, "version_conflict")},
        {posts.service.update(PS::notesPost, 3, fine), refusal(409, "invalid_state")},
        {posts.service.approve(missing, 1), refusal(404, "not_found")},
        {posts.service.create(draft(" \r\n ", {{"acct-none", "x"}}), VornPostAction::postNow), refusal(400, "empty_body")},
        {posts.service.create(draft("Hi", {{"acct-none", "x"}}), VornPostAction::postNow), refusal(400, "unknown_target")},
    };
    for (Case &c : cases)
        EXPECT_EQ(errorOf(std::move(c.task)), c.error);
    EXPECT_EQ(posts.fullSnapshot(), before);
    EXPECT_EQ(posts.lastStamp(), "");

    // A member's post-now is refused after the stamp was taken: only the stamp moves.
    Posts member(asMember(demoSeed()));
    const auto memberBefore = member.fullSnapshot();
    const int64_t counter = member.counter();
    EXPECT_EQ(errorOf(member.service.create(draft("Now", {xCompany}), VornPostAction::postNow)), refusal(403, "forbidden"));
    EXPECT_EQ(member.fullSnapshot(), memberBefore);
    EXPECT_EQ(member.lastStamp(), "2026-09-01T12:00:00.000Z");
    EXPECT_EQ(member.counter(), counter + 1);
}

TEST(MemoryPostsService, CreatingByEachAction)
{
    Posts admin;
    const int64_t counter = admin.counter();
    const VornPostDetail now = run(admin.service.create(
        draft(" Launch ", {xCompany, xProduct}, {{"https://cdn/a.png", "image", "image/png"}, {"https://cdn/b.mp4", "video", std::nullopt}}),
        VornPostAction::postNow));
    const QString stamp = "2026-09-01T12:00:00.000Z";
    const QString id = QStringLiteral("post-mem-%1").arg(counter + 1);
    EXPECT_EQ(now.post.id, id);
    EXPECT_EQ(now.post.status, VornPostStatus::published);
    EXPECT_EQ(now.post.body, " Launch ");
    EXPECT_EQ(now.post.createdBy, demoSeed().profile.userId);
    EXPECT_EQ(now.post.version, 1);
    for (const auto &value : {now.post.scheduledAt, now.post.postedAt, std::optional(now.post.createdAt), std::optional(now.post.updatedAt)})
        EXPECT_EQ(value, stamp);
    ASSERT_EQ(now.media.size(), 2);
    EXPECT_EQ(now.media[0], (VornPostMedia{QStringLiteral("media-%1").arg(counter + 2), "image", "https://cdn/a.png", "image/png",
                                           std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(now.media[1].id, QStringLiteral("media-%1").arg(counter + 3));
    EXPECT_EQ(now.media[1].position, 1);
    ASSERT_EQ(now.attempts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(now.attempts[i].id, QStringLiteral("attempt-%1").arg(counter + 4 + i));
        EXPECT_EQ(now.attempts[i].attemptNumber, 1);
        EXPECT_TRUE(now.attempts[i].succeeded());
        EXPECT_EQ(now.attempts[i].platformPostId, "mem-" + id + "-x");
        EXPECT_FALSE(now.attempts[i].platformPostUrl);
        EXPECT_EQ(now.attempts[i].startedAt, stamp);
        EXPECT_EQ(now.attempts[i].completedAt, stamp);
    }
    EXPECT_EQ(now.can, VornPostActions::none);

    const VornPostDetail scheduled = run(admin.service.create(draft("Later"), VornPostAction::schedule));
    EXPECT_EQ(scheduled.post.status, VornPostStatus::approved);
    EXPECT_EQ(scheduled.post.approvedBy, demoSeed().profile.userId);
    EXPECT_EQ(scheduled.post.scheduledAt, "2026-09-01T12:00:00.001Z");
    EXPECT_EQ(scheduled.post.approvedAt, scheduled.post.scheduledAt);
    EXPECT_EQ(scheduled.post.createdAt, *scheduled.post.scheduledAt);
    EXPECT_TRUE(scheduled.media.isEmpty() && scheduled.attempts.isEmpty());

    Posts member(asMember(demoSeed()));
    VornPostDraft timed = draft("Later");
    timed.scheduledAt = QStringLiteral("2026-09-30T08:00:00.000Z");
    const VornPostDetail pending = run(member.service.create(timed, VornPostAction::schedule));
    EXPECT_EQ(pending.post.status, VornPostStatus::pendingApproval);
    EXPECT_FALSE(pending.post.approvedBy || pending.post.approvedAt);
    EXPECT_EQ(pending.post.scheduledAt, timed.scheduledAt);
    EXPECT_EQ(run(member.service.create(draft("Mine"), VornPostAction::draft)).post.statusWord, "draft");
    EXPECT_EQ(run(member.service.create(draft("Ask"), VornPostAction::submit)).post.statusWord, "pending_approval");
    member.state->transact([](MemoryState::Turn &turn) {
        EXPECT_FALSE(turn.fields.seed.postAttempts.contains(turn.fields.seed.posts.front().id));
    });
}

TEST(MemoryPostsService, NewPostsListByTheirStamp)
{
    Posts posts;
    // Between the seeded launch (26 August) and the smoke test (21 August).
    posts.now = QDateTime(QDate(2026, 8, 24), QTime(9, 30), QTimeZone::utc());
    const QString first = run(posts.service.create(draft("One"), VornPostAction::draft)).post.id;
    const QString second = run(posts.service.create(draft("Two"), VornPostAction::draft)).post.id;
    const QStringList listed = idsOf(run(posts.service.list(std::nullopt, 50, 0)).posts);
    EXPECT_EQ(listed, (QStringList{PS::notesPost, PS::launchPost, second, first, PS::smokePost, PS::taglinePost,
                                   PS::taglineLinkPost, PS::invitePost, PS::wishPost}));
    posts.state->transact([&](MemoryState::Turn &turn) {
        EXPECT_EQ(turn.fields.seed.posts[0].id, second);
        EXPECT_EQ(turn.fields.seed.posts[1].id, first);
    });
}

TEST(MemoryPostsService, StampsRiseStrictly)
{
    Posts posts;
    const auto stamp = [&] { return posts.state->transact([](MemoryState::Turn &turn) { return turn.postStamp(); }); };
    EXPECT_EQ(stamp(), "2026-09-01T12:00:00.000Z");
    EXPECT_EQ(stamp(), "2026-09-01T12:00:00.001Z");
    posts.now = posts.now.addMSecs(1);
    EXPECT_EQ(stamp(), "2026-09-01T12:00:00.002Z");
    posts.now = posts.now.addSecs(-3600); // the clock stepped back
    EXPECT_EQ(stamp(), "2026-09-01T12:00:00.003Z");
    posts.now = QDateTime(QDate(2026, 9, 1), QTime(23, 59, 59, 999), QTimeZone::utc());
    EXPECT_EQ(stamp(), "2026-09-01T23:59:59.999Z");
    EXPECT_EQ(stamp(), "2026-09-02T00:00:00.000Z");
    // A stamp that does not read falls back to the clock.
    posts.state->transact([](MemoryState::Turn &turn) { turn.fields.lastPostStamp = "9999"; });
    EXPECT_EQ(stamp(), "2026-09-01T23:59:59.999Z");
}

TEST(MemoryPostsService, StampsAreUTCWhateverTheClocksZoneAndTheLocale)
{
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    Posts posts;
    // 09:30 on 2 September at UTC+14 is 19:30 the day before in UTC.
    posts.now = QDateTime(QDate(2026, 9, 2), QTime(9, 30, 0, 5), QTimeZone(14 * 3600));
    EXPECT_EQ(run(posts.service.create(draft("Hi"), VornPostAction::draft)).post.createdAt, "2026-09-01T19:30:00.005Z");
    QLocale::setDefault(locale);
}

TEST(MemoryPostsService, ChangesKeepWhatThePatchLeavesOut)
{
    Posts posts;
    VornPostDraft first = draft("Draft", {xCompany}, {{"https://cdn/a.png", "image", std::nullopt}});
    first.overrides = JSONValue::object({{"x", "short"}});
    VornPostDetail detail = run(posts.service.create(first, VornPostAction::draft));
    const QString id = detail.post.id;

    VornPostPatch media;
    media.media = QList<VornPostMediaRef>{};
    detail = run(posts.service.update(id, 1, media));
    EXPECT_EQ(detail.post.version, 2);
    EXPECT_TRUE(detail.media.isEmpty());
    EXPECT_EQ(detail.post.body, "Draft");
    EXPECT_EQ(detail.post.overrides, first.overrides);
    EXPECT_EQ(detail.post.targets, first.targets);

    VornPostPatch retarget;
    retarget.targets = QList<VornPostTarget>{xProduct};
    retarget.body = QStringLiteral("  Draft two ");
    retarget.scheduledAt = QStringLiteral("2026-10-01T00:00:00.000Z");
    detail = run(posts.service.update(id, 2, retarget));
    EXPECT_EQ(detail.post.body, "  Draft two ");
    EXPECT_EQ(detail.post.targets, retarget.targets);
    EXPECT_EQ(detail.post.scheduledAt, retarget.scheduledAt);
    EXPECT_EQ(detail.post.overrides, first.overrides);

    EXPECT_EQ(errorOf(posts.service.update(id, 1, retarget)), refusal(409, "version_conflict"));
    detail = run(posts.service.submit(id, 3));
    detail = run(posts.service.approve(id, 4));
    EXPECT_EQ(detail.post.approvedAt, detail.post.updatedAt);
    EXPECT_EQ(detail.post.scheduledAt, retarget.scheduledAt); // had its own time
    detail = run(posts.service.update(id, 5, retarget));
    EXPECT_EQ(detail.post.status, VornPostStatus::approved);

    // Reject returns the post to a draft without its approval; a submit then needs the new version.
    const QString other = run(posts.service.create(draft("Ask"), VornPostAction::submit)).post.id;
    detail = run(posts.service.approve(other, 1));
    EXPECT_EQ(detail.post.scheduledAt, detail.post.updatedAt);
    posts.setStatus(other, VornPostStatus::pendingApproval, "pending_approval");
    detail = run(posts.service.reject(other, 2, std::nullopt));
    EXPECT_EQ(detail.post.status, VornPostStatus::draft);
    EXPECT_FALSE(detail.post.approvedBy || detail.post.approvedAt);
    EXPECT_EQ(errorOf(posts.service.submit(other, 2)), refusal(409, "version_conflict"));
    EXPECT_EQ(run(posts.service.submit(other, 3)).post.version, 4);
}

TEST(MemoryPostsService, RetryingAFailedPostSchedulesItAndKeepsItsAttempts)
{
    Posts posts;
    posts.setStatus(PS::wishPost, VornPostStatus::failed, "failed");
    const VornPostDetail detail = run(posts.service.retry(PS::wishPost, 9));
    EXPECT_EQ(detail.post.status, VornPostStatus::scheduled);
    EXPECT_EQ(detail.post.scheduledAt, detail.post.updatedAt);
    EXPECT_EQ(detail.post.version, 10);
    EXPECT_EQ(detail.attempts, demoSeed().postAttempts.at(PS::wishPost));
}

TEST(MemoryPostsService, EveryStoredChangeIsOneFrameOnTheEventStream)
{
    MemoryBackend backend(demoSeed(), std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test"));
    backend.credentials()->save({"a", "r", 1});
    auto service = backend.posts();
    auto stream = backend.events()->events("ws-harbex", {}, std::nullopt, std::nullopt);
    const QString id = run(service->create(draft("Hello", {xCompany}), VornPostAction::draft)).post.id;
    run(service->submit(id, 1));
    EXPECT_EQ(errorOf(service->submit(id, 2)), refusal(409, "invalid_state"));
    run(service->list(std::nullopt, 10, 0));
    run(service->get(id));
    run(service->accounts());
    run(service->disconnect(PS::xCompany));
    run(service->cancel(id, 2));
    const QString user = demoSeed().profile.userId;
    const auto frames = firstFrames(stream, 4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(*frames[1].change(), (EventsChange{1, "post.created", "post", id, user, JSONValue::object({{"status", "draft"}})}));
    EXPECT_EQ(*frames[2].change(),
              (EventsChange{2, "post.updated", "post", id, user, JSONValue::object({{"status", "pending_approval"}})}));
    EXPECT_EQ(*frames[3].change(), (EventsChange{3, "post.updated", "post", id, user, JSONValue::object({{"status", "withdrawn"}})}));
    EXPECT_EQ(backend.state()->eventSeq(), 3);
}

TEST(MemoryPostsService, DisconnectingKeepsTheAccountATarget)
{
    Posts posts;
    EXPECT_EQ(errorOf(posts.service.disconnect("acct-none")), refusal(404, "not_found"));
    const auto before = posts.fullSnapshot();
    run(posts.service.disconnect(PS::xCompany));
    const VornPostsAccounts accounts = run(posts.service.accounts());
    VornSocialAccount expected = demoSeed().socialAccounts[3];
    expected.status = QStringLiteral("revoked");
    expected.canDisconnect = false;
    EXPECT_EQ(accounts.accounts[3], expected);
    EXPECT_EQ(accounts.accounts.size(), 5);
    EXPECT_EQ(posts.state->eventSeq(), before.seq);
    EXPECT_EQ(errorOf(posts.service.disconnect(PS::xCompany)), refusal(403, "forbidden"));
    EXPECT_EQ(run(posts.service.create(draft("Still", {xCompany}), VornPostAction::draft)).post.targets, QList{xCompany});
}

TEST(MemoryPostsService, OneOfEightEditorsWinsAVersion)
{
    Posts posts;
    const QString id = run(posts.service.create(draft("Shared"), VornPostAction::draft)).post.id;
    std::atomic<int> won = 0, conflicts = 0, other = 0;
    std::vector<std::thread> editors;
    for (int i = 0; i < 8; ++i)
        editors.emplace_back([&, i] {
            VornPostPatch patch;
            patch.body = QStringLiteral("Editor %1").arg(i);
            try {
                run(posts.service.update(id, 1, patch));
                ++won;
            } catch (const VornError &error) {
                (error == refusal(409, "version_conflict") ? conflicts : other)++;
            }
        });
    for (std::thread &editor : editors)
        editor.join();
    EXPECT_EQ(won, 1);
    EXPECT_EQ(conflicts, 7);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(run(posts.service.get(id)).post.version, 2);
}

TEST(MemoryPostsService, EveryOperationNeedsASignIn)
{
    Posts posts;
    posts.store->clear();
    const auto before = posts.fullSnapshot();
    const VornError no = VornError::unauthorized();
    EXPECT_EQ(errorOf(posts.service.list(std::nullopt, 10, 0)), no);
    EXPECT_EQ(errorOf(posts.service.get(PS::notesPost)), no);
    EXPECT_EQ(errorOf(posts.service.create(draft("Hi"), VornPostAction::draft)), no);
    EXPECT_EQ(errorOf(posts.service.update(PS::notesPost, 3, VornPostPatch{})), no);
    for (Op op : {Op::submit, Op::approve, Op::reject, Op::cancel, Op::retry})
        EXPECT_EQ(errorOf(perform(posts.service, op, PS::notesPost, 3)), no);
    EXPECT_EQ(errorOf(posts.service.accounts()), no);
    EXPECT_EQ(errorOf(posts.service.disconnect(PS::xCompany)), no);
    EXPECT_EQ(posts.fullSnapshot(), before);
    EXPECT_EQ(posts.lastStamp(), "");
}
