/*
 * Checks the data that the in-memory backend starts from: how many records there are, whether ids
 * in one list resolve in another, and whether values held in two places agree. The tests build
 * their seeds through factory functions, and variants are compared with the default seed to show
 * what they change and what they leave alone. Small helpers reduce rows and maps to sets of ids,
 * which are then compared for equality or inclusion. The tests share only constant secrets, so
 * they can run in any order.
 */
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace VornAPIKit;

namespace {

// Two different values, so a test can tell where each one lands: the first turns up in the
// accounts, the second as the sign-in code.
const DemoSecrets secrets{"sea-salt", "246810"};

// Works on lists of any row type, with the key function picking the id. Duplicate ids collapse
// into one, so the size of the result is not a row count.
template<typename List, typename Key>
std::set<QString> ids(const List &rows, Key key)
{
    std::set<QString> out;
    for (const auto &row : rows)
        out.insert(key(row));
    return out;
}

// The loop unpacks key and value pairs, so the map must yield pairs when iterated, as std::map
// does. A QMap yields only its values and would not compile here.
template<typename Map>
std::set<QString> keys(const Map &map)
{
    std::set<QString> out;
    for (const auto &[key, value] : map)
        out.insert(key);
    return out;
}

// std::includes needs both ranges sorted the same way, which std::set guarantees. An empty second
// set counts as included, so a map without entries passes.
bool includes(const std::set<QString> &all, const std::set<QString> &some)
{
    return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

} // namespace

TEST(MemorySeed, HoldsTheDemoInTheGivenNumbers)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    // Threads are kept in a map by conversation, so the total has to be summed over them. Mails
    // are summed the same way.
    size_t messages = 0;
    for (const auto &[id, thread] : seed.threads)
        messages += thread.size();
    size_t mails = 0;
    for (const auto &[id, thread] : seed.emailMessages)
        mails += thread.size();
    // Qt lists report a signed size, and braces refuse a narrowing conversion, hence the casts;
    // the standard maps already give size_t. Where at() is used, a missing key throws and fails
    // the test before any count is compared.
    const struct {
        const char *what;
        size_t count, expected;
    } cases[] = {
        {"accounts", size_t(seed.accounts.size()), 1},
        {"workspaces", size_t(seed.workspaces.size()), 2},
        {"members", size_t(seed.members.size()), 3},
        {"workspace details", seed.workspaceDetails.size(), 3},
        {"rosters", seed.workspaceRosters.size(), 1},
        {"team roster", size_t(seed.workspaceRosters.at("ws-team").size()), 2},
        {"invites", size_t(seed.workspaceInvites.at("ws-team").size()), 1},
        {"repo rows", seed.repoRows.size(), 2},
        {"devices", size_t(seed.devices.size()), 4},
        {"conversations", size_t(seed.conversations.size()), 2},
        {"messages", messages, 3},
        {"docs", size_t(seed.docs.size()), 2},
        {"tasks", size_t(seed.tasks.size()), 7},
        {"apps", size_t(seed.apps.size()), 4},
        {"apps with code", seed.appCode.size(), 3},
        {"files of a-1", seed.appCode.at("a-1").size(), 4},
        {"notifications", size_t(seed.notifications.size()), 1},
        {"doc-1 versions", size_t(seed.docHistory.at("doc-1").size()), 3},
        {"earlier contents", seed.docVersions.at("doc-1").size(), 2},
        {"t-6 comments", size_t(seed.taskComments.at("t-6").size()), 2},
        {"t-6 runs", size_t(seed.taskRuns.at("t-6").size()), 2},
        {"pull requests", size_t(seed.appPRs.at("a-3").size()), 2},
        {"branch rules", size_t(seed.branchRules.at("a-3").size()), 1},
        {"domains", size_t(seed.domains.size()), 2},
        {"sites", size_t(seed.sites.size()), 3},
        {"connectable providers", size_t(seed.connectableProviders.size()), 4},
        {"readable device files", seed.deviceFileContents.size(), 1},
        {"open offers", size_t(seed.appOffers.size()), 0},
        {"other apps", seed.otherApps.size(), 0},
        {"folders", size_t(seed.folders.size()), 10},
        {"presentations", size_t(seed.presentations.size()), 2},
        {"library images", size_t(seed.libraryImages.size()), 2},
        {"mailboxes", size_t(seed.emailAccounts.size()), 1},
        {"mail threads", size_t(seed.emailThreads.size()), 6},
        {"mails", mails, 9},
        {"attachment contents", seed.emailAttachmentBytes.size(), 1},
        {"saved mail files", seed.emailSavedFiles.size(), 0},
        {"outgoing mails", size_t(seed.emailOutbound.size()), 0},
        {"posts", size_t(seed.posts.size()), 7},
        {"posts with media", seed.postMedia.size(), 3},
        {"posts with attempts", seed.postAttempts.size(), 6},
        {"social accounts", size_t(seed.socialAccounts.size()), 5},
        {"app backends", seed.appBackends.size(), 1},
        {"model fits", seed.deviceModelFits.size(), 1},
    };
    // The checks do not stop at the first mismatch, so one run names each count that moved.
    for (const auto &c : cases)
        EXPECT_EQ(c.count, c.expected) << c.what;
    EXPECT_EQ(seed.totpCode, "246810");
    EXPECT_TRUE(seed.deployOnMerge);
    EXPECT_FALSE(seed.githubGrant);
    EXPECT_EQ(seed.emailSummary.folderId, "fold-email");
}

