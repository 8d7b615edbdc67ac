#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"
#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"
#include "OxbaneStudio/Model/Zorlo/VornRemoteConversation.h"

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/CancellationToken.h"

#include <QCoroTask>
#include <QUrl>

#include <map>
#include <vector>

namespace OxbaneStudio {

using VornAgentEvents = VornAPIKit::AsyncStream<VornAgentStreamEvent>;

// Where the assistant's chat store gets its answers: the platform's agent, a model server on the
// network, or the offline lab. Streams return at once and are filled by one producer task that
// stops when the consumer closes them; failures inside a stream are events. The other calls throw
// VornAPIKit::VornError; the reads that take a token abort their request when it is cancelled.
class VornAgentSource {
public:
    virtual ~VornAgentSource() = default;

    virtual QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken cancel = {}) const = 0;
    virtual VornAgentEvents run(VornAgentRequestBody body) const = 0;
    virtual QCoro::Task<std::vector<VornDeviceModel>> deviceCatalog(QString deviceID, VornAPIKit::CancellationToken cancel = {}) const = 0;
    virtual VornAgentEvents runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                                      VornDeviceTurnOptions options) const = 0;
    virtual QCoro::Task<std::vector<VornRemoteConversation>> conversations(VornAPIKit::CancellationToken cancel = {}) const = 0;
    virtual QCoro::Task<std::vector<VornRemoteMessage>> conversationMessages(QString id) const = 0;
    virtual QCoro::Task<> deleteConversation(QString id) const = 0;
    // Sources that cannot continue a turn answer with a rejection and `interrupted`.
    virtual VornAgentEvents resume(QString continuationID, std::vector<VornClientToolResult> results) const;

    static VornAgentEvents cannotResume();
    // The given events, then the end.
    static VornAgentEvents ending(std::vector<VornAgentStreamEvent> events);
};

// The lab: answers every turn with one fixed paragraph, word by word, without any server.
class MemoryVornAgentSource : public VornAgentSource {
public:
    VornUIConfig config = seed();
    std::vector<VornRemoteConversation> history;
    std::map<QString, std::vector<VornRemoteMessage>> historyMessages;
    std::map<QString, std::vector<VornDeviceModel>> deviceModels;
    double cadence = 0.04; // seconds before each word; 0 or less streams at once

    // The lab's built-in catalogue.
    static VornUIConfig seed();
    static QString reply(const QString &question, const QString &label);
    // The person's own words in the last user message (the studio's instruction in front of them is
    // not theirs to be quoted back); empty when there is no user message.
    static QString question(const std::vector<VornAgentChatMessage> &messages);

    QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents run(VornAgentRequestBody body) const override;
    QCoro::Task<std::vector<VornDeviceModel>> deviceCatalog(QString deviceID, VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                              VornDeviceTurnOptions options) const override;
    QCoro::Task<std::vector<VornRemoteConversation>> conversations(VornAPIKit::CancellationToken cancel = {}) const override;
    QCoro::Task<std::vector<VornRemoteMessage>> conversationMessages(QString id) const override;
    QCoro::Task<> deleteConversation(QString id) const override;

private:
    VornAgentEvents scripted(const QString &text, std::optional<QString> conversationID, QString strategy) const;
};

} // namespace OxbaneStudio
