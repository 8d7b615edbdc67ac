/*
 * Tests the account settings at three levels: the records and their checks alone, the live service
 * against a scripted HTTP server, and the in-memory service on a seeded state. The record tests
 * pin what is read leniently, what is refused and how it is written back. The service tests run
 * each call to its end and compare the request sent, the result or the error. Refused input must
 * leave no trace, meaning no request on the live side and unchanged state in memory. The last test
 * ties the checks shared by both services to the same errors.
 */
#include "LiveTestSupport.h"
#include "WireChecks.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Live/LiveAccountService.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Memory/MemoryAccountService.h"
#include "VornAPIKit/Memory/MemoryAuthService.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Services/DocsService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Turns a decoding error into none, so a test can state in one line that a text is refused. Any
// other exception escapes and fails the test.
template<typename T>
std::optional<T> readAccountRecord(const char *json)
{
    try {
        return JSONDecoder::decode<T>(QByteArray(json));
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

VornError accountRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

TEST(AccountSettingsRecords, ReadAndWriteUnderTheirKeys)
{
    const auto profile = readAccountRecord<AccountProfile>(R"({"email": "a@b.c"})");
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(profile);
    EXPECT_EQ(*profile, (AccountProfile{"a@b.c", std::nullopt, std::nullopt, std::nullopt}));
    // Absent fields are left out of the written object rather than written as null.
    EXPECT_EQ(profile->toWire().dump(), R"({"email":"a@b.c"})");
    // Compared as text, so the order of the keys is pinned too: plan is written before
    // display_name, although the record lists them the other way round.
    EXPECT_EQ((AccountProfile{"a@b.c", QString("u"), QString("D"), QString("pro")}).toWire().dump(),
              R"({"email":"a@b.c","username":"u","plan":"pro","display_name":"D"})");
    EXPECT_FALSE(readAccountRecord<AccountProfile>(R"({"username": "u"})"));
    // An optional field may be missing, but one present with the wrong type refuses the whole
    // record.
    EXPECT_FALSE(readAccountRecord<AccountProfile>(R"({"email": "a", "display_name": 3})"));

    EXPECT_EQ(readAccountRecord<DocsSettings>("{}")->newLocation, "current");
    // Null reads like a missing key and gives the default, while the number on the next line is
    // refused.
    EXPECT_EQ(readAccountRecord<DocsSettings>(R"({"new_location": null})")->newLocation, "current");
    EXPECT_FALSE(readAccountRecord<DocsSettings>(R"({"new_location": 4})"));
    EXPECT_EQ(readAccountRecord<ThemePreference>(R"({"preference": "dark"})")->preference, "dark");
    EXPECT_FALSE(readAccountRecord<ThemePreference>("{}"));

    EXPECT_TRUE(readAccountRecord<SupportEnvelope>(R"({"requests": []})")->requests.isEmpty());
    EXPECT_FALSE(readAccountRecord<SupportEnvelope>("{}"));
    // The request has no created_at. One incomplete entry refuses the whole envelope instead of
    // being skipped.
    EXPECT_FALSE(readAccountRecord<SupportEnvelope>(
        R"({"requests": [{"id": "1", "subject": "s", "category": "general", "status": "open"}]})"));
    const SupportRequest request{"sr-1", "Help", "billing", "open", "Sep 1, 2026 10:00"};
    EXPECT_EQ(JSONDecoder::decode<SupportRequest>(QByteArray::fromStdString(request.toWire().dump())), request);
}

TEST(AccountSettingsRecords, WordChecksAreExact)
{
    // Runs each word through three independent rules. Case matters: "inbox" is a reserved location
    // with no folder, while "Inbox" is taken as a folder's id. Whitespace, including a trailing
    // line break, makes a location invalid.
    const struct {
        QString word;
        bool theme, location;
        std::optional<QString> folder;
    } cases[] = {
        {"dark", true, true, QString("dark")},
        {"Dark", false, true, QString("Dark")},
        {" dark", false, false, QString(" dark")},
        {"inbox", false, true, std::nullopt},
        {"Inbox", false, true, QString("Inbox")},
        {"current", false, true, std::nullopt},
        {"f-reports", false, true, QString("f-reports")},
        {"two words", false, false, QString("two words")},
        {"line\n", false, false, QString("line\n")},
        {"", false, false, QString("")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(ThemePreference::isValid(c.word), c.theme);
        EXPECT_EQ(DocsSettings::isValidLocation(c.word), c.location);
        // folderID() doesn't validate: "two words" comes back as a folder although it is no valid
        // location. Only "inbox" and "current" give none.
        EXPECT_EQ(DocsSettings{c.word}.folderID(), c.folder);
    }
}

TEST(VornyLook, ReadsForgivinglyAndChecksStrictly)
{
    // Mixes usable and unusable entries. Of the shape, head 2.5 is clamped to 1 and fin -7 to -1,
    // while the text under ears and the entry tail are dropped. Of the colours, glow lacks its
    // leading # and is dropped, fur is dropped too, and trim stays with its full-width digits.
    const auto settings = readAccountRecord<VornySettings>(
        R"({"look": {"shape": {"head": 2.5, "tail": 0.3, "ears": "x", "fin": -7},
                     "colours": {"shell": "#8ad4ff", "glow": "7FE9FF1", "fur": "#000000", "trim": "#０Ｃ１２２ｆ"}}})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->look.schema, 1);
    EXPECT_EQ(settings->look.family, "vorny");
    EXPECT_EQ(settings->look.shape, (std::map<QString, double>{{"head", 1}, {"fin", -1}}));
    EXPECT_EQ(settings->look.colours, (std::map<QString, QString>{{"shell", "#8ad4ff"}, {"trim", "#０Ｃ１２２ｆ"}}));
    EXPECT_FALSE(settings->voice);
    // Muted is the default when the key is missing.
    EXPECT_TRUE(settings->voiceMuted);
    EXPECT_FALSE(settings->updatedAt);
    // Whatever lenient reading lets through must also pass the strict check, or a look just read
    // could not be sent back.
    EXPECT_TRUE(settings->look.isValid());

    // A look that is no object falls back to the default look, as do a fractional schema and a
    // numeric family on the next line. A whole schema of 4 is kept even though it isn't the
    // default 1.
    EXPECT_EQ(readAccountRecord<VornySettings>(R"({"look": "pretty"})")->look, VornyLookRecord::vorny());
    EXPECT_EQ(readAccountRecord<VornySettings>(R"({"look": {"schema": 2.5, "family": 3}})")->look, VornyLookRecord::vorny());
    EXPECT_EQ(readAccountRecord<VornySettings>(R"({"look": {"schema": 4}})")->look.schema, 4);
    // The voice is read strictly: a number there refuses the record. A voice_muted of the wrong
    // type merely falls back to muted.
    EXPECT_FALSE(readAccountRecord<VornySettings>(R"({"voice": 3})"));
    EXPECT_TRUE(readAccountRecord<VornySettings>(R"({"voice_muted": "no"})")->voiceMuted);
    EXPECT_FALSE(readAccountRecord<VornySettings::Envelope>("{}")->vorny);
    EXPECT_FALSE(readAccountRecord<VornySettings::Envelope>(R"({"vorny": null})")->vorny);

    const VornyLookRecord plain = VornyLookRecord::vorny();
    // Reading an unset part gives a neutral value or its default colour, so callers need not test
    // for presence. A part such as fur, which reading drops, gives black.
    EXPECT_EQ(plain.value("fin"), 0);
    EXPECT_EQ(plain.colour("glow"), "#7FE9FF");
    EXPECT_EQ(plain.colour("fur"), "#000000");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The strict check, with values on both sides of each limit: 1 passes and 1.0000001 doesn't.
    // NaN has its own row because every ordered comparison with it is false, so a test for "below
    // -1 or above 1" alone would accept it. A colour is # and six hex digits, seven characters in
    // all; "#8AD4F" has six and "#8AD4FF0" eight.
    const struct {
        const char *label;
        VornyLookRecord look;
        bool valid;
    } cases[] = {
        {"top end", VornyLookRecord::make({{"head", 1}}, {}), true},
        {"bottom end", VornyLookRecord::make({{"limbLength", -1}}, {}), true},
        {"past the end", VornyLookRecord::make({{"head", 1.0000001}}, {}), false},
        {"NaN", VornyLookRecord::make({{"head", nan}}, {}), false},
        {"infinity", VornyLookRecord::make({{"head", INFINITY}}, {}), false},
        {"unknown key", VornyLookRecord::make({{"Head", 0}}, {}), false},
        {"lower-case shell", VornyLookRecord::make({}, {{"shell", "#8ad4ff"}}), true},
        {"six characters", VornyLookRecord::make({}, {{"shell", "#8AD4F"}}), false},
        {"eight characters", VornyLookRecord::make({}, {{"shell", "#8AD4FF0"}}), false},
        {"capital part", VornyLookRecord::make({}, {{"Shell", "#8AD4FF"}}), false},
        {"full-width digits", VornyLookRecord::make({}, {{"glow", "#ＡＢｃｄ０９"}}), true},
        {"not hex", VornyLookRecord::make({}, {{"glow", "#GG0000"}}), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.look.isValid(), c.valid) << c.label;
}

TEST(VornyLook, VoicesAndPatchBodies)
{
    // A voice has 1 to 32 characters. Capitals, spaces and dots are refused, hyphen and underscore
    // are allowed, and letters and digits of other scripts count as well, here Cyrillic letters
    // with an Arabic-Indic digit.
    const struct {
        QString voice;
        bool valid;
    } voices[] = {
        {"", false},
        {QString(32, u'a'), true},
        {QString(33, u'a'), false},
        {"Aria", false},
        {"aria-2_b", true},
        {"ar ia", false},
        {"ниа٣", true},
        {"a.b", false},
    };
    for (const auto &c : voices)
        EXPECT_EQ(VornySettings::isValidVoice(c.voice), c.valid) << c.voice.toStdString();

    // A patch writes only the fields it was given. False is a value to send, not a sign of
    // absence.
    EXPECT_EQ((VornySettingsPatch{std::nullopt, std::nullopt, false}).body(), JSONValue::object({{"voice_muted", false}}));
    // A look is written whole, with its empty shape and colours, rather than reduced to what
    // differs from the default.
    EXPECT_EQ((VornySettingsPatch{VornyLookRecord::vorny(), std::nullopt, std::nullopt}).body(),
              JSONValue::object({{"look", JSONValue::object({{"schema", 1},
                                                             {"family", "vorny"},
                                                             {"shape", JSONValue::Object{}},
                                                             {"colours", JSONValue::Object{}}})}}));
    EXPECT_EQ(VornySettingsPatch{}.body(), JSONValue::Object{});
    EXPECT_TRUE(VornySettingsPatch{}.isEmpty());
    // The optional holds a null string, which still counts as a voice given; emptiness of a patch
    // is about the optionals, not their contents.
    EXPECT_FALSE((VornySettingsPatch{std::nullopt, QString(), std::nullopt}).isEmpty());
    EXPECT_FALSE((VornySettingsPatch{std::nullopt, std::nullopt, false}).isEmpty());
}

// --- Over HTTP ---

namespace {

class LiveAccountTest : public ScriptedServerTest {
protected:
    // Declared before account, which is initialised from it: members are built in the order of
    // declaration.
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<AccountService> account = backend->account();
};

// Both the look, with head at 1.5, and the voice are invalid, so the error a test gets shows which
// is checked first.
const VornySettingsPatch badLook{VornyLookRecord::make({{"head", 1.5}}, {}), QString("Bad Voice"), std::nullopt};

} // namespace

TEST_F(LiveAccountTest, EveryOperationSendsItsRequest)
{
    const char *vornyRow = R"({"vorny": {"look": {}, "voice": "aria", "voice_muted": false}})";
    // A row scripts one route, makes one call and names the exact request expected. Input goes out
    // as given: " Hi " keeps its spaces, an empty display name is sent as "", and a password of
    // two spaces is accepted since only an empty one is refused. Calls without a result must cope
    // with an empty body as well as with {}.
    const struct {
        const char *label;
        QString route;
        QByteArray answer;
        std::function<void(AccountService &)> call;
        // Method, path and body separated by spaces, so a request without a body ends in a space.
        QString sent;
    } cases[] = {
        {"profile", "/api/account", R"({"email": "a@b.c", "plan": "pro"})",
         [](AccountService &a) { EXPECT_EQ(run(a.profile()).plan, "pro"); }, "GET /api/account "},
        {"theme", "/api/me/theme", R"({"preference": "light"})",
         [](AccountService &a) { EXPECT_EQ(run(a.themePreference()).preference, "light"); }, "GET /api/me/theme "},
        {"set theme", "/api/me/theme", "{}", [](AccountService &a) { run(a.setTheme("dark")); },
         R"(POST /api/me/theme {"preference":"dark"})"},
        {"profile with nothing", "/api/me/profile", "", [](AccountService &a) { run(a.updateProfile(std::nullopt, std::nullopt)); },
         "POST /api/me/profile {}"},
        {"profile with both", "/api/me/profile", "{}", [](AccountService &a) { run(a.updateProfile(QString("u"), QString(""))); },
         R"(POST /api/me/profile {"username":"u","display_name":""})"},
        {"support", "/api/support", R"({"requests": [{"id": "s", "subject": "x", "category": "y", "status": "z", "created_at": "t"}]})",
         [](AccountService &a) { EXPECT_EQ(run(a.submitSupport(" Hi ", "Any", "")).size(), 1); },
         R"(POST /api/support {"subject":" Hi ","category":"Any","message":""})"},
        {"docs settings", "/api/me/settings/docs", "{}",
         [](AccountService &a) { EXPECT_EQ(run(a.docsSettings()).newLocation, "current"); }, "GET /api/me/settings/docs "},
        {"set location", "/api/me/settings/docs", R"({"new_location": "f-1"})",
         [](AccountService &a) { EXPECT_EQ(run(a.setDocsNewLocation("f-1")).folderID(), "f-1"); },
         R"(PUT /api/me/settings/docs {"new_location":"f-1"})"},
        {"delete", "/api/account/delete", "", [](AccountService &a) { run(a.deleteAccount("  ")); },
         R"(POST /api/account/delete {"password":"  "})"},
        {"vorny none", "/api/me/vorny", "{}", [](AccountService &a) { EXPECT_FALSE(run(a.vorny())); }, "GET /api/me/vorny "},
        {"set vorny", "/api/me/vorny", vornyRow,
         [](AccountService &a) { EXPECT_EQ(run(a.setVorny({std::nullopt, QString("aria"), std::nullopt})).voice, "aria"); },
         R"(PUT /api/me/vorny {"voice":"aria"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        scriptRoutes(*server, {{c.route, {200, c.answer}}});
        c.call(*account);
        // The whole list is compared, so an additional request fails the row as well as a wrong
        // one.
        EXPECT_EQ(sentLines(*server), QStringList{c.sent});
    }

    scriptRoutes(*server, {{"/api/me/vorny", {200, "{}"}}});
    // The same {} that vorny() reads as "no row yet" is an error after a write, because the
    // service has to return the row it stored.
    EXPECT_EQ(errorOf(account->setVorny({std::nullopt, std::nullopt, true})),
              VornError::decoding("PUT /api/me/vorny answered no row"));
    scriptRoutes(*server, {{"/api/me/theme", {200, "{}"}}});
    // Unlike the location, the theme has no default, so an answer without a preference is a
    // decoding error.
    EXPECT_EQ(errorOf(account->themePreference()).kind(), VornError::Kind::decoding);
}

TEST_F(LiveAccountTest, RefusedInputsSendNothing)
{
    // No route is scripted, since none of these calls should reach the server.
    scriptRoutes(*server, {});
    EXPECT_EQ(errorOf(account->setTheme("Dark")), accountRefusal(400, "invalid_preference"));
    EXPECT_EQ(errorOf(account->setDocsNewLocation("two words")), accountRefusal(400, "invalid_location"));
    EXPECT_EQ(errorOf(account->setDocsNewLocation("")), accountRefusal(400, "invalid_location"));
    EXPECT_EQ(errorOf(account->deleteAccount("")), accountRefusal(400, "password_required"));
    // The voice in this patch is bad too; the look is reported because it is checked first.
    EXPECT_EQ(errorOf(account->setVorny(badLook)), accountRefusal(400, "invalid_look"));
    EXPECT_EQ(errorOf(account->setVorny({std::nullopt, QString("Bad"), false})), accountRefusal(400, "invalid_voice"));
    EXPECT_EQ(errorOf(account->setVorny({})), accountRefusal(400, "empty_patch"));
    // Proves that the refusals above came from the client's own checks, before any request was
    // made.
    EXPECT_TRUE(sentLines(*server).isEmpty());
}

// --- In memory ---

namespace {

// An in-memory account service with direct access to its state and credential store. The order of
// the members matters, because account is built from the two above it.
struct AccountWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state;
    MemoryAccountService account;

    explicit AccountWorld(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{}))
        : state(MemoryState::create(std::move(seed))), account(state, store)
    {
        // Stores tokens to begin with, so that the refusal test can see whether a refused call
        // removed them.
        store->save({"a", "r", 1});
    }
    MemorySeed seed()
    {
        // Returns a copy made inside the transaction, so a snapshot taken earlier doesn't change
        // with later calls.
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
};

MemorySeed withMemberNamed(const QString &name)
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    // Gives another member a known name for the username tests to collide with.
    seed.members[1].name = name;
    return seed;
}

} // namespace