TEST(MemorySeed, ReferencesHold)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    const auto memberIds = ids(seed.members, [](const WorkspaceMember &m) { return m.id; });
    const auto appIds = ids(seed.apps, [](const VornApp &a) { return a.id; });
    const auto taskIds = ids(seed.tasks, [](const VornTask &t) { return t.id; });
    const auto deviceIds = ids(seed.devices, [](const Device &d) { return d.id; });
    const auto siteIds = ids(seed.sites, [](const VornSite &s) { return s.id; });

    // Equality works in both directions: a conversation without a thread fails just like a thread
    // without a conversation. Most maps below are only tested for inclusion, since a task or an
    // app may have no entry.
    EXPECT_EQ(keys(seed.threads), ids(seed.conversations, [](const Conversation &c) { return c.id; }));
    // A message without a user id is looked up as an empty string, so it has to match a member
    // like the others.
    for (const auto &[id, thread] : seed.threads)
        for (const Message &message : thread)
            EXPECT_TRUE(memberIds.contains(message.userId.value_or(QString()))) << message.id.toStdString();
    // Unassigned tasks are skipped. "vorny" is the one assignee accepted without being in the
    // member list.
    for (const VornTask &task : seed.tasks)
        if (task.assignee)
            EXPECT_TRUE(memberIds.contains(*task.assignee) || *task.assignee == "vorny") << task.id.toStdString();
    for (const auto &map : {keys(seed.taskComments), keys(seed.taskTime), keys(seed.taskTokens), keys(seed.taskRuns)})
        EXPECT_TRUE(includes(taskIds, map));
    EXPECT_TRUE(includes(ids(seed.docs, [](const DocDetail &d) { return d.id; }), keys(seed.docHistory)));
    // Folders: documents and decks are filed in seeded folders, and each folder's depth is its
    // parent's plus one.
    std::map<QString, Folder> folders;
    // Indexed by id first, so the parent lookup below does not depend on the order in which
    // folders are seeded.
    for (const Folder &folder : seed.folders)
        folders[folder.id] = folder;
    for (const DocDetail &doc : seed.docs)
        if (doc.folderId)
            EXPECT_TRUE(folders.contains(*doc.folderId)) << doc.id.toStdString();
    for (const PresentationDetail &deck : seed.presentations)
        if (deck.folderId)
            EXPECT_TRUE(folders.contains(*deck.folderId)) << deck.id.toStdString();
    // A folder without a parent has depth 0, its child 1 and its grandchild 2. An unknown parent
    // id makes at() throw, so this also proves that the parents exist.
    for (const auto &[id, folder] : folders)
        EXPECT_EQ(folder.depth, folder.parentId ? folders.at(*folder.parentId).depth + 1 : 0) << id.toStdString();
    for (const MediaItem &image : seed.libraryImages)
        for (const FileUse &use : image.usedBy)
            EXPECT_TRUE(siteIds.contains(use.siteId));

    for (const auto &map : {keys(seed.appCode), keys(seed.appPRs), keys(seed.appChecks), keys(seed.branchRules),
                            keys(seed.appSites), keys(seed.repoRows)})
        EXPECT_TRUE(includes(appIds, map));
    // A domain may point at a site, an app, both or neither, and only the links that are set are
    // followed. The guess entry, however, is required for each domain.
    for (const VornDomain &domain : seed.domains) {
        if (domain.siteId)
            EXPECT_TRUE(siteIds.contains(*domain.siteId));
        if (domain.appId)
            EXPECT_TRUE(appIds.contains(*domain.appId));
        EXPECT_TRUE(seed.domainGuess.contains(domain.domainName));
    }
    // For a slug of "tides" the address must end in "/code/tides.git". Changing a seeded slug
    // therefore means changing its clone address too.
    for (const VornApp &app : seed.apps)
        if (app.cloneUrl)
            EXPECT_TRUE(app.cloneUrl->endsWith("/code/" + app.slug + ".git"));

    for (const auto &map : {keys(seed.deviceFiles), keys(seed.deviceTv), keys(seed.deviceModelFits)})
        EXPECT_TRUE(includes(deviceIds, map));
    // The readable file is listed on its device.
    const auto &listing = seed.deviceFiles.at("d-mbp").at(DemoPeople::userHome);
    // Taking the first entry is enough because the seed holds a single readable file. Its key is
    // the full path, the same form as the path in the listing.
    const QString notes = seed.deviceFileContents.begin()->first;
    EXPECT_TRUE(std::any_of(listing.begin(), listing.end(), [&](const DeviceFileEntry &e) { return e.path == notes; }));
    // The length is measured in UTF-8 bytes, not in QString units. The two differ outside ASCII:
    // "é" is one unit but two bytes.
    EXPECT_EQ(seed.deviceFileContents.begin()->second.toUtf8().size(), 38);
}

