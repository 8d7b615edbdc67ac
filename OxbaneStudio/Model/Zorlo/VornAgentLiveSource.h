#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"

#include <memory>

namespace VornAPIKit {
class HTTPTransport;
}

namespace OxbaneStudio {

// The platform's agent over HTTPS: JSON calls for the catalogue and the history, server-sent
// events for turns. The key goes only into the Authorization header of platform requests, never
// to a model server.
class LiveVornAgentSource : public VornAgentSource {
public:
    LiveVornAgentSource(QUrl baseURL, std::optional<QString> bearer, std::shared_ptr<VornAPIKit::HTTPTransport> transport);

    const QUrl &baseURL() const { return baseURL_; }
    const std::optional<QString> &bearer() const { return bearer_; }

    QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents run(VornAgentRequestBody body) const override;
    QCoro::Task<std::vector<VornDeviceModel>> deviceCatalog(QString deviceID, VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                              VornDeviceTurnOptions options) const override;
    QCoro::Task<std::vector<VornRemoteConversation>> conversations(VornAPIKit::CancellationToken cancel = {}) const override;
    QCoro::Task<std::vector<VornRemoteMessage>> conversationMessages(QString id) const override;
    QCoro::Task<> deleteConversation(QString id) const override;
    VornAgentEvents resume(QString continuationID, std::vector<VornClientToolResult> results) const override;

    // One streamed round with a model server, without any key.
    static VornAgentEvents deviceRound(std::shared_ptr<VornAPIKit::HTTPTransport> transport, QUrl base, QString model,
                                       std::vector<VornAgentChatMessage> messages, VornDeviceTurnOptions options);
    // The models a model server lists under "v1/models".
    static QCoro::Task<std::vector<VornDeviceModel>> localCatalog(std::shared_ptr<VornAPIKit::HTTPTransport> transport, QUrl base,
                                                                  VornAPIKit::CancellationToken cancel = {});

    // `path` joined to `base` as path components (a base with a path prefix keeps it).
    static QUrl joined(const QUrl &base, const QString &path);

private:
    VornAPIKit::HTTPHeaders headers(const char *accept) const;
    VornAgentEvents stream(const QString &path, std::optional<QByteArray> body) const;

    QUrl baseURL_;
    std::optional<QString> bearer_;
    std::shared_ptr<VornAPIKit::HTTPTransport> transport_;
};

// A model server on the local network for rounds and its model list; the lab for the rest.
class LocalModelVornAgentSource : public VornAgentSource {
public:
    LocalModelVornAgentSource(MemoryVornAgentSource lab, std::shared_ptr<VornAPIKit::HTTPTransport> transport);

    QCoro::Task<VornUIConfig> uiConfig(VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents run(VornAgentRequestBody body) const override;
    QCoro::Task<std::vector<VornDeviceModel>> deviceCatalog(QString deviceID, VornAPIKit::CancellationToken cancel = {}) const override;
    VornAgentEvents runDevice(QUrl base, QString model, std::vector<VornAgentChatMessage> messages,
                              VornDeviceTurnOptions options) const override;
    QCoro::Task<std::vector<VornRemoteConversation>> conversations(VornAPIKit::CancellationToken cancel = {}) const override;
    QCoro::Task<std::vector<VornRemoteMessage>> conversationMessages(QString id) const override;
    QCoro::Task<> deleteConversation(QString id) const override;

private:
    MemoryVornAgentSource lab_;
    std::shared_ptr<VornAPIKit::HTTPTransport> transport_;
};

} // namespace OxbaneStudio
