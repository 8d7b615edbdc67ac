#include "WireChecks.h"

#include "VornAPIKit/Models/TaskRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

const RepoContext repoInView{"a-3", QString("main"), QString("src/main.rs"), QString("fn main")};
const DyraPageContext docPage{"/docs/doc-1", DyraPageContext::platformMode, QString("doc-1"), QString("Notes"), true,
                              QString("# Notes"), repoInView};

} // namespace

TEST(AgentRequestRecords, WrittenInThePlatformsOrderWithOnlyWhatIsPresent)
{
    expectWrittenAs<AgentChatMessage>({
        {{"user", "hi", std::nullopt}, {"role", "content"}},
        {{"user", "look", QStringList{}}, {"role", "content", "images"}},
        {{"assistant", "two", QStringList{"img-1", "img-2"}}, {"role", "content", "images"}},
    });
    expectWrittenAs<RepoContext>({
        {{"a-1", std::nullopt, std::nullopt, std::nullopt}, {"app_id"}},
        {repoInView, {"app_id", "ref", "current_path", "selection"}},
    });
    expectWrittenAs<DyraPageContext>({
        {{"/", "macos", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt}, {"path", "vorn_mode", "doc_dirty"}},
        {docPage, {"path", "vorn_mode", "doc_id", "doc_title", "doc_dirty", "doc_content", "repo"}},
    });
    expectWrittenAs<AgentRequestBody>({
        {{}, {"messages"}},
        {{{{"user", "hi", std::nullopt}}, docPage, QString("conv-1"), QString("ws-harbex"), QString("a-9"), QString("deep"),
          QString("t-4")},
         {"messages", "strategy", "page_context", "conversation_id", "workspace_context", "app_generation_app_id", "task_id"}},
    });
    EXPECT_EQ(wireBytes(AgentRequestBody{}), R"({"messages":[]})");
    EXPECT_EQ(wireBytes(DyraPageContext{"/", "macos", {}, {}, false, {}, RepoContext{"a-1", {}, {}, {}}}),
              R"({"path":"/","vorn_mode":"macos","doc_dirty":false,"repo":{"app_id":"a-1"}})");
    EXPECT_EQ(DyraPageContext::platformMode, "macos");
}

TEST(AgentRequestRecords, RequiredKeysAndTypesAreChecked)
{
    const struct {
        const char *text;
        bool fails;
    } bodies[] = {
        {R"({"messages": []})", false},
        {R"({"messages": [], "conversation_id": null, "page_context": null, "extra": 1})", false},
        {R"({})", true},
        {R"({"messages": {}})", true},
        {R"({"messages": [{"role": "user"}]})", true},
        {R"({"messages": [{"role": "user", "content": "x", "images": "one"}]})", true},
        {R"({"messages": [{"role": "user", "content": "x", "images": null}]})", false},
        {R"({"messages": [], "strategy": 3})", true},
        {R"({"messages": [], "page_context": {"path": "/", "vorn_mode": "macos"}})", true},
        {R"({"messages": [], "page_context": {"path": "/", "vorn_mode": "macos", "doc_dirty": "no"}})", true},
        {R"({"messages": [], "page_context": {"path": "/", "vorn_mode": "macos", "doc_dirty": false, "repo": {"ref": "main"}}})", true},
        {R"({"messages": [], "page_context": {"path": "/", "vorn_mode": "macos", "doc_dirty": false, "repo": null}})", false},
    };
    for (const auto &c : bodies) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failsToDecode<AgentRequestBody>(c.text), c.fails);
    }
    EXPECT_EQ(decodeText<AgentRequestBody>(R"({"messages": [], "conversation_id": null})").conversationId, std::nullopt);
}