TEST(MemorySeed, TheBoardHasOneTaskPerStageButBuildAndTheAgentOnOne)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    std::map<QString, int> stages;
    int blocked = 0;
    QStringList agents;
    for (const VornTask &task : seed.tasks) {
        // A task without a status is counted under the empty string, which makes the comparison
        // with the expected stages fail.
        ++stages[task.status.value_or(QString())];
        // A true flag adds 1, and false or unset adds 0.
        blocked += task.blocked.value_or(false);
        if (task.assigneeKind == "agent")
            agents << task.id;
    }
    // The counts add up to 1 + 1 + 2 + 1 + 1 + 1 = 7, the number of seeded tasks. Adding a task
    // means changing this map and the count above.
    EXPECT_EQ(stages, (std::map<QString, int>{{"todo", 1}, {"plan", 1}, {"build", 2}, {"verify", 1}, {"deploy", 1}, {"done", 1}}));
    EXPECT_EQ(blocked, 1);
    // The blocked task is found by its position, so reordering the board breaks this line. An
    // unset flag does not equal true.
    EXPECT_EQ(seed.tasks[3].blocked, true);
    EXPECT_EQ(agents, QStringList{"t-6"});

    const TaskTimeInStatus &time = seed.taskTime.at("t-6");
    // 114000 seconds are 31 hours and 40 minutes.
    EXPECT_EQ(time.totalSec, 114000);
    const TaskTokenCost &tokens = seed.taskTokens.at("t-6");
    // The task's token totals are stored apart from its runs, so the sums are made here to show
    // that they agree. A run without a figure adds zero; changing a run's tokens means changing
    // the totals as well.
    int64_t in = 0, out = 0;
    for (const TaskRun &run : seed.taskRuns.at("t-6")) {
        in += run.tokensIn.value_or(0);
        out += run.tokensOut.value_or(0);
    }
    EXPECT_EQ(in, tokens.tokensIn);
    EXPECT_EQ(out, tokens.tokensOut);
    EXPECT_EQ(tokens.variance, -1600);
    EXPECT_EQ(seed.taskRuns.at("t-6").first().id, "run-2"); // newest first
}