TEST(MemoryAccountService, SupportRequestsTakeTheCounterAndStandNewestFirst)
{
    auto backend = std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}),
                                                   std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test"));
    run(backend->auth()->login(DemoPeople::userEmail, DemoSecrets{}.password));
    const auto account = backend->account();
    // With two spaces on both sides the subject sent has 204 characters. It is accepted because
    // the blanks are trimmed before the limit of 200 applies; 201 letters are refused in the next
    // test.
    const QString longest(200, u's');
    QList<SupportRequest> requests = run(account->submitSupport("  " + longest + "  ", "general", "Please"));
    EXPECT_EQ(requests.first().id, "sr-103");
    EXPECT_EQ(requests.first().subject, longest);
    EXPECT_EQ(requests.first().status, "open");
    requests = run(account->submitSupport("Second", "billing", "x"));
    // The counter moves on by one for each request, and the new request stands before sr-103 in
    // the list.
    EXPECT_EQ(requests.first().id, "sr-104");
    EXPECT_EQ(requests[1].id, "sr-103");
}

TEST(MemoryAccountService, RefusalsLeaveTheStateAsItWas)
{
    // One row per reason for refusal, placed just past its limit where there is one: 201
    // characters of subject, 5001 of message. "THEO" collides with the member "Theo", so usernames
    // are compared without regard to case, and the clash gives 409 rather than 400.
    const struct {
        const char *label;
        MemorySeed seed;
        std::function<VornError(MemoryAccountService &)> call;
        VornError error;
    } cases[] = {
        {"two letters", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.updateProfile(QString("ab"), QString("x"))); }, accountRefusal(400, "invalid_username")},
        {"a space", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.updateProfile(QString("a b"), std::nullopt)); }, accountRefusal(400, "invalid_username")},
        {"another member's name", withMemberNamed("Theo"), [](auto &a) { return errorOf(a.updateProfile(QString("THEO"), std::nullopt)); }, accountRefusal(409, "username_taken")},
        {"long subject", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.submitSupport(QString(201, u's'), "general", "m")); }, accountRefusal(400, "invalid_subject")},
        {"capital category", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.submitSupport("s", "General", "m")); }, accountRefusal(400, "invalid_category")},
        {"blank message", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.submitSupport("s", "general", "\n\n")); }, accountRefusal(400, "invalid_message")},
        {"long message", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.submitSupport("s", "general", QString(5001, u'm'))); }, accountRefusal(400, "invalid_message")},
        {"unknown folder", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.setDocsNewLocation("f-none")); }, accountRefusal(400, "unknown_folder")},
        {"two words", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.setDocsNewLocation("f one")); }, accountRefusal(400, "invalid_location")},
        {"theme", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.setTheme("Dark")); }, accountRefusal(400, "invalid_preference")},
        {"wrong password", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.deleteAccount("nope")); }, accountRefusal(401, "invalid_credentials")},
        {"no account", [] { auto s = MemorySeed::makeDefault(DemoSecrets{}); s.accounts.clear(); return s; }(), [](auto &a) { return errorOf(a.deleteAccount("x")); }, accountRefusal(404, "not_found")},
        {"look before voice", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.setVorny(badLook)); }, accountRefusal(400, "invalid_look")},
        {"empty patch", MemorySeed::makeDefault(DemoSecrets{}), [](auto &a) { return errorOf(a.setVorny({})); }, accountRefusal(400, "empty_patch")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each row, built from the row's own seed, so no row sees the effects of
        // another.
        AccountWorld world(c.seed);
        const MemorySeed before = world.seed();
        EXPECT_EQ(c.call(world.account), c.error);
        const MemorySeed after = world.seed();
        // The first row sends a valid display name along with a bad username. Comparing the whole
        // profile shows that the valid half wasn't applied either.
        EXPECT_EQ(after.profile, before.profile);
        EXPECT_EQ(after.theme, before.theme);
        EXPECT_EQ(after.supportRequests, before.supportRequests);
        EXPECT_EQ(after.docsNewLocation, before.docsNewLocation);
        EXPECT_EQ(after.accounts, before.accounts);
        EXPECT_EQ(after.vorny, before.vorny);
        // The tokens must survive as well, which matters most for the refused account deletions.
        EXPECT_TRUE(world.store->load());
    }
}

