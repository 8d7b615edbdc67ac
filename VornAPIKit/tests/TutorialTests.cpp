/*
 * Checks how tutorial states and intros are read from JSON, written back, worded for a user,
 * fetched over HTTP and kept in memory. The record tests decode small literals and compare fields,
 * so they need no service. The HTTP tests script a route, run one service call, then compare the
 * decoded answer and the request line that was sent. The in-memory tests build a TutorialWorld,
 * whose service and direct reads share one MemoryState, so an answer can be held against what was
 * really stored.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryTutorialService.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Services/TutorialService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

TutorialIntro introOf(const char *json) { return JSONDecoder::decode<TutorialIntro>(QByteArray(json)); }

// Leaves the artifact and both timestamps unset. The skip test relies on this: it expects a start
// time to be stamped because none was given.
TutorialState stateWith(const char *word, std::optional<QString> choice, std::optional<QString> conversation)
{
    TutorialState state;
    state.state = QString::fromLatin1(word);
    state.choice = std::move(choice);
    state.conversationId = std::move(conversation);
    state.isRequiredFlag = true;
    return state;
}

} // namespace

TEST(TutorialRecords, TheIntroReaderDropsWhatItCannotShow)
{
    // A null or blank entry is dropped by itself, but an entry of the wrong type, or a chip
    // lacking its sentence, empties its whole list. Blank covers spaces and tabs but not a line
    // break, and kept lines keep their outer spaces.
    const struct {
        const char *label;
        const char *json;
        QStringList lines;
        QStringList chipLabels;
    } cases[] = {
        {"blank and null lines", R"({"intro": {"lines": ["One", "  ", null, "Two"]}})", {"One", "Two"}, {}},
        {"a number spoils the lines", R"({"intro": {"lines": ["One", 2]}})", {}, {}},
        {"a line break is no blank", R"({"intro": {"lines": ["\n", " \t"]}})", {"\n"}, {}},
        {"lines kept untrimmed", R"({"intro": {"lines": [" a "]}})", {" a "}, {}},
        {"a chip without its sentence spoils them", R"({"intro": {"chips": [{"label": "A", "sentence": "a"}, {"label": "B"}]}})", {}, {}},
        {"a blank chip is dropped", R"({"intro": {"chips": [{"label": "A", "sentence": "  "}, null, {"label": "B", "sentence": "b"}]}})", {}, {"B"}},
        {"chips of another type", R"({"intro": {"chips": {"label": "A", "sentence": "a"}}})", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const TutorialIntro intro = introOf(c.json);
        EXPECT_EQ(intro.lines, c.lines);
        QStringList labels;
        for (const TutorialChip &chip : intro.chips)
            labels << chip.label;
        EXPECT_EQ(labels, c.chipLabels);
        // Emptiness follows the lines alone: the case that keeps chip B has no lines, so its intro
        // still counts as empty.
        EXPECT_EQ(intro.isEmpty(), c.lines.isEmpty());
    }
}

TEST(TutorialRecords, TitlesConversationsAndAnswersThatAreNoObject)
{
    // An empty, absent or non-text title falls back to the same default.
    EXPECT_EQ(introOf(R"({"intro": {"title": ""}})").title, "Your first app");
    EXPECT_EQ(introOf(R"({"intro": {}})").title, "Your first app");
    EXPECT_EQ(introOf(R"({"intro": {"title": 4}})").title, "Your first app");
    EXPECT_EQ(introOf(R"({"conversation_id": "", "intro": {}})").conversationId, std::nullopt);
    // The id sits beside the intro object, not inside it, so it is still read when the intro
    // itself has the wrong type.
    EXPECT_EQ(introOf(R"({"conversation_id": "c-1", "intro": 3})").conversationId, "c-1");
    EXPECT_EQ(introOf(R"({"conversation_id": 7})").conversationId, std::nullopt);

    // What the reader gives for a root that is no object. The constructor applies the title
    // default too, so an intro built with an empty title compares equal to this one.
    const TutorialIntro empty(std::nullopt, "Your first app", {}, {}, "", "", "");
    EXPECT_EQ(introOf("[1, 2]"), empty);
    EXPECT_EQ(TutorialIntro(std::nullopt, "", {}, {}, "", "", ""), empty);
    const TutorialRun run = JSONDecoder::decode<TutorialRun>("[]");
    EXPECT_EQ(run.state, TutorialState{});
    EXPECT_EQ(run.intro, empty);

    // One "conversation_id" feeds the state and the intro.
    const TutorialRun both = JSONDecoder::decode<TutorialRun>(
        R"({"state": "in_progress", "conversation_id": "c-9", "intro": {"title": "Hello", "placeholder": "p"}})");
    EXPECT_EQ(both.state.conversationId, "c-9");
    EXPECT_EQ(both.intro.conversationId, "c-9");
    EXPECT_EQ(both.intro.title, "Hello");
    EXPECT_EQ(both.intro.placeholder, "p");
}

TEST(TutorialRecords, IntrosAndChipsWriteTheirKeysInOrder)
{
    // Compared as dumped text, since comparing decoded values would miss a change in the order of
    // the keys.
    const TutorialIntro intro(QString("c-1"), "T", {"a"}, {{"L", "S"}}, "p", "c", "s");
    EXPECT_EQ(QString::fromStdString(intro.toWire().dump()),
              R"({"conversation_id":"c-1","intro":{"title":"T","lines":["a"],"chips":[{"label":"L","sentence":"S"}],)"
              R"("placeholder":"p","closing":"c","skipped":"s"}})");
    // An absent conversation leaves its key out rather than writing null, while empty lists and
    // texts are still written.
    const TutorialIntro withoutConversation(std::nullopt, "T", {}, {}, "", "", "");
    EXPECT_EQ(QString::fromStdString(withoutConversation.toWire().dump()),
              R"({"intro":{"title":"T","lines":[],"chips":[],"placeholder":"","closing":"","skipped":""}})");
    EXPECT_EQ(JSONDecoder::decode<TutorialIntro>(QByteArray::fromStdString(intro.toWire().dump())), intro);
    // Decoded alone, a chip without its sentence throws; inside an intro the same gap only empties
    // the chip list.
    EXPECT_THROW(JSONDecoder::decode<TutorialChip>(R"({"label": "L"})"), DecodingError);
}

TEST(TutorialRecords, ARunIsRequiredUntilItIsCompleted)
{
    // A run stops being required only when the state is completed and the flag is not true. An
    // explicit true outweighs completed, and a false flag cannot release a run still in progress.
    const struct {
        const char *json;
        bool required;
    } cases[] = {
        {R"({"state": "completed"})", false},
        {R"({"state": "completed", "required": true})", true},
        {R"({"state": "completed", "required": false})", false},
        {R"({"state": "in_progress", "required": false})", true},
        {R"({})", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JSONDecoder::decode<TutorialRun>(QByteArray(c.json)).isRequired(), c.required) << c.json;
}

TEST(TutorialIntroWords, TheBuiltInIntroGreetsTheFirstName)
{
    // Typed here with the real characters, so a plain apostrophe or hyphen in the code shows.
    const QString named = QString::fromUtf8(
        "Hi Ada, I’m Vorny. I live here in the middle: you tell me what you want, and I make it in your workspace.");
    const QString plain = QString::fromUtf8(
        "Hi, I’m Vorny. I live here in the middle: you tell me what you want, and I make it in your workspace.");
    const QString what = QString::fromUtf8(
        "I make websites, apps, docs, sheets and slides, change them when you ask, and answer questions about what’s in here.");
    const QString ask = QString::fromUtf8("Let’s make your first app — a website counts. Tell me what it’s for in a sentence, "
                                          "and what to call it if you have a name.");
    // The greeting skips leading blanks and takes the name up to the next whitespace, where a line
    // break counts like a space, so both full names give Ada. A missing, empty or blank name gives
    // the greeting without a name.
    const struct {
        std::optional<QString> displayName;
        QString greeting;
    } cases[] = {
        {QString("  Ada Lovelace King"), named},
        {QString("Ada\nLovelace"), named},
        {std::nullopt, plain},
        {QString(""), plain},
        {QString("   "), plain},
    };
    for (const auto &c : cases) {
        const TutorialIntro intro = TutorialIntroWords::intro(c.displayName, std::nullopt);
        EXPECT_EQ(intro.lines, (QStringList{c.greeting, what, ask})) << c.displayName.value_or("none").toStdString();
    }

    const TutorialIntro intro = TutorialIntroWords::intro(QString("Ada"), QString("conv-7"));
    EXPECT_EQ(intro.conversationId, "conv-7");
    EXPECT_EQ(intro.title, "Your first app");
    EXPECT_EQ(intro.placeholder, "What is your first app for?");
    EXPECT_EQ(intro.closing,
              QString::fromUtf8("That’s the loop: you ask, I make, you change. New, up top, makes docs, sheets and slides too."));
    EXPECT_EQ(intro.skipped, QString::fromUtf8("No problem. I’m here whenever you want something made."));
    // Fatal, because the indexing that follows would run past the end of a shorter list.
    ASSERT_EQ(intro.chips.size(), 3);
    EXPECT_EQ(intro.chips[0].label, "A website for my business");
    EXPECT_EQ(intro.chips[1].label, "A team standup board");
    EXPECT_EQ(intro.chips[2].label, "A recipe box");
    EXPECT_EQ(intro.chips[2].sentence,
              "A recipe box: my recipes with ingredients, steps, a photo and a tag for the cuisine. Call it Recipe Box.");
    EXPECT_EQ(TutorialIntroWords::intro(std::nullopt, std::nullopt).conversationId, std::nullopt);
}

// --- Over HTTP ---

namespace {

class LiveTutorialTest : public ScriptedServerTest {
protected:
    std::shared_ptr<LiveBackend> backend = liveBackend();
    // Must stay declared after backend, which it reads: members are initialised in the order they
    // are declared.
    std::shared_ptr<TutorialService> tutorial = backend->tutorial();
};

} // namespace

TEST_F(LiveTutorialTest, EachOperationIsOneRequest)
{
    // Each step scripts its own route and expects a log of exactly one line, so a stray extra
    // request would fail the comparison.
    scriptRoutes(*server, {{"/api/tutorial", {200, R"({"state": "in_progress", "conversation_id": "c", "intro": {"lines": ["x"]}})"}}});
    const TutorialRun current = run(tutorial->get());
    EXPECT_EQ(current.state.state, "in_progress");
    EXPECT_EQ(current.intro.lines, QStringList{"x"});
    // A logged line is method, path and body separated by spaces, so a GET without a body ends in
    // a space.
    EXPECT_EQ(sentLines(*server), QStringList{"GET /api/tutorial "});

    scriptRoutes(*server, {{"/api/tutorial/start", {200, R"({"conversation_id": "c-2", "intro": {}})"}}});
    EXPECT_EQ(run(tutorial->startIntro()).conversationId, "c-2");
    EXPECT_EQ(sentLines(*server), QStringList{R"(POST /api/tutorial/start {"choice":"app","intro":true})"});

    scriptRoutes(*server, {{"/api/tutorial/complete", {200, R"({"state": "completed", "required": false})"}}});
    const TutorialState skipped = run(tutorial->skip());
    EXPECT_EQ(skipped.state, "completed");
    EXPECT_EQ(skipped.isRequiredFlag, false);
    EXPECT_EQ(sentLines(*server), QStringList{R"(POST /api/tutorial/complete {"skipped":true})"});

    // Any JSON reads as a run; what is not JSON fails as decoding.
    scriptRoutes(*server, {{"/api/tutorial", {200, "[]"}}});
    EXPECT_EQ(run(tutorial->get()).intro.title, "Your first app");
    scriptRoutes(*server, {{"/api/tutorial", {200, "<html>"}}});
    EXPECT_EQ(errorOf(tutorial->get()).kind(), VornError::Kind::decoding);
}

// --- In memory ---

namespace {

// Holds a signed-in service over a seeded state. The members must keep this order, since store and
// state are handed to tutorial while the members are being initialised.
struct TutorialWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state;
    MemoryTutorialService tutorial;

    // The seed is edited before the state is created, so the given tutorial is there from the
    // start without a call to setTutorial(), which would also drop the storage summary.
    explicit TutorialWorld(std::optional<TutorialState> start, std::optional<QString> displayName = QString("Ada Byron"))
        : state(MemoryState::create([&] {
              MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
              seed.profile.tutorial = std::move(start);
              seed.profile.displayName = std::move(displayName);
              return seed;
          }())),
          tutorial(state, store)
    {
        store->save({"a", "r", 1});
    }
    // Reads the tutorial and the mint counter in one turn, so both belong to the same moment, and
    // returns copies that later calls do not alter.
    std::pair<std::optional<TutorialState>, int64_t> stored()
    {
        return state->transact([](MemoryState::Turn &turn) {
            return std::pair{turn.fields.seed.profile.tutorial, turn.fields.introsMinted};
        });
    }
};

} // namespace

TEST(MemoryTutorialService, StartingMintsOneConversationAndResumesIt)
{
    TutorialWorld world(std::nullopt);
    const TutorialRun fresh = run(world.tutorial.get());
    EXPECT_EQ(fresh.state.state, "not_started");
    EXPECT_EQ(fresh.state.isRequiredFlag, true);
    EXPECT_TRUE(fresh.intro.lines.first().startsWith("Hi Ada,"));
    EXPECT_EQ(world.stored().first, std::nullopt); // reading the default stores nothing

    const TutorialIntro first = run(world.tutorial.startIntro());
    // The number in the id matches the mint counter, which goes from 0 to 1 here.
    EXPECT_EQ(first.conversationId, "conv-intro-1");
    const auto [started, minted] = world.stored();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->state, "in_progress");
    EXPECT_EQ(started->choice, "app");
    EXPECT_TRUE(started->startedAt);
    EXPECT_EQ(started->completedAt, std::nullopt);
    EXPECT_EQ(minted, 1);

    EXPECT_EQ(run(world.tutorial.startIntro()).conversationId, "conv-intro-1");
    // Comparing the whole stored pair shows that resuming rewrites nothing: the start time is
    // unchanged and the counter stays at 1.
    EXPECT_EQ(world.stored(), std::pair(started, int64_t(1)));
    EXPECT_EQ(run(world.tutorial.get()).intro.conversationId, "conv-intro-1");
}

TEST(MemoryTutorialService, AnIntroThatCannotBeResumedIsStartedAfresh)
{
    // Resuming needs four things at once: the word in_progress, the app choice, a non-empty
    // conversation and no artifact. Each case breaks just one, so a failure points at the
    // condition that was lost.
    TutorialState artifact = stateWith("in_progress", QString("app"), QString("c-old"));
    artifact.artifactId = "app-1";
    const struct {
        const char *label;
        TutorialState start;
    } cases[] = {
        {"an empty conversation", stateWith("in_progress", QString("app"), QString(""))},
        {"no conversation", stateWith("in_progress", QString("app"), std::nullopt)},
        {"another choice", stateWith("in_progress", QString("doc"), QString("c-old"))},
        {"an artifact", artifact},
        {"an unknown word", stateWith("paused", QString("app"), QString("c-old"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TutorialWorld world(c.start);
        EXPECT_EQ(run(world.tutorial.startIntro()).conversationId, "conv-intro-1");
        // The earlier artifact has to go too, or the fresh start would itself be one that cannot
        // be resumed.
        EXPECT_EQ(world.stored().first->artifactId, std::nullopt);
    }
}

TEST(MemoryTutorialService, SkippingEndsTheOnboardingOnce)
{
    TutorialWorld world(stateWith("in_progress", QString("app"), QString("c-5")));
    const TutorialState skipped = run(world.tutorial.skip());
    EXPECT_EQ(skipped.state, "completed");
    // Skipping clears the choice but keeps the conversation, so one already begun stays on record.
    EXPECT_EQ(skipped.choice, std::nullopt);
    EXPECT_EQ(skipped.conversationId, "c-5");
    EXPECT_TRUE(skipped.startedAt); // none before, so stamped now
    EXPECT_TRUE(skipped.completedAt);
    EXPECT_EQ(skipped.isRequiredFlag, false);
    EXPECT_EQ(world.stored().first, skipped);

    // The second skip answers the first one's state, its completion time included.
    EXPECT_EQ(run(world.tutorial.skip()), skipped);

    // Taken after the skips, to show that a refused start neither mints a conversation nor writes
    // a state.
    const auto before = world.stored();
    EXPECT_EQ(errorOf(world.tutorial.startIntro()), VornError::rejected(409, "already_completed"));
    EXPECT_EQ(world.stored(), before);
    EXPECT_FALSE(run(world.tutorial.get()).isRequired());
}

TEST(MemoryTutorialService, SignedOutOperationsChangeNothing)
{
    TutorialWorld world(std::nullopt);
    world.store->clear();
    // The three operations have different result types, so each is wrapped to yield only its
    // error, and one loop can check them.
    const std::function<VornError(MemoryTutorialService &)> calls[] = {
        [](auto &t) { return errorOf(t.get()); },
        [](auto &t) { return errorOf(t.startIntro()); },
        [](auto &t) { return errorOf(t.skip()); },
    };
    for (const auto &call : calls) {
        EXPECT_EQ(call(world.tutorial), VornError::unauthorized());
        // Checked after each call, so a change made before the sign-in check is pinned to the
        // operation that made it.
        EXPECT_EQ(world.stored(), std::pair(std::optional<TutorialState>(), int64_t(0)));
    }
}

TEST(MemoryTutorialService, StoringAStateDropsTheProfilesStorageSummary)
{
    TutorialWorld world(std::nullopt);
    // A summary must be present first, otherwise its absence afterwards would prove nothing.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.profile.storage = StorageSummary{1, 2, 3}; });
    const UserProfile before = world.state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.profile; });
    world.state->setTutorial(stateWith("completed", std::nullopt, std::nullopt));
    UserProfile after = world.state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.profile; });
    EXPECT_EQ(after.storage, std::nullopt);
    EXPECT_EQ(after.tutorial->state, "completed");
    // Putting the two expected changes back and comparing whole profiles shows that no other field
    // was touched.
    after.storage = before.storage;
    after.tutorial = before.tutorial;
    EXPECT_EQ(after, before);
}