TEST(MemorySeed, SiteMarkup)
{
    const QString &beach = MemorySeed::beachReportSite();
    // The exact length pins the whole text, so any edit to the markup that adds or removes a
    // character must update this number.
    EXPECT_EQ(beach.size(), 552);
    EXPECT_TRUE(beach.startsWith("::site\nname: Beach Report\n"));
    EXPECT_FALSE(beach.endsWith('\n'));
    EXPECT_TRUE(beach.contains("::page[route=\"/about\" title=\"About\"]"));

    // Title and description each appear twice, in the header and in the hero block. They are
    // inserted as given: "<b>" and "&" come out unescaped.
    EXPECT_EQ(MemorySeed::standInSite("Tide <b>", "Waves & more", "#fff"),
              "::site\nname: Tide <b>\ndescription: Waves & more\naccent: #fff\ntheme: light\n::\n\n::nav[id=nav]\n"
              "- [Home](/)\n::\n\n::page[route=\"/\" title=\"Home\"]\n::hero[id=hero align=left]\n# Tide <b>\n"
              "Waves & more\n::\n::");
    // Sixteen line breaks make seventeen lines, because the text ends without one. The count holds
    // only while the arguments contain no line breaks themselves.
    EXPECT_EQ(MemorySeed::standInSite("a", "b", "c").count('\n'), 16);

    EXPECT_EQ(MemorySeed::accentStops().size(), 12u);
    // "Orange-Yellow" does not get the accent of "orange-yellow", so the lookup minds case. It
    // falls back to #3b82f6, as a missing color does, and that is also the accent of
    // "blue-purple".
    const struct {
        std::optional<QString> color;
        const char *accent;
    } accents[] = {
        {"orange-yellow", "#f97316"}, {"blue-purple", "#3b82f6"}, {"brown-orange", "#a16207"},
        {"blue", "#3b82f6"},          {std::nullopt, "#3b82f6"}, {"Orange-Yellow", "#3b82f6"},
    };
    for (const auto &c : accents)
        EXPECT_EQ(MemorySeed::accent(c.color), c.accent) << c.color.value_or("none").toStdString();
}

TEST(MemorySeed, InvitesAndOffersRunSixDaysFromTheirMaking)
{
    // A fixed time is passed in, so the dates can be compared exactly instead of within a
    // tolerance.
    const QDateTime now = QDateTime::fromString("2026-09-22T12:00:00Z", Qt::ISODate);
    const MemorySeed seed = MemorySeed::asHandoffRecipient(secrets, now);
    const MemoryInviteRow &invite = seed.workspaceInvites.at("ws-team").first();
    EXPECT_EQ(invite.status, "pending");
    // The invite is dated one day before the given time and ends six days after it, so seven days
    // lie between the two fields. The offer below uses the same dates.
    EXPECT_EQ(invite.created, now.addDays(-1));
    EXPECT_EQ(invite.expires, now.addDays(6));
    ASSERT_EQ(seed.appOffers.size(), 1);
    const MemoryOfferRow &offer = seed.appOffers.first();
    EXPECT_EQ(offer.appId, "a-team");
    EXPECT_EQ(offer.email, seed.profile.email); // the recipient is the invitee
    EXPECT_EQ(offer.sentAt, now.addDays(-1));
    EXPECT_EQ(offer.expires, now.addDays(6));
    // No accepting team is set, so the offer is still open.
    EXPECT_FALSE(offer.acceptedToTeamId);
}

