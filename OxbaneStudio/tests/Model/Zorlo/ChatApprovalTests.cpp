/*
 * Checks how the chat store decides whether a device tool call runs, is turned down or waits for
 * the user. A call goes through the store's execute, which consults a fake tool port and, where
 * approval is needed, puts a card on the call's chat and suspends until an answer or a cancelled
 * turn resumes it. Approvals given for a chat are remembered on that chat and skip the card next
 * time. The fake records what ran, so a test can tell a declined call from one that was executed.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "ZorloTestSupport.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Answer = VornDeviceApprovalAnswer;

namespace {

// Three tools: set_knob just runs, record asks first, arm_track refuses a "track" of "bad" and asks too.
struct ApprovalTools : VornStudioToolPort {
    // Names in the order they were executed; an empty list proves that a refused or declined call
    // never got as far as the tool.
    QStringList ran;
    QStringList names() const override { return {"set_knob", "record", "arm_track"}; }
    std::vector<VornClientToolDef> clientToolDefs() const override { return {}; }
    std::vector<VornAPIKit::JSONValue> schemas() const override { return {}; }
    std::optional<QString> refusal(const QString &tool, const Arguments &arguments) const override
    {
        // A missing track passes: only the exact text "bad" is refused, and only for arm_track.
        const auto track = arguments.find("track");
        if (tool == u"arm_track" && track != arguments.end() && track->second.stringValue() == QStringLiteral("bad"))
            return QStringLiteral("`arm_track` track must name a track.");
        return std::nullopt;
    }
    std::optional<QString> approval(const QString &tool, const Arguments &) const override
    {
        // No text means no card. Any other name, known or not, asks, so a test that expects no
        // card for such a call shows it was stopped earlier.
        if (tool == u"set_knob")
            return std::nullopt;
        return QStringLiteral("It changes the song.");
    }
    QString stepTitle(const VornDeviceToolCall &call) const override { return "Title of " + call.name; }
    std::optional<QString> detail(const VornDeviceToolCall &call) const override
    {
        // Arguments that do not parse count as none, giving "0 arguments".
        return QString::number(call.parsedArguments().value_or(Arguments{}).size()) + " arguments";
    }
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        ran << tool;
        co_return VornDeviceToolResult::success("ran " + tool, std::nullopt);
    }
};

// Member order matters: the store is handed a pointer to settings, so settings must be built
// before it and destroyed after it. The final false turns archiving off. The fixture keeps its own
// share of the tools, so the record of runs stays readable when the store's share is reset.
struct ApprovalFixture {
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    VornChatStore store{std::make_shared<MemoryVornAgentSource>(), &settings, {}, false};
    std::shared_ptr<ApprovalTools> tools = std::make_shared<ApprovalTools>();
    ApprovalFixture() { store.studioTools = tools; }
    // Starts the call at once: a QCoro task runs until its first suspension without being awaited,
    // so a card can be inspected before run() is called on the task. Without a chat, the store's
    // current one is used.
    QCoro::Task<VornDeviceToolResult> call(const QString &name, const QString &arguments = "{}", std::shared_ptr<VornChat> chat = nullptr)
    {
        return store.execute({"c-" + name, name, arguments}, chat ? chat : store.current());
    }
};

TEST(ChatApprovals, CallsThatCannotRunAreAnsweredWithoutACard)
{
    ApprovalFixture f;
    struct Case {
        QString name;
        QString arguments;
        QString output;
    } cases[] = {
        {"tune", "{}", "Unknown tool `tune`. Only these exist: set_knob, record, arm_track."},
        {"record", "[1,2]", "The arguments for `record` were not a JSON object: [1,2]"},
        {"arm_track", R"({"track":"bad"})", "`arm_track` track must name a track."},
    };
    // The cases fail in turn on the name, on the arguments and on the port's refusal. The last
    // would otherwise ask for approval, so the refusal has to be consulted before the card goes
    // up.
    for (const auto &c : cases) {
        const auto result = OxbaneStudio::Test::run(f.call(c.name, c.arguments));
        EXPECT_EQ(result, VornDeviceToolResult::failure(c.output));
        EXPECT_FALSE(f.store.current()->pendingApproval());
    }
    EXPECT_TRUE(f.tools->ran.isEmpty());
    f.store.studioTools.reset();
    // set_knob needs no approval, so this answer can come only from the missing port.
    EXPECT_EQ(OxbaneStudio::Test::run(f.call("set_knob")).output, "The Studio's tools are not wired in this build.");
}

TEST(ChatApprovals, TheCardWaitsForTheUsersAnswer)
{
    ApprovalFixture f;
    const auto chat = f.store.current();
    // Not pinned to the tail and nothing unseen yet, so the arriving card has to raise the count
    // from 0 to 1.
    chat->setTailPin({false, 0});
    auto denied = f.call("record", R"({"bars":4})");
    ASSERT_TRUE(chat->pendingApproval());
    EXPECT_EQ(*chat->pendingApproval(), (VornDeviceApproval{{"c-record", "record", R"({"bars":4})"}, "Title of record", "It changes the song.", "1 arguments"}));
    EXPECT_EQ(chat->workingLine(), "Waiting for you");
    EXPECT_EQ(chat->tailPin().unseen, 1);
    f.store.answerApproval(Answer::deny); // the current chat's card
    f.store.answerApproval(Answer::allow); // a second answer finds nothing waiting
    EXPECT_EQ(OxbaneStudio::Test::run(std::move(denied)).output, "User declined to run the `record` tool.");
    EXPECT_TRUE(f.tools->ran.isEmpty());

    auto allowed = f.call("record");
    f.store.answerApproval(Answer::allowForChat, chat);
    EXPECT_EQ(OxbaneStudio::Test::run(std::move(allowed)).output, "ran record");
    // The approval is kept by tool name, which is why the next record call runs without waiting.
    EXPECT_EQ(chat->approvedTools(), std::set<QString>{"record"});
    EXPECT_EQ(OxbaneStudio::Test::run(f.call("record")).output, "ran record"); // no card this time
    EXPECT_FALSE(chat->pendingApproval());

    chat->setDraft("keep it from being handed out");
    const auto other = f.store.startChat();
    // The approval held by the first chat must not reach this one, so record asks again here. A
    // plain allow then runs the one call and leaves nothing remembered.
    auto elsewhere = f.call("record", "{}", other);
    EXPECT_TRUE(other->pendingApproval());
    f.store.answerApproval(Answer::allow, other);
    EXPECT_EQ(OxbaneStudio::Test::run(std::move(elsewhere)).output, "ran record");
    EXPECT_TRUE(other->approvedTools().empty());
}

TEST(ChatApprovals, StoppingTheTurnDeclinesTheWaitingCall)
{
    ApprovalFixture f;
    const auto chat = f.store.current();
    VornAPIKit::CancellationToken turn;
    // The chat gets a copy of the token, and cancelling the local one below must be noticed
    // through it.
    chat->turnTask = turn;
    auto waiting = f.call("arm_track", R"({"track":"2"})");
    ASSERT_TRUE(chat->pendingApproval());
    turn.cancel();
    // Nobody answers the card in this test, so the cancellation alone must resume the call;
    // otherwise run() would have nothing to finish on.
    EXPECT_EQ(OxbaneStudio::Test::run(std::move(waiting)).output, "User declined to run the `arm_track` tool.");
    EXPECT_FALSE(chat->pendingApproval());
    // The continuation is cleared along with the card, which leaves a late answer nothing to
    // resume.
    EXPECT_FALSE(chat->approvalContinuation);
    // Already stopped: declined at once, no card.
    EXPECT_EQ(OxbaneStudio::Test::run(f.call("record")).output, "User declined to run the `record` tool.");
    EXPECT_FALSE(chat->pendingApproval());
    EXPECT_TRUE(f.tools->ran.isEmpty());
}

} // namespace