TEST(MemoryAccountService, ProfileThemeLocationAndTheAssistant)
{
    AccountWorld world(withMemberNamed("Theo"));
    EXPECT_EQ(run(world.account.profile()).plan, "ultra");
    // Letters outside ASCII, digits and the underscore are all accepted in a username.
    run(world.account.updateProfile(QString("Élan_9"), std::nullopt));
    run(world.account.updateProfile(QString("Мара"), QString("")));
    run(world.account.updateProfile(DemoPeople::userName.left(4), std::nullopt)); // the user's own row never clashes
    const AccountProfile profile = run(world.account.profile());
    EXPECT_EQ(profile.username, DemoPeople::userName.left(4));
    // Set to empty by the second update and kept by the third, which passed none: none means
    // "leave as it is" and an empty string means "clear".
    EXPECT_EQ(profile.displayName, "");

    run(world.account.setTheme("dark"));
    EXPECT_EQ(run(world.account.themePreference()).preference, "dark");
    EXPECT_EQ(run(world.account.setDocsNewLocation("inbox")).newLocation, "inbox");
    EXPECT_EQ(run(world.account.setDocsNewLocation("f-reports")).folderID(), "f-reports");
    EXPECT_EQ(run(world.account.docsSettings()).newLocation, "f-reports");

    // There is no row until the first write, which the next line makes.
    EXPECT_FALSE(run(world.account.vorny()));
    const VornySettings first = run(world.account.setVorny({std::nullopt, std::nullopt, false}));
    // The first patch gave no look, so the new row is filled with the default look. Its voiceMuted
    // is the false from the patch, not the default true.
    EXPECT_EQ(first.look, VornyLookRecord::vorny());
    EXPECT_FALSE(first.voice);
    EXPECT_FALSE(first.voiceMuted);
    ASSERT_TRUE(first.updatedAt);
    // The trailing Z marks the time as UTC.
    EXPECT_TRUE(first.updatedAt->endsWith(u'Z'));
    const VornySettings second = run(world.account.setVorny({std::nullopt, QString("aria"), std::nullopt}));
    // The second patch names only the voice. The earlier false must remain, which shows that a
    // patch is merged into the row and doesn't rebuild it from defaults.
    EXPECT_FALSE(second.voiceMuted);
    EXPECT_EQ(second.voice, "aria");
    EXPECT_EQ(run(world.account.vorny()), second);
}