TEST(MemorySeed, TheHandoffRecipientHasNoAppsAtHomeAndBothMaySignIn)
{
    // Kept only to show that the member list is the same in both seeds.
    const MemorySeed base = MemorySeed::makeDefault(secrets);
    const MemorySeed seed = MemorySeed::asHandoffRecipient(secrets, QDateTime::currentDateTimeUtc());
    // The offered app is not in the recipient's own list. It is filed in otherApps under the
    // workspace that holds it, so both places are checked.
    EXPECT_TRUE(seed.apps.isEmpty());
    ASSERT_EQ(seed.otherApps.size(), 1u);
    ASSERT_EQ(seed.otherApps.at("ws-team").size(), 1);
    EXPECT_EQ(seed.otherApps.at("ws-team").first().id, "a-team");
    // List comparison minds the order: the recipient comes first, then the user. Both accounts
    // carry the first of the shared secrets.
    EXPECT_EQ(seed.accounts, (QList<MemoryAccount>{{DemoPeople::recipientEmail, "sea-salt"}, {DemoPeople::userEmail, "sea-salt"}}));
    EXPECT_EQ(seed.profile.plan, "free");
    EXPECT_EQ(seed.profile.teamId, DemoPeople::recipientWorkspace);
    ASSERT_EQ(seed.workspaces.size(), 1);
    EXPECT_TRUE(seed.workspaces.first().isPersonal);
    EXPECT_EQ(seed.workspaceDetails.at(DemoPeople::recipientWorkspace).ownerId, DemoPeople::recipientId);
    EXPECT_EQ(seed.members, base.members);

    // A state is built as well, since the profile it serves must name the active workspace and not
    // just carry its id.
    auto state = MemoryState::create(seed);
    EXPECT_EQ(state->profile().teamId, DemoPeople::recipientWorkspace);
    EXPECT_EQ(state->profile().workspaceName, "Personal");
}

TEST(MemorySeed, TeamWorkspaceAndGitHubGrantVariants)
{
    // One time is shared by the three seeds. Seeded rows such as invites are dated from it, so
    // separate clock readings could make the whole-seed comparison at the end fail.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const MemorySeed base = MemorySeed::makeDefault(secrets, now);

    const MemorySeed team = MemorySeed::withTeamWorkspace(secrets, now);
    ASSERT_EQ(team.workspaces.size(), 2);
    // The personal workspace stays first and stays active; the team is added behind it. Its app
    // goes to otherApps, which is why the apps at home equal those of the default seed.
    EXPECT_EQ(team.workspaces[0].id, "ws-personal");
    EXPECT_EQ(team.workspaces[1], MemoryWorkspacesSeed::teamRow());
    EXPECT_EQ(team.otherApps.at("ws-team"), QList<VornApp>{MemoryTransferSeed::teamApp(team)});
    EXPECT_EQ(team.profile.teamId, "ws-personal");
    EXPECT_EQ(team.apps, base.apps);
    EXPECT_EQ(MemoryState::create(team)->profile().workspaceName, "Personal");

    // Not const, because the grant is taken out again further down.
    MemorySeed granted = MemorySeed::withGitHubGrant(secrets, now);
    ASSERT_TRUE(granted.githubGrant);
    EXPECT_EQ(granted.githubGrant->repos.first().fullName, MemoryReposSeed::githubFullName);
    EXPECT_EQ(granted.repoRows.at("a-3").fullName, MemoryReposSeed::githubFullName);
    // With the grant removed, the rest must equal the default seed, which proves that the grant is
    // the only difference between the two. The checks that read the grant have to come before
    // this.
    granted.githubGrant.reset();
    EXPECT_EQ(granted, base);
}

