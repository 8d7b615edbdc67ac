/*
 * Feeds small JSON texts to the sign-in, profile, tutorial and workspace records, and checks what
 * is read, what is refused and what is written back. Most tests walk a local table of cases: the
 * loop decodes a text, or builds a record directly, then compares it with the expected columns.
 * The records sort bad input into two kinds, members that spoil the whole record and members that
 * quietly become absent or a default, and the tables pin which is which. The helpers from
 * WireChecks.h do the decoding, the expected-failure checks and the comparison of written keys.
 * The tests share no state, so they can run in any order.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The id and plan stay fixed because the label cases vary just the two names and the email.
// Passing std::nullopt means the name is absent, which is a different case from a name made of
// blanks.
UserProfile profileNamed(std::optional<QString> displayName, std::optional<QString> username, QString email)
{
    UserProfile profile{"u1", std::move(email), "free"};
    profile.displayName = std::move(displayName);
    profile.username = std::move(username);
    return profile;
}

} // namespace

TEST(SignInRecords, AProfileNeedsItsIdEmailAndPlan)
{
    // With no "tutorial" member the onboarding still counts as required, and with no names the
    // label falls back to the part of the email before the "@", here "ana".
    const auto bare = decodeText<UserProfile>(R"({"user_id": "u1", "email": "ana@example.com", "plan": "free"})");
    EXPECT_EQ(bare, (UserProfile{"u1", "ana@example.com", "free"}));
    EXPECT_TRUE(bare.tutorialRequired());
    EXPECT_EQ(bare.accountLabel(), "ana");
    // The first three texts each lack one required member, and a null plan counts as lacking it.
    // The last two show that "doc_count" may be left out but not mistyped: "3" and 1.5 both fail
    // the profile.
    for (const char *text : {R"({"user_id": "u1", "email": "e"})", R"({"user_id": "u1", "plan": "p"})",
                             R"({"email": "e", "plan": "p"})", R"({"user_id": "u1", "email": "e", "plan": null})",
                             R"({"user_id": "u1", "email": "e", "plan": "p", "doc_count": "3"})",
                             R"({"user_id": "u1", "email": "e", "plan": "p", "doc_count": 1.5})"})
        EXPECT_TRUE(failsToDecode<UserProfile>(text)) << text;

    // "storage" is forgiving, "tutorial" never fails: both leave the rest of the profile alone.
    const struct {
        const char *members;
        std::optional<StorageSummary> storage;
        // Null and a wrong type differ here: "tutorial": null leaves the member absent, while
        // "tutorial": "done" gives a present but empty state, which reads as not started.
        bool tutorialPresent;
    } cases[] = {
        {R"("storage": {"used": 1})", std::nullopt, false},
        {R"("storage": "lots")", std::nullopt, false},
        {R"("storage": {"used": 4, "included": 10, "per_file": 2})", StorageSummary{4, 10, 2}, false},
        {R"("storage": null, "tutorial": null)", std::nullopt, false},
        {R"("tutorial": "done")", std::nullopt, true},
    };
    for (const auto &c : cases) {
        // The case's members are spliced in after the three required ones, so what is under test
        // is the optional part alone. The fixed text ends in a comma, so a case must supply at
        // least one member.
        const QByteArray text = QByteArray(R"({"user_id": "u1", "email": "e", "plan": "p", )") + c.members + "}";
        SCOPED_TRACE(text.toStdString());
        const auto profile = fromWire<UserProfile>(text);
        EXPECT_EQ(profile.storage, c.storage);
        EXPECT_EQ(profile.tutorial.has_value(), c.tutorialPresent);
        // The optional is dereferenced below, so this guard keeps the cases without a tutorial
        // away from it.
        if (c.tutorialPresent) {
            EXPECT_EQ(*profile.tutorial, TutorialState{});
            EXPECT_EQ(profile.tutorial->phase(), TutorialState::Phase::notStarted);
            EXPECT_TRUE(profile.tutorialRequired());
        }
    }
}

// Onboarding runs until the state is completed, whatever the flag says: in_progress with required
// false is still required. Once completed, just an explicit true brings it back, so "required":
// "yes", which reads as no flag, leaves it finished.
TEST(SignInRecords, TutorialPhasesAndWhetherTheOnboardingStillRuns)
{
    const struct {
        const char *text;
        // State words match by exact case, so "COMPLETED" falls back to notStarted, as do a number
        // and a text that is an array instead of an object.
        TutorialState::Phase phase;
        bool completed;
        bool required;
        // The flag as it was read, kept apart from the required column because isRequired() also
        // weighs the phase. A value that is not a boolean leaves it empty.
        std::optional<bool> flag;
    } cases[] = {
        {R"({})", TutorialState::Phase::notStarted, false, true, std::nullopt},
        {R"({"state": "in_progress", "required": false})", TutorialState::Phase::inProgress, false, true, false},
        {R"({"state": "completed"})", TutorialState::Phase::completed, true, false, std::nullopt},
        {R"({"state": "completed", "required": "yes"})", TutorialState::Phase::completed, true, false, std::nullopt},
        {R"({"state": "completed", "required": true})", TutorialState::Phase::completed, true, true, true},
        {R"({"state": "COMPLETED"})", TutorialState::Phase::notStarted, false, true, std::nullopt},
        {R"({"state": 3, "choice": "site"})", TutorialState::Phase::notStarted, false, true, std::nullopt},
        {R"([1, 2])", TutorialState::Phase::notStarted, false, true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto tutorial = decodeText<TutorialState>(c.text);
        EXPECT_EQ(tutorial.phase(), c.phase);
        EXPECT_EQ(tutorial.isCompleted(), c.completed);
        EXPECT_EQ(tutorial.isRequired(), c.required);
        EXPECT_EQ(tutorial.isRequiredFlag, c.flag);
    }
    // One member of the wrong type leaves only itself absent.
    EXPECT_EQ(decodeText<TutorialState>(R"({"state": 3, "choice": "site"})").choice, "site");

    // Turning a phase into its word and decoding that word must return the same phase. A new phase
    // has to be added to this list by hand.
    for (auto phase : {TutorialState::Phase::notStarted, TutorialState::Phase::inProgress, TutorialState::Phase::completed})
        EXPECT_EQ(TutorialState::decodePhase(JSONDecoder(nlohmann::json(TutorialState::word(phase).toStdString()))), phase);
    // decodePhase is strict where phase() is lenient: an unknown word throws here instead of
    // becoming notStarted.
    EXPECT_THROW(TutorialState::decodePhase(JSONDecoder(nlohmann::json("Completed"))), DecodingError);
    EXPECT_EQ(TutorialState::phaseFromWord("done"), std::nullopt);
}

// One answer may carry members of several shapes, so the order of trying them matters. A complete
// MFA answer wins over tokens in the same text; a shape whose flag is not true, or whose members
// do not read, is passed over for the next, and the tokens come last.
TEST(SignInRecords, SignInAnswersFallThroughTheirShapes)
{
    const VornTokens tokens{"a", "r", 99};
    const struct {
        const char *text;
        // A claim without "redirect" gets "/claim", but a redirect of the wrong type (5) makes the
        // claim shape fail, and the tokens beside it are used.
        std::optional<LoginOutcome> outcome; // none: fails with the tokens' error
    } cases[] = {
        {R"({"mfa_required": true, "mfa_token": "m", "access_token": "a", "refresh_token": "r", "expires_at": 99})",
         LoginOutcome{LoginOutcome::MFARequired{"m"}}},
        {R"({"mfa_required": false, "mfa_token": "m", "access_token": "a", "refresh_token": "r", "expires_at": 99})",
         LoginOutcome{tokens}},
        {R"({"mfa_required": true})", std::nullopt},
        {R"({"must_claim": true})", LoginOutcome{LoginOutcome::MustClaim{"/claim", std::nullopt}}},
        {R"({"must_claim": true, "redirect": "/claim/x", "user_id": "u9"})",
         LoginOutcome{LoginOutcome::MustClaim{"/claim/x", "u9"}}},
        {R"({"must_claim": "true", "access_token": "a", "refresh_token": "r", "expires_at": 99})", LoginOutcome{tokens}},
        {R"({"must_claim": true, "redirect": 5, "access_token": "a", "refresh_token": "r", "expires_at": 99})",
         LoginOutcome{tokens}},
        {R"({"access_token": "a", "refresh_token": "r", "expires_at": 99})", LoginOutcome{tokens}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.outcome) {
            EXPECT_EQ(decodeText<LoginOutcome>(c.text), *c.outcome);
            continue;
        }
        // {"mfa_required": true} has no mfa_token, so it falls through to the tokens. The caller
        // then sees the error about the missing access_token, not one about MFA.
        try {
            decodeText<LoginOutcome>(c.text);
            // ADD_FAILURE records the failure without throwing, so it does not land in the catch
            // below and the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
            EXPECT_EQ(error.detail(), "access_token");
        }
    }
}

// The label is the display name, then the username, then the email up to its first "@", skipping
// names that are blank. No-break and ideographic spaces count as blank; a newline does not, so
// "\n" is kept as a label and is its own monogram. A chosen name is shown untrimmed.
TEST(SignInRecords, AccountLabelsAndMonograms)
{
    const struct {
        UserProfile profile;
        QString label;
        // First characters of the first two words, upper-cased: "mara jo lind" gives "MJ" and runs
        // of spaces add no empty words. Upper-casing may lengthen the text, as "ß" becomes "SS",
        // and a joined emoji counts as one character. An empty label gives "?".
        QString monogram;
    } cases[] = {
        {profileNamed(u16(u" \t\u00A0\u3000"), "mara", "m@x"), "mara", "M"},
        {profileNamed("  Ana Lima ", "ana", "a@x"), "  Ana Lima ", "AL"},
        {profileNamed("\n", "ana", "a@x"), "\n", "\n"},
        {profileNamed(std::nullopt, " ", "theo@example.com"), "theo", "T"},
        {profileNamed(std::nullopt, std::nullopt, "no-at-sign"), "no-at-sign", "N"},
        {profileNamed(std::nullopt, std::nullopt, "@example.com"), "", "?"},
        {profileNamed(std::nullopt, std::nullopt, "a@b@c"), "a", "A"},
        {profileNamed("mara jo lind", std::nullopt, "e"), "mara jo lind", "MJ"},
        {profileNamed("   solo   name  ", std::nullopt, "e"), "   solo   name  ", "SN"},
        {profileNamed("   solo   ", std::nullopt, "e"), "   solo   ", "S"},
        // A decomposed accent stays with its letter, and the pair is upper-cased as one character.
        {profileNamed(u16(u"e\u0301lodie ßen"), std::nullopt, "e"), u16(u"e\u0301lodie ßen"), u16(u"E\u0301SS")},
        {profileNamed(u16(u"\u00E9mile"), std::nullopt, "e"), u16(u"\u00E9mile"), u16(u"\u00C9")},
        {profileNamed(u16(u"👩‍💻 dev"), std::nullopt, "e"), u16(u"👩‍💻 dev"), u16(u"👩‍💻D")},
        {profileNamed(u16(u"istanbul ıdil"), std::nullopt, "e"), u16(u"istanbul ıdil"), "II"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(c.profile.accountLabel(), c.label);
        EXPECT_EQ(c.profile.monogram(), c.monogram);
    }
}

TEST(SignInRecords, WrittenInThePlatformsKeyOrderAndReadBackEqual)
{
    // The five empty members of the tutorial must not appear among its written keys, which is why
    // four names are expected for it below.
    UserProfile full{"u1", "é@x", "pro", "ws", "Harbex", "mara", u16(u"Mara 🎵"), "https://a/p.png", 3, 5,
                     TutorialState{"completed", "site", {}, {}, {}, {}, {}, "t", true}, StorageSummary{1, 2, 3}};
    // The key lists fix both order and presence: absent optionals are left out, not written as
    // null. The written order is not the order of the initialiser, so moving a field in the struct
    // and moving its key are separate changes.
    expectWrittenAs<UserProfile>(
        {{full,
          {"email", "plan", "username", "tutorial", "storage", "user_id", "team_id", "workspace_name", "display_name",
           "avatar_url", "doc_count", "task_count"}},
         {UserProfile{"u1", "e", "p"}, {"email", "plan", "user_id"}}});
    expectWrittenAs<TutorialState>({{*full.tutorial, {"state", "choice", "completed_at", "required"}},
                                    {TutorialState{}, {}}});
    EXPECT_EQ(wireBytes(*full.storage), R"({"used":1,"included":2,"per_file":3})");
    expectWrittenAs<UsernameAvailability>({{{false, "taken"}, {"available", "reason"}}, {{true, {}}, {"available"}}});
    expectWrittenAs<ConsentStatus>({{{true, "3", "4"}, {"needs_reconsent", "current_tos_version", "current_privacy_version"}},
                                    {{false, {}, {}}, {"needs_reconsent"}}});
    EXPECT_TRUE(failsToDecode<UsernameAvailability>(R"({"reason": "x"})"));
    EXPECT_TRUE(failsToDecode<ConsentStatus>(R"({"needs_reconsent": "yes"})"));
}

TEST(WorkspaceRecords, DefaultsFailuresAndKeyOrder)
{
    // A missing role and a null role both read as the empty string, and that empty role is still
    // written, while an absent colour or image is not.
    const auto bare = decodeText<Workspace>(R"({"id": "w", "name": "Harbex"})");
    EXPECT_EQ(bare, (Workspace{"w", "Harbex", std::nullopt, "", std::nullopt, false}));
    EXPECT_EQ(decodeText<Workspace>(R"({"id": "w", "name": "Harbex", "role": null})"), bare);
    for (const char *text : {R"({"id": "w", "name": "H", "is_personal": "true"})", R"({"name": "H"})",
                             R"({"id": "w", "name": "H", "color": 3})"})
        EXPECT_TRUE(failsToDecode<Workspace>(text)) << text;
    expectWrittenAs<Workspace>({{bare, {"id", "name", "role", "is_personal"}},
                                {{"w", "H", "#fff", "ADMIN", "https://i", true},
                                 {"id", "name", "color", "role", "image_url", "is_personal"}}});
    EXPECT_EQ(qHash(bare), qHash(Workspace(bare)));
    // Equal workspaces collapse to one entry, and the third differs just in is_personal, so the
    // set holds two. Equality therefore covers that flag, and equal records must keep hashing
    // alike.
    EXPECT_EQ((QSet<Workspace>{bare, bare, {"w", "Harbex", std::nullopt, "", std::nullopt, true}}.size()), 2);

    EXPECT_TRUE(failsToDecode<SwitchedWorkspace>(R"({"id": "w"})"));
    expectWrittenAs<SwitchedWorkspace>({{{"w", "H", "#fff", "https://i"}, {"id", "name", "color", "image_url"}},
                                        {{"w", "H", {}, {}}, {"id", "name"}}});

    const auto member = decodeText<WorkspaceMember>(R"({"id": "u"})");
    EXPECT_EQ(member, (WorkspaceMember{"u", "", "", {}, false, {}, false, {}}));
    // The initialiser takes the avatar before the role, but "role" is written before "avatar_url".
    // Empty name and email are written; a missing role, avatar or join date is not.
    expectWrittenAs<WorkspaceMember>({{member, {"id", "name", "email", "is_self", "is_owner"}},
                                      {{"u", "Ana", "a@x", "https://a", true, "ADMIN", false, "2026-01-01"},
                                       {"id", "name", "email", "role", "avatar_url", "is_self", "is_owner", "joined_at"}}});
    EXPECT_TRUE(failsToDecode<WorkspaceMember>(R"({"id": "u", "is_owner": 1})"));
}

// The owner flag decides first, even over an ADMIN role, and the role word OWNER without the flag
// is a plain Member. Case is ignored but blanks are not trimmed, so " ADMIN" is also a Member.
TEST(WorkspaceRecords, RoleWords)
{
    const struct {
        bool owner;
        std::optional<QString> role;
        const char *word;
    } cases[] = {
        {true, "ADMIN", "Owner"},       {true, std::nullopt, "Owner"}, {false, "OWNER", "Member"},
        {false, "admin", "Admin"},      {false, "Admin", "Admin"},     {false, "read_only", "Viewer"},
        {false, "READ_ONLY", "Viewer"}, {false, "", "Member"},         {false, std::nullopt, "Member"},
        {false, " ADMIN", "Member"},
    };
    for (const auto &c : cases) {
        WorkspaceMember member{"u"};
        member.isOwner = c.owner;
        member.role = c.role;
        EXPECT_EQ(member.roleWord(), c.word) << c.role.value_or("(none)").toStdString();
    }
}

TEST(WorkspaceRecords, ListWrappersFailWhole)
{
    EXPECT_TRUE(decodeText<WorkspacesEnvelope>(R"({"workspaces": []})").workspaces.isEmpty());
    // Both wrappers must refuse the same texts. In the last one the second workspace has no id,
    // and that single element fails the list instead of being dropped.
    for (const char *text : {R"({})", R"({"workspaces": null})", R"({"workspaces": [{"id": "a", "name": "A"}, {"name": "B"}]})"})
        EXPECT_TRUE(failsToDecode<WorkspacesEnvelope>(text) && failsToDecode<WorkspacesListResponse>(text)) << text;
    EXPECT_TRUE(failsToDecode<MembersEnvelope>(R"({"members": null})"));
    EXPECT_TRUE(failsToDecode<MembersEnvelope>(R"({"members": [{"id": "a"}, {"name": "b"}]})"));
    const WorkspacesListResponse list{{{"a", "A", {}, "", {}, false}, {"b", "B", "#000", "ADMIN", {}, true}}};
    EXPECT_EQ(fromWire<WorkspacesListResponse>(wireBytes(list)), list);
    // An empty list is still written as an array, because the wrappers refuse a text without the
    // key.
    EXPECT_EQ(wireBytes(WorkspacesListResponse{}), R"({"workspaces":[]})");
}
