#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"

#include <map>

namespace OxbaneStudio {

// Joins the streamed pieces of a model server's tool calls, by the stream's index.
struct VornToolCallFold {
    std::map<int64_t, VornDeviceToolCall> byIndex;

    // A non-empty id or name replaces the one folded so far; arguments are appended.
    void consume(int64_t index, const std::optional<QString> &id, const std::optional<QString> &name, const QString &arguments);
    // The calls in ascending order of index.
    std::vector<VornDeviceToolCall> calls() const;
    bool operator==(const VornToolCallFold &) const = default;
};

struct VornDeviceTurnOptions {
    std::vector<VornAPIKit::JSONValue> tools; // one definition per offered tool, sent as they are
    bool thinks = false;
};

// The chat-template switches some model families need to reason, or not to.
struct VornDeviceTemplateKwargs {
    enum class Family { glimmer, laguna, other };
    static Family family(const QString &model);
    static std::optional<VornAPIKit::JSONValue> value(const QString &model, bool thinks);
};

// A model server's chat-completions wire: the streamed request's body and the decode function of
// its answer's chunks.
struct VornDeviceWire {
    // Nothing when the body cannot be written.
    static std::optional<QByteArray> body(const QString &model, const std::vector<VornAgentChatMessage> &messages,
                                          const VornDeviceTurnOptions &options);
    // Nothing for a chunk that says nothing the studio shows; throws VornUnreadableEvent for one
    // that is not UTF-8, not JSON, or not shaped like a chat-completions chunk.
    static std::optional<VornAgentWireFrame> decode(const VornAPIKit::SSEFrame &frame);
    // Separates "<think>" reasoning from the answer's text pieces (see VornReasoningFilter).
    static VornAPIKit::AsyncStream<VornAgentStreamEvent> strippingReasoning(VornAPIKit::AsyncStream<VornAgentStreamEvent> events,
                                                                            bool headIsThought);
};

} // namespace OxbaneStudio