TEST(MemorySeed, StyleRegistryHoldsTheEightLooks)
{
    const MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // The rows are in the order the registry must keep. A missing accent is part of the
    // expectation: an optional without a value equals only another one without a value.
    const struct {
        const char *key;
        const char *origin;
        size_t tokens;
        std::optional<QString> accent;
    } looks[] = {
        {"vorn", "builtin", 0, "#2563eb"},     {"comic", "builtin", 11, std::nullopt},
        {"novus", "builtin", 17, std::nullopt}, {"renaissance", "builtin", 17, std::nullopt},
        {"plain", "builtin", 10, std::nullopt}, {"terminal", "curated", 15, "#16a34a"},
        {"studio", "curated", 19, "#1a1a2e"},   {"midnight-neon", "curated", 12, "#22d3ee"},
    };
    // Must stop the test on a mismatch, since the loop below indexes the list by the table's
    // length and would run past the end of a shorter one.
    ASSERT_EQ(seed.styles.size(), std::size(looks));
    for (size_t i = 0; i < std::size(looks); ++i) {
        const StyleEntry &style = seed.styles[qsizetype(i)];
        SCOPED_TRACE(looks[i].key);
        EXPECT_EQ(style.key, looks[i].key);
        EXPECT_EQ(style.origin, looks[i].origin);
        EXPECT_EQ(style.tokens.size(), looks[i].tokens);
        EXPECT_EQ(style.accent, looks[i].accent);
        EXPECT_FALSE(style.isMine);
        EXPECT_TRUE(style.previewDoc->startsWith("# " + style.label + "\n\n"));
        // "vorn" has no tokens, so this loop does nothing for it.
        for (const auto &[name, value] : style.tokens)
            EXPECT_TRUE(name.startsWith("--ws-") && !value.isEmpty()) << name.toStdString();
    }
    // A look whose faces come from its own tokens names the same faces in both.
    for (const StyleEntry &style : seed.styles) {
        // Looks without a body font token are skipped, since they have no second place to compare.
        // A look that has one needs the display token too, or at() throws.
        if (!style.tokens.contains("--ws-font-body"))
            continue;
        SCOPED_TRACE(style.key.toStdString());
        ASSERT_TRUE(style.fonts);
        EXPECT_EQ(style.fonts->display, style.tokens.at("--ws-font-display"));
        EXPECT_EQ(style.fonts->body, style.tokens.at("--ws-font-body"));
    }
    EXPECT_TRUE(seed.appStyleRows.empty());
}

TEST(MemorySeed, MailThreadsAgreeWithTheirMessages)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    // Threads and their mails are stored apart, so both sides must hold exactly the same ids.
    EXPECT_EQ(keys(seed.emailMessages), ids(seed.emailThreads, [](const VornEmailThread &t) { return t.id; }));
    const QString owner = seed.emailAccounts.front().email;
    for (const VornEmailThread &thread : seed.emailThreads) {
        SCOPED_TRACE(thread.id.toStdString());
        const auto &mails = seed.emailMessages.at(thread.id);
        EXPECT_EQ(thread.messageCount, mails.size());
        EXPECT_EQ(thread.accountId, seed.emailAccounts.front().id);
        // The thread's flags summarise its mails: one unread mail among three makes the thread
        // unread. A change to a mail's flag may need a change to its thread.
        EXPECT_EQ(thread.isUnread, std::any_of(mails.begin(), mails.end(), [](const VornEmailMessage &m) { return m.isUnread; }));
        EXPECT_EQ(thread.hasAttachments,
                  std::any_of(mails.begin(), mails.end(), [](const VornEmailMessage &m) { return m.hasAttachments; }));
        // Oldest first. The dates are compared as text, which matches their order in time only
        // because they share one fixed-width UTC form; the ending is checked below.
        EXPECT_TRUE(std::is_sorted(mails.begin(), mails.end(),
                                   [](const VornEmailMessage &a, const VornEmailMessage &b) { return *a.date < *b.date; }));
        // The thread shows its last mail from outside, or the owner's own reply in the sent folder.
        const auto shown = std::find_if(mails.rbegin(), mails.rend(), [&](const VornEmailMessage &m) {
            // The search runs from the newest mail back. In a sent thread both sides are true for
            // the owner's mail; elsewhere both are false for a mail from outside, so a later reply
            // by the owner is passed over.
            return thread.labels.contains("SENT") == (m.fromEmail == owner);
        });
        // Has to come before shown is dereferenced: rend() means that no mail qualified.
        ASSERT_NE(shown, mails.rend());
        EXPECT_EQ(thread.lastMessageAt, shown->date);
        // Only the beginning has to match, so the thread's snippet may be longer than the mail's.
        EXPECT_TRUE(thread.snippet.startsWith(shown->snippet));
        for (const VornEmailMessage &mail : mails) {
            EXPECT_TRUE(mail.date->endsWith(".000000Z"));
            EXPECT_NE(mail.bodyText.has_value() || mail.bodyHtml.has_value(), false) << mail.id.toStdString();
        }
    }
    // The one attachment: listed on the invoice, its bytes kept under message id "/" attachment id.
    const VornEmailMessage &invoice = seed.emailMessages.at(MemoryEmailSeed::hostingInvoice).front();
    ASSERT_EQ(invoice.attachments.size(), 1);
    const VornEmailAttachment &pdf = invoice.attachments.front();
    const QByteArray &bytes = seed.emailAttachmentBytes.at(invoice.id + "/" + pdf.id);
    // The size is held twice, in the stored bytes and in the attachment's own field, so replacing
    // the content means updating both.
    EXPECT_EQ(bytes.size(), 48);
    EXPECT_EQ(pdf.size, 48);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4\n") && bytes.endsWith("%%EOF\n"));
    EXPECT_EQ(pdf.href, "/api/email/attachments/" + invoice.id + "/" + pdf.id);
    EXPECT_TRUE(pdf.filename.endsWith("2026-09.pdf"));
    EXPECT_EQ(seed.emailSummary.lastSummarizedAt, "2026-10-06T14:00:00.000000Z");
}