TEST(MemoryAccountService, DeletingTheAccountSignsOutForGood)
{
    auto backend = std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}),
                                                   std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test"));
    const QString password = DemoSecrets{}.password;
    run(backend->auth()->login(DemoPeople::userEmail, password));
    // Obtained before the deletion and used after it, so the checks below also cover a service
    // object the application still holds.
    const auto account = backend->account();
    run(account->deleteAccount(password));
    EXPECT_FALSE(backend->credentials()->load());
    EXPECT_EQ(errorOf(account->profile()), VornError::unauthorized());
    EXPECT_EQ(errorOf(account->setTheme("dark")), VornError::unauthorized());
    // Asks another service of the same backend, to show that the sign-out reaches beyond the
    // account service.
    EXPECT_EQ(errorOf(backend->docs()->list()), VornError::unauthorized());
    // The account itself is gone, not just the session: the right password now gets the same
    // answer as a wrong one.
    EXPECT_EQ(errorOf(backend->auth()->login(DemoPeople::userEmail, password)), accountRefusal(401, "invalid_credentials"));
}

TEST(AccountService, BothServicesRefuseTheSameInputsAlike)
{
    // The shared checks, called as each service calls them: one source for both.
    const struct {
        // Called directly, without a service. The input is bound inside the lambda, so checks with
        // different parameters fit one table.
        std::function<void()> check;
        VornError error;
    } cases[] = {
        {[] { AccountService::checkTheme(" dark"); }, accountRefusal(400, "invalid_preference")},
        {[] { AccountService::checkLocation("a\tb"); }, accountRefusal(400, "invalid_location")},
        {[] { AccountService::checkPassword(""); }, accountRefusal(400, "password_required")},
        {[] { AccountService::checkVornyPatch(badLook); }, accountRefusal(400, "invalid_look")},
    };
    AccountWorld world;
    for (const auto &c : cases) {
        try {
            c.check();
            // Reached only if the check didn't throw. It marks the test as failed and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted";
        } catch (const VornError &error) {
            EXPECT_EQ(error, c.error);
        }
    }
    // The in-memory service must give the very errors of the table above. The indexes follow the
    // order of its rows, so a row inserted or moved there must be matched here.
    EXPECT_EQ(errorOf(world.account.setTheme(" dark")), cases[0].error);
    EXPECT_EQ(errorOf(world.account.setDocsNewLocation("a\tb")), cases[1].error);
    EXPECT_EQ(errorOf(world.account.deleteAccount("")), cases[2].error);
    EXPECT_EQ(errorOf(world.account.setVorny(badLook)), cases[3].error);
}
