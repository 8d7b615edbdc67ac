/*
 * Holds a fixed set of sample social accounts, posts, images and publishing attempts, built in
 * memory on first use and handed out by const reference. The data builds up in one direction:
 * charLimits() feeds account(), accounts() feeds target(), and target() supplies the account and
 * provider pairs for posts() and attempts(). Posts do not contain their images or attempts; those
 * sit in separate maps keyed by post id. A change to a post's id or times therefore has to be
 * carried into these maps by hand.
 */
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryPostsSeed {

namespace {

const QString success = QStringLiteral("success");

// These words double as keys into charLimits(), so their spelling must match the keys there.
const QString facebook = QStringLiteral("facebook");
const QString instagram = QStringLiteral("instagram");
const QString threads = QStringLiteral("threads");
const QString x = QStringLiteral("x");

VornSocialAccount account(const QString &id, const QString &provider, const QString &handle, const QString &connected,
                          std::optional<QString> expires)
{
    // Runs while accounts() is still initialising its static list, so it must not call accounts()
    // or target(): re-entering that initialisation is undefined behaviour.
    VornSocialAccount row;
    row.id = id;
    row.provider = provider;
    row.handle = handle;
    row.status = QStringLiteral("active");
    row.connectedAt = connected;
    row.expiresAt = std::move(expires);
    // at() throws std::out_of_range for a provider without a limit, so a new provider needs its
    // entry in charLimits() before an account can use it. An account on "threads" gets 500.
    row.charLimit = charLimits().at(provider);
    row.canDisconnect = true;
    return row;
}

VornPostTarget target(const QString &accountId)
{
    // Takes the provider from the account row, so a post's target cannot disagree with the account
    // it names.
    for (const VornSocialAccount &row : accounts())
        if (row.id == accountId)
            return {row.id, row.provider};
    // An unknown account id is kept with an empty provider instead of being refused, so a mistyped
    // id shows up only as a blank provider.
    return {accountId, {}};
}

// A post that went out: scheduled, posted, last changed when it was posted.
VornPost post(const QString &id, const QString &body, QList<VornPostTarget> targets, int64_t version, const QString &created,
              const QString &scheduled, const QString &posted)
{
    VornPost row;
    row.id = id;
    row.status = VornPostStatus::published;
    // Derived from the status just set, so the enum and its word agree; the status has to be
    // assigned first.
    row.statusWord = rawValue(row.status);
    row.body = body;
    row.targets = std::move(targets);
    row.scheduledAt = scheduled;
    row.postedAt = posted;
    row.createdBy = author;
    row.version = version;
    row.createdAt = created;
    // The posting time also serves as the last change. Approval fields are not set here, so a
    // caller that wants them fills them in afterwards, as posts() does for the launch post.
    row.updatedAt = posted;
    return row;
}

VornPostAttempt attempt(const QString &id, const QString &accountId, int number, const QString &status,
                        std::optional<QString> started, std::optional<QString> completed)
{
    VornPostAttempt row;
    row.id = id;
    row.accountId = accountId;
    // Looked up through target(), so the caller names only the account; an unknown one leaves the
    // provider empty.
    row.provider = target(accountId).provider;
    row.attemptNumber = number;
    row.status = status;
    row.startedAt = std::move(started);
    // Empty for an attempt that has not finished, as in the two pending ones further down.
    row.completedAt = std::move(completed);
    return row;
}

VornPostAttempt succeeded(const QString &id, const QString &accountId, int number, const QString &postId,
                          std::optional<QString> url, const QString &started, const QString &completed)
{
    // Start and completion are plain strings here, not optionals, so a successful attempt is given
    // both times.
    VornPostAttempt row = attempt(id, accountId, number, success, started, completed);
    row.platformPostId = postId;
    // The link is optional: the Instagram and Threads attempts below have a platform id but no
    // URL, while the X and Facebook ones have both.
    row.platformPostUrl = std::move(url);
    return row;
}

VornPostMedia image(const QString &id, const QString &url, const QString &mime, std::optional<int64_t> side)
{
    VornPostMedia row;
    row.id = id;
    row.kind = QStringLiteral("image");
    row.url = url;
    row.mimeType = mime;
    // One value fills both dimensions, so 2000 describes a 2000 by 2000 square. With nullopt both
    // stay unset, which means the size is unknown, not zero.
    row.width = side;
    row.height = side;
    // The first place in the post's media; a post with several images would need a different
    // position for each.
    row.position = 0;
    return row;
}

// The HTTP summary in front of the JSON body is part of the message, so the whole text does not
// parse as JSON. The same holds for the next message.
const QString mediaNotReady = QStringLiteral(
    "Instagram POST /media_publish returned HTTP 400 Bad Request: {\"error\":{\"message\":\"Media ID is not available\","
    "\"type\":\"OAuthException\",\"code\":9007,\"error_subcode\":2207027,\"is_transient\":false,"
    "\"error_user_title\":\"Media not ready for publishing\"}}");
const QString creditsDepleted = QStringLiteral(
    "X POST /2/tweets returned HTTP 402 Payment Required: {\"title\":\"CreditsDepleted\",\"detail\":\"Your enrolled "
    "account does not have any credits to fulfill this request.\",\"type\":\"https://api.twitter.com/2/problems/"
    "credits\"}");

} // namespace

const std::map<QString, int> &charLimits()
{
    // A function-local static is initialised once, on the first call, and that is thread-safe. The
    // table covers the providers of accounts() as well as those of connectable(), eight in all.
    static const std::map<QString, int> limits{
        {QStringLiteral("x"), 280},          {QStringLiteral("bluesky"), 300},    {QStringLiteral("mastodon"), 500},
        {QStringLiteral("threads"), 500},    {QStringLiteral("facebook"), 63206}, {QStringLiteral("instagram"), 2200},
        {QStringLiteral("linkedin"), 3000},  {QStringLiteral("tiktok"), 2200},
    };
    return limits;
}

const QList<VornSocialAccount> &accounts()
{
    // The two accounts on X share a provider, so a provider does not identify an account; targets
    // and attempts refer to the account id. An expiry of nullopt, as on the Instagram row, means
    // none is recorded.
    static const QList<VornSocialAccount> rows{
        account(facebookPage, facebook, QStringLiteral("Harbex"), QStringLiteral("2026-08-20T03:02:04.845084Z"),
                QStringLiteral("2026-10-19T01:32:31.835646Z")),
        account(instagramHandle, instagram, QStringLiteral("harbexhq"), QStringLiteral("2026-08-20T03:15:36.840648Z"),
                std::nullopt),
        account(threadsHandle, threads, QStringLiteral("harbexhq"), QStringLiteral("2026-08-21T01:37:20.557696Z"),
                QStringLiteral("2026-10-20T04:24:46.892689Z")),
        account(xCompany, x, QStringLiteral("harbexhq"), QStringLiteral("2026-08-19T22:19:38.956137Z"),
                QStringLiteral("2026-09-23T21:22:37.365915Z")),
        account(xProduct, x, QStringLiteral("vornapp"), QStringLiteral("2026-08-19T22:20:35.688493Z"),
                QStringLiteral("2026-09-23T21:22:37.306932Z")),
    };
    return rows;
}

const QList<VornConnectableProvider> &connectable()
{
    // Declared before the rows because two of them copy it. The rows flagged true carry no note,
    // the rows flagged false carry this one, and none of the four providers has an account in
    // accounts().
    static const QString notYet = QStringLiteral("Not available on this deployment yet.");
    static const QList<VornConnectableProvider> rows{{QStringLiteral("bluesky"), true, std::nullopt},
                                                     {QStringLiteral("mastodon"), true, std::nullopt},
                                                     {QStringLiteral("linkedin"), false, notYet},
                                                     {QStringLiteral("tiktok"), false, notYet}};
    return rows;
}

const QList<VornPost> &posts()
{
    // The lambda runs once and lets two posts be adjusted before the list becomes const. The list
    // is ordered by creation time, newest first, so a new post belongs at the place its createdAt
    // gives it.
    static const QList<VornPost> rows = [] {
        VornPost launch = post(
            launchPost,
            QStringLiteral("Harbex is open to every team today.\n\nDocuments, apps and sites in one workspace, with an "
                           "assistant that builds alongside you. Bring your notes, your spreadsheets and your half-finished "
                           "ideas.\n\nStart free: https://harbex.io/start"),
            {target(facebookPage), target(instagramHandle), target(threadsHandle)}, 4,
            QStringLiteral("2026-08-26T17:40:25.729628Z"), QStringLiteral("2026-08-27T16:00:00.000000Z"),
            QStringLiteral("2026-08-27T16:00:03.412207Z"));
        launch.approvedBy = author;
        // Approval is stamped with the scheduled time, so it must follow the post() call that sets
        // scheduledAt.
        launch.approvedAt = launch.scheduledAt;

        // Built field by field because post() would mark it published and give it a posting time.
        // It was withdrawn, so scheduledAt and postedAt are left unset, and it has no entry in
        // media() or attempts().
        VornPost smoke;
        smoke.id = smokePost;
        smoke.status = VornPostStatus::withdrawn;
        smoke.statusWord = rawValue(smoke.status);
        smoke.body = QStringLiteral("Smoke test of the posting pipeline \u2014 please ignore.");
        smoke.targets = {target(facebookPage)};
        smoke.createdBy = author;
        smoke.version = 2;
        smoke.createdAt = QStringLiteral("2026-08-21T04:42:48.154524Z");
        smoke.updatedAt = QStringLiteral("2026-08-21T04:43:10.018233Z");

        // For the published posts, postedAt equals the completion time of the last successful
        // attempt in attempts(), down to the microsecond. Changing one of the two times means
        // changing the other.
        return QList<VornPost>{
            post(notesPost, QStringLiteral("Notes that turn into apps. See what's new: https://harbex.io/changelog"),
                 {target(xCompany), target(xProduct)}, 3, QStringLiteral("2026-09-09T17:41:48.191362Z"),
                 QStringLiteral("2026-09-09T17:42:00.000000Z"), QStringLiteral("2026-09-09T17:42:01.208861Z")),
            launch,
            smoke,
            post(taglinePost, QStringLiteral("Write it down. Ship it."), {target(instagramHandle)}, 5,
                 QStringLiteral("2026-08-20T05:12:12.365932Z"), QStringLiteral("2026-08-20T05:12:20.000000Z"),
                 QStringLiteral("2026-08-20T05:14:02.730418Z")),
            post(taglineLinkPost, QStringLiteral("Write it down. Ship it. https://harbex.io"), {target(facebookPage)}, 3,
                 QStringLiteral("2026-08-20T05:12:11.961704Z"), QStringLiteral("2026-08-20T05:12:20.000000Z"),
                 QStringLiteral("2026-08-20T05:12:22.445913Z")),
            post(invitePost,
                 QStringLiteral("We are letting the first teams in. Try Harbex with yours: https://harbex.io/invite"),
                 {target(facebookPage)}, 3, QStringLiteral("2026-08-20T03:09:45.654987Z"),
                 QStringLiteral("2026-08-20T03:10:00.000000Z"), QStringLiteral("2026-08-20T03:10:01.998102Z")),
            post(wishPost, QStringLiteral("What we wished for all summer: posting to every network from one place."),
                 {target(xCompany), target(xProduct)}, 9, QStringLiteral("2026-08-19T22:21:13.271256Z"),
                 QStringLiteral("2026-08-19T22:22:00.000000Z"), QStringLiteral("2026-08-19T23:01:44.520771Z")),
        };
    }();
    return rows;
}

const std::map<QString, QList<VornPostMedia>> &media()
{
    // Only three posts have images. The map is const, so operator[] is not available and at()
    // throws for the others; a reader should use find() and treat a missing key as no media.
    static const std::map<QString, QList<VornPostMedia>> rows{
        {launchPost,
         {image(QStringLiteral("5b0f8e3c-2d41-4a7e-9c16-8e4f1a2b3c70"),
                QStringLiteral("https://harbex.io/images/img-launch-0826/file"), QStringLiteral("image/jpeg"), std::nullopt)}},
        {taglinePost,
         {image(QStringLiteral("9d2e4f60-71a3-4b8c-b5d9-0e1f2a3b4c81"),
                QStringLiteral("https://media.example-cdn.net/harbex/tagline-square.jpg"), QStringLiteral("image/jpeg"), 2000)}},
        {taglineLinkPost,
         {image(QStringLiteral("c3a1b2d4-e5f6-4789-8abc-def012345692"),
                QStringLiteral("https://media.example-cdn.net/harbex/tagline-square.png"), QStringLiteral("image/png"), 2000)}},
    };
    return rows;
}

const std::map<QString, QList<VornPostAttempt>> &attempts()
{
    // Filled through a mutable local map, then moved into the const static. The lists run from the
    // oldest attempt to the newest, and a post that never went out has no key.
    static const std::map<QString, QList<VornPostAttempt>> rows = [] {
        std::map<QString, QList<VornPostAttempt>> map;
        map[notesPost] = {
            succeeded(QStringLiteral("0a7c3e51-9f2b-4d86-a1e4-5b6c7d8e9f01"), xCompany, 1, QStringLiteral("1965470212336517421"),
                      QStringLiteral("https://x.com/harbexhq/status/1965470212336517421"),
                      QStringLiteral("2026-09-09T17:42:00.611204Z"), QStringLiteral("2026-09-09T17:42:00.652310Z")),
            succeeded(QStringLiteral("1b8d4f62-a03c-4e97-b2f5-6c7d8e9f0a12"), xProduct, 1, QStringLiteral("1965470214521876530"),
                      QStringLiteral("https://x.com/vornapp/status/1965470214521876530"),
                      QStringLiteral("2026-09-09T17:42:01.150018Z"), QStringLiteral("2026-09-09T17:42:01.208861Z")),
        };
        // One attempt per target, in the order of the launch post's targets. The Facebook id joins
        // two numbers with an underscore, and its URL carries the same two numbers separated by
        // "/posts/", so both must be edited together.
        map[launchPost] = {
            succeeded(QStringLiteral("2c9e5a73-b14d-4fa8-83a6-7d8e9f0a1b23"), facebookPage, 1,
                      QStringLiteral("112233445566778_998877665544332"),
                      QStringLiteral("https://www.facebook.com/112233445566778/posts/998877665544332"),
                      QStringLiteral("2026-08-27T16:00:01.102455Z"), QStringLiteral("2026-08-27T16:00:01.140977Z")),
            succeeded(QStringLiteral("3daf6b84-c25e-40b9-94b7-8e9f0a1b2c34"), instagramHandle, 1,
                      QStringLiteral("18047221733190448"), std::nullopt, QStringLiteral("2026-08-27T16:00:02.004113Z"),
                      QStringLiteral("2026-08-27T16:00:02.051208Z")),
            succeeded(QStringLiteral("4eb07c95-d36f-41ca-a5c8-9f0a1b2c3d45"), threadsHandle, 1,
                      QStringLiteral("18081562297003641"), std::nullopt, QStringLiteral("2026-08-27T16:00:03.360719Z"),
                      QStringLiteral("2026-08-27T16:00:03.412207Z")),
        };
        // These two stay pending, with an error message and no completion time: an error alone
        // does not mean that an attempt has failed.
        VornPostAttempt first = attempt(QStringLiteral("5fc18da6-e470-42db-b6d9-0a1b2c3d4e56"), instagramHandle, 2,
                                        QStringLiteral("pending"), QStringLiteral("2026-08-20T05:12:22.113580Z"), std::nullopt);
        first.errorMessage = mediaNotReady;
        VornPostAttempt second = attempt(QStringLiteral("60d29eb7-f581-43ec-87ea-1b2c3d4e5f67"), instagramHandle, 3,
                                         QStringLiteral("pending"), QStringLiteral("2026-08-20T05:13:02.448219Z"), std::nullopt);
        second.errorMessage = mediaNotReady;
        // Numbers run 2, 3, 3 here, as the second pending attempt and the success share one. Rows
        // are told apart by their id, not by attemptNumber.
        map[taglinePost] = {
            first, second,
            succeeded(QStringLiteral("71e3afc8-0692-44fd-98fb-2c3d4e5f6a78"), instagramHandle, 3,
                      QStringLiteral("18052904418127753"), std::nullopt, QStringLiteral("2026-08-20T05:14:01.903317Z"),
                      QStringLiteral("2026-08-20T05:14:02.730418Z")),
        };
        map[taglineLinkPost] = {
            succeeded(QStringLiteral("82f4b0d9-17a3-450e-a90c-3d4e5f6a7b89"), facebookPage, 1,
                      QStringLiteral("112233445566778_998877665500101"),
                      QStringLiteral("https://www.facebook.com/112233445566778/posts/998877665500101"),
                      QStringLiteral("2026-08-20T05:12:22.401102Z"), QStringLiteral("2026-08-20T05:12:22.445913Z")),
        };
        map[invitePost] = {
            succeeded(QStringLiteral("9305c1ea-28b4-461f-ba1d-4e5f6a7b8c9a"), facebookPage, 1,
                      QStringLiteral("112233445566778_998877665500042"),
                      QStringLiteral("https://www.facebook.com/112233445566778/posts/998877665500042"),
                      QStringLiteral("2026-08-20T03:10:01.950774Z"), QStringLiteral("2026-08-20T03:10:01.998102Z")),
        };
        QList<VornPostAttempt> wish;
        // One entry for each X account, holding the ids of its failed and its successful attempt.
        // The handles repeat those in accounts() and have to be kept in step with them, since the
        // post URLs are built from them.
        const struct {
            QString account, failedId, okId, handle, postId;
        } sides[] = {
            {xCompany, QStringLiteral("a416d2fb-39c5-4720-8b2e-5f6a7b8c9dab"), QStringLiteral("b527e30c-4ad6-4831-9c3f-6a7b8c9daebc"),
             QStringLiteral("harbexhq"), QStringLiteral("1958081977413222506")},
            {xProduct, QStringLiteral("c638f41d-5be7-4942-ad40-7b8c9daebfcd"), QStringLiteral("d749052e-6cf8-4a53-be51-8c9daebfc0de"),
             QStringLiteral("vornapp"), QStringLiteral("1958081980096233578")},
        };
        // Two separate loops keep the list in time order: both failures come first, then both
        // successes about ten minutes later. A single loop would group the attempts by account
        // instead.
        for (const auto &side : sides) {
            VornPostAttempt failed = attempt(side.failedId, side.account, 3, QStringLiteral("failed"),
                                             QStringLiteral("2026-08-19T22:22:00.512096Z"),
                                             QStringLiteral("2026-08-19T22:52:11.804523Z"));
            // A failed attempt has a completion time and an error but no platform id or URL, as
            // nothing was published.
            failed.errorMessage = creditsDepleted;
            wish.append(failed);
        }
        for (const auto &side : sides)
            wish.append(succeeded(side.okId, side.account, 3, side.postId,
                                  QStringLiteral("https://x.com/") + side.handle + QStringLiteral("/status/") + side.postId,
                                  QStringLiteral("2026-08-19T23:01:43.990125Z"), QStringLiteral("2026-08-19T23:01:44.520771Z")));
        map[wishPost] = wish;
        return map;
    }();
    return rows;
}

} // namespace VornAPIKit::MemoryPostsSeed