TEST(MemorySeed, PostsReachOnlyConnectedAccounts)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    std::map<QString, QString> providers;
    for (const VornSocialAccount &account : seed.socialAccounts) {
        providers[account.id] = account.provider;
        // An account whose provider has no entry in the limits makes at() throw, so this also
        // proves that the provider is known.
        EXPECT_EQ(account.charLimit, MemoryPostsSeed::charLimits().at(account.provider));
    }
    // Accounts sharing an id would collapse into one entry, so five entries mean five distinct
    // ids.
    EXPECT_EQ(providers.size(), 5u);
    const auto postIds = ids(seed.posts, [](const VornPost &p) { return p.id; });
    EXPECT_TRUE(includes(postIds, keys(seed.postMedia)));
    EXPECT_TRUE(includes(postIds, keys(seed.postAttempts)));
    // Newest first; posts with equal times still count as sorted.
    EXPECT_TRUE(std::is_sorted(seed.posts.begin(), seed.posts.end(),
                               [](const VornPost &a, const VornPost &b) { return a.createdAt > b.createdAt; }));
    for (const VornPost &post : seed.posts) {
        SCOPED_TRACE(post.id.toStdString());
        EXPECT_NE(post.createdBy, seed.profile.userId);
        EXPECT_EQ(wireWord(post.status), post.statusWord);
        // Compares two truth values: a published post must have a posting time, and a post in
        // another state must not have one.
        EXPECT_EQ(post.status == VornPostStatus::published, post.postedAt.has_value());
        if (post.postedAt)
            EXPECT_EQ(post.updatedAt, *post.postedAt);
        std::set<QString> targeted;
        for (const VornPostTarget &target : post.targets) {
            // The provider is repeated on the target, so it must agree with the account's. An
            // unknown account id throws here.
            EXPECT_EQ(providers.at(target.accountId), target.provider);
            targeted.insert(target.accountId);
        }
        // Six of the seven posts have attempts, so one post is skipped.
        if (!seed.postAttempts.contains(post.id))
            continue;
        // Every attempt goes to a target of its post, and each target ends with one success.
        std::set<QString> succeeded;
        for (const VornPostAttempt &attempt : seed.postAttempts.at(post.id)) {
            EXPECT_TRUE(targeted.contains(attempt.accountId));
            EXPECT_EQ(attempt.provider, providers.at(attempt.accountId));
            if (attempt.status == "success") {
                EXPECT_TRUE(attempt.platformPostId && attempt.completedAt);
                succeeded.insert(attempt.accountId);
            } else {
                EXPECT_TRUE(attempt.errorMessage);
            }
        }
        // A target that failed first and succeeded on a retry is in the set once, so retries do
        // not upset the comparison. A target with failures only would be missing from it.
        EXPECT_EQ(succeeded, targeted);
    }
}

