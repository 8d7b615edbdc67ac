/*
 * Converts an agent request between JSON and records: the body holds a list of chat messages and
 * an optional page context, which in turn may hold a repo context. Each decode reads its keys
 * through a WireReader, and each toWire writes the same keys through a WireWriter. A key spelled
 * differently in the two directions would be lost on a round trip, so both sides have to change
 * together.
 */
#include "VornAPIKit/Models/TaskRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

AgentChatMessage AgentChatMessage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // An absent key stays nullopt instead of becoming an empty list, so toWire can tell a message
    // without images from one whose list is empty.
    return {r.text("role"), r.text("content"), r.has("images") ? std::optional(r.texts("images")) : std::nullopt};
}

nlohmann::ordered_json AgentChatMessage::toWire() const
{
    WireWriter w;
    w.text("role", role).text("content", content);
    if (images)
        w.texts("images", *images);
    return w.done();
}

RepoContext RepoContext::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("app_id"), r.optionalText("ref"), r.optionalText("current_path"), r.optionalText("selection")};
}

nlohmann::ordered_json RepoContext::toWire() const
{
    return WireWriter()
        .text("app_id", appId)
        .text("ref", ref)
        .text("current_path", currentPath)
        .text("selection", selection)
        .done();
}

DyraPageContext DyraPageContext::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("path"),
            r.text("vorn_mode"),
            r.optionalText("doc_id"),
            r.optionalText("doc_title"),
            r.flag("doc_dirty"),
            r.optionalText("doc_content"),
            r.optionalRecord<RepoContext>("repo")};
}

nlohmann::ordered_json DyraPageContext::toWire() const
{
    return WireWriter()
        .text("path", path)
        .text("vorn_mode", vornMode)
        .text("doc_id", docId)
        .text("doc_title", docTitle)
        .flag("doc_dirty", docDirty)
        .text("doc_content", docContent)
        .record("repo", repo)
        .done();
}

AgentRequestBody AgentRequestBody::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The braces fill the members by position, and the last five are all optional texts: two
    // swapped lines would still compile and put one key's text into another member.
    return {r.list<AgentChatMessage>("messages"),
            r.optionalRecord<DyraPageContext>("page_context"),
            r.optionalText("conversation_id"),
            r.optionalText("workspace_context"),
            r.optionalText("app_generation_app_id"),
            r.optionalText("strategy"),
            r.optionalText("task_id")};
}

nlohmann::ordered_json AgentRequestBody::toWire() const
{
    // ordered_json keeps insertion order, so this chain fixes the order of the keys; strategy goes
    // second here although decode reads it near the end.
    return WireWriter()
        .records("messages", messages)
        .text("strategy", strategy)
        .record("page_context", pageContext)
        .text("conversation_id", conversationId)
        .text("workspace_context", workspaceContext)
        .text("app_generation_app_id", appGenerationAppId)
        .text("task_id", taskId)
        .done();
}

} // namespace VornAPIKit