TEST(MemorySeed, BeachReportBackendCountsItsStoredRows)
{
    const MemorySeed seed = MemorySeed::makeDefault(secrets);
    const MemoryBackendRow &backend = seed.appBackends.at("a-3");
    EXPECT_TRUE(ids(seed.apps, [](const VornApp &a) { return a.id; }).contains("a-3"));
    EXPECT_EQ(backend.schema, "app_a3beach");
    // The count is stored beside the rows, not computed from them, so adding a row means raising
    // rowCount too. A model without a row list makes at() throw.
    for (const AppBackendModel &model : backend.models)
        EXPECT_EQ(model.rowCount, backend.rows.at(model.table).size()) << model.table.toStdString();
    for (const auto &[table, rows] : backend.rows)
        for (const AppRow &row : rows) {
            EXPECT_EQ(row.at("owner_id").stringValue(), seed.profile.userId);
            EXPECT_EQ(row.at("created_at"), row.at("updated_at"));
        }
    ASSERT_EQ(backend.pending.size(), 1);
    // The statement names the schema and the table in quotes, so it must change along with the
    // schema checked above.
    EXPECT_EQ(backend.pending.front().ddl, R"(ALTER TABLE "app_a3beach"."report" DROP COLUMN "swell")");
    for (const AppBackendLogRow &log : backend.log)
        EXPECT_EQ(log.userId, seed.profile.userId);
}

TEST(MemorySeed, ModelFitSampleOfTheLaptop)
{
    // Must be a copy: the seed is a temporary destroyed at the end of this statement, and a
    // reference into its map would dangle.
    const DeviceModelFits fits = MemorySeed::makeDefault(secrets).deviceModelFits.at("d-mbp");
    EXPECT_EQ(fits, DeviceModelFits::memorySample("d-mbp"));
    EXPECT_EQ(fits.deviceId, "d-mbp");
    QStringList order;
    QList<qsizetype> sizes;
    for (const ModelSizeClass &sizeClass : fits.classes) {
        order << sizeClass.sizeClass;
        sizes << sizeClass.models.size();
        // Each model repeats the size class of its group, and the two must agree.
        for (const DeviceModelFit &fit : sizeClass.models)
            EXPECT_EQ(fit.sizeClass, sizeClass.sizeClass) << fit.slug.toStdString();
    }
    EXPECT_EQ(order, ModelSizeClass::order());
    // The groups hold 2 + 1 + 2 + 1 = 6 models, which is the length of the flat list that models()
    // gives.
    EXPECT_EQ(sizes, (QList<qsizetype>{2, 1, 2, 1}));
    EXPECT_EQ(fits.models().size(), 6);
    EXPECT_TRUE(fits.model("dyra-edge")->resident);
    EXPECT_TRUE(fits.model("gpt-oss-20b")->installable);
    // The lookup by slug minds case, and an unknown slug gives an empty result, not an error.
    EXPECT_FALSE(fits.model("Dyra-Edge"));
    EXPECT_EQ(fits.model("dyra-edge")->requirement, QString::fromUtf8("Needs 8 GB memory \u00b7 4 GB disk"));
    // The text's "8 GB" is counted in units of 2^30, so 8 << 30 = 8589934592 bytes. The number is
    // widened first because the result does not fit in 32 bits.
    EXPECT_EQ(fits.model("dyra-edge")->needs.memoryBytes, int64_t(8) << 30);
    EXPECT_EQ(fits.profile.memoryBytes, int64_t(64) << 30);
    // The sentence spells out the device's memory, so it has to follow the profile's 64 GB checked
    // just above.
    EXPECT_TRUE(fits.model("laguna-xs-2.1")->reason.contains("this device has 64 GB"));
}
