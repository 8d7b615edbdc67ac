#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/Multipart.h"
#include "VornAPIKit/Core/RefreshGate.h"
#include "VornAPIKit/Core/SSEFrame.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/VornDoor.h"

#include <QSet>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace VornAPIKit {

// Answer types for which an empty body is a valid answer with a meaning of its own.
template<typename T>
concept EmptyBodyDecodable = requires {
    { T::empty() } -> std::same_as<T>;
};

// Values a request can carry as a JSON body.
template<typename T>
concept JSONEncodable = requires(const T &value) {
    { value.toJSON() } -> std::convertible_to<JSONValue>;
};

// The one object through which the platform's REST API is reached. It lays the default headers and
// the bearer token on every request, reads the tokens afresh from the credential store for every
// attempt, captures the doors that 401 and 403 answers name, turns refusals into VornError, and
// repairs a failed session once with one refresh shared by every request of the client.
//
// Used from the thread that made it (the main thread's event loop), which serialises its work; it
// suspends only while a request or the refresh is on the wire. Always held by shared_ptr: every
// request keeps the client alive until it ends.
class VornHTTPClient : public std::enable_shared_from_this<VornHTTPClient> {
public:
    static inline const QString channelHeader = QStringLiteral("X-Vorn-Channel");
    static inline const QString sessionExpiredNotification = QStringLiteral("VornSessionExpired");
    static const QSet<QString> &nonSessionUnauthorizedCodes();

    static std::shared_ptr<VornHTTPClient> create(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                                                  std::shared_ptr<HTTPTransport> streamTransport,
                                                  std::shared_ptr<CredentialStore> credentials,
                                                  std::optional<QString> channel = std::nullopt);
    static std::shared_ptr<VornHTTPClient> live(VornEnvironment environment, std::shared_ptr<CredentialStore> credentials,
                                                double requestTimeout, double resourceTimeout);

    const VornEnvironment &environment() const { return environment_; }
    const std::shared_ptr<CredentialStore> &credentials() const { return credentials_; }
    CredentialSaveLog &credentialSaveLog() const { return *saveLog_; }
    QNetworkCookieJar *authCookieJar() const { return transport_->cookieJar(); }
    const std::shared_ptr<HTTPTransport> &transport() const { return transport_; }
    const std::shared_ptr<HTTPTransport> &streamTransport() const { return streamTransport_; }
    const HTTPHeaders &defaultHeaders() const { return defaultHeaders_; }

    std::optional<QString> accessToken() const;
    bool isSignedIn() const;

    // Doors
    const std::optional<VornDoor> &lastDoor() const { return lastDoor_; }
    void onDoor(std::function<void(const VornDoor &)> handler) { doorHandlers_.push_back(std::move(handler)); }
    std::optional<VornDoor> takeLastDoor() { return std::exchange(lastDoor_, std::nullopt); }

    // Typed requests
    template<typename T>
    QCoro::Task<T> get(QString path, QueryPairs query = {})
    {
        auto self = shared_from_this();
        HTTPHeaders headers;
        headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
        HTTPResponse response = co_await exchange(QString::fromLatin1("GET"), std::move(path), std::move(query),
                                                  std::move(headers), std::nullopt, true, true);
        co_return decode<T>(response.body);
    }

    template<typename T>
    QCoro::Task<T> send(QString method, QString path, QueryPairs query, std::optional<JSONValue> body,
                        bool authenticated = true, bool allowRefresh = true)
    {
        auto self = shared_from_this();
        HTTPHeaders headers;
        headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
        std::optional<QByteArray> bytes;
        if (body) {
            headers[QString::fromLatin1("Content-Type")] = QString::fromLatin1("application/json");
            bytes = encodeBody(*body);
        }
        HTTPResponse response = co_await exchange(std::move(method), std::move(path), std::move(query),
                                                  std::move(headers), std::move(bytes), authenticated, allowRefresh);
        co_return decode<T>(response.body);
    }

    QCoro::Task<> sendEmpty(QString method, QString path, QueryPairs query, std::optional<JSONValue> body,
                            bool authenticated = true);

    // A body written in its record's own key order, which a JSONValue (keys sorted) would lose. A
    // secret body (a password, a one-time code, a passkey answer) goes to https origins only.
    template<typename T>
    QCoro::Task<T> sendWire(QString method, QString path, QueryPairs query,
                            std::optional<nlohmann::ordered_json> body, bool authenticated, bool secret = false)
    {
        auto self = shared_from_this();
        HTTPHeaders headers;
        headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
        std::optional<QByteArray> bytes;
        if (body) {
            headers[QString::fromLatin1("Content-Type")] = QString::fromLatin1("application/json");
            bytes = encodeWire(*body);
        }
        HTTPResponse response = co_await exchange(std::move(method), std::move(path), std::move(query),
                                                  std::move(headers), std::move(bytes), authenticated, true, secret);
        co_return decode<T>(response.body);
    }

    template<typename T, JSONEncodable E>
    QCoro::Task<T> sendEncodable(QString method, QString path, QueryPairs query, E encodable, bool authenticated = true,
                                 bool allowRefresh = true)
    {
        auto self = shared_from_this();
        HTTPHeaders headers;
        headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
        headers[QString::fromLatin1("Content-Type")] = QString::fromLatin1("application/json");
        std::optional<QByteArray> bytes = encodeBody(encodable.toJSON());
        HTTPResponse response = co_await exchange(std::move(method), std::move(path), std::move(query),
                                                  std::move(headers), std::move(bytes), authenticated, allowRefresh);
        co_return decode<T>(response.body);
    }

    // Any-status exchanges: the answer comes back whatever its status.
    QCoro::Task<HTTPResponse> exchangeAnyStatus(QString method, QString path, HTTPHeaders headers,
                                                std::optional<QByteArray> body, bool authenticated, bool allowRefresh,
                                                std::optional<double> timeout = std::nullopt);
    QCoro::Task<HTTPResponse> performUnauthenticated(HTTPRequest request);

    // One authorised streamed request through the stream transport, with at most one retry after a
    // 401: the raw frames of that one answer, ending with it. Closing the sequence stops the read.
    AsyncStream<SSEFrame> sseFrames(QString path, QString method, HTTPHeaders headers, std::optional<QByteArray> body);

    // A socket over the API base with the stored bearer token as it is (not refreshed) and no
    // other header of ours; nothing when no tokens are stored or the address is not wss (ws only
    // on this machine).
    std::shared_ptr<class WebSocketConnection> webSocket(const QString &path, std::optional<double> requestTimeout,
                                                         class WebSocketTransport &transport) const;

    // Downloads and uploads
    QCoro::Task<RawDownload> download(QString path, QueryPairs query = {});

    template<typename T>
    QCoro::Task<T> upload(QString path, QueryPairs query, QueryPairs fields, MultipartFile file)
    {
        auto self = shared_from_this();
        const QString boundary = Multipart::makeBoundary();
        HTTPHeaders headers;
        headers[QString::fromLatin1("Accept")] = QString::fromLatin1("application/json");
        headers[QString::fromLatin1("Content-Type")] = QString::fromLatin1("multipart/form-data; boundary=") + boundary;
        QByteArray body = Multipart::body(boundary, fields, file);
        HTTPResponse response = co_await exchange(QString::fromLatin1("POST"), std::move(path), std::move(query),
                                                  std::move(headers), std::move(body), true, true);
        co_return decode<T>(response.body);
    }

    // Token refresh
    void saveCredentials(const VornTokens &tokens);
    QCoro::Task<std::optional<QString>> refreshedAccessToken();
    QCoro::Task<VornTokens> refreshTokens(QString refreshToken);

    // The status test: returns for 2xx, throws the VornError of a refusal otherwise.
    static void check(const HTTPResponse &response);
    static bool isSessionFailure(const HTTPResponse &response);
    static QString describe(const DecodingError &error);

    template<typename T>
    static T decode(const QByteArray &body)
    {
        if (body.isEmpty()) {
            if constexpr (std::is_same_v<T, EmptyResponse>)
                return EmptyResponse{};
            else if constexpr (EmptyBodyDecodable<T>)
                return T::empty();
        }
        try {
            return JSONDecoder::decode<T>(body);
        } catch (const DecodingError &error) {
            throw VornError::decoding(describe(error));
        }
    }

private:
    VornHTTPClient(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                   std::shared_ptr<HTTPTransport> streamTransport, std::shared_ptr<CredentialStore> credentials,
                   std::optional<QString> channel);

    static QByteArray encodeBody(const JSONValue &value);
    static QByteArray encodeWire(const nlohmann::ordered_json &value);

    QCoro::Task<HTTPResponse> exchange(QString method, QString path, QueryPairs query, HTTPHeaders headers,
                                       std::optional<QByteArray> body, bool authenticated, bool allowRefresh,
                                       bool bodyIsSecret = false);
    QCoro::Task<HTTPResponse> perform(QString method, QString path, QueryPairs query, HTTPHeaders headers,
                                      std::optional<QByteArray> body, std::optional<QString> token,
                                      bool bodyIsSecret = false);
    QCoro::Task<HTTPResponse> performAnyStatus(QString method, QString path, HTTPHeaders headers,
                                               std::optional<QByteArray> body, std::optional<double> timeout,
                                               std::optional<QString> token);
    QCoro::Task<std::optional<QString>> performRefresh();
    // The token of a repair: the stored one when it differs from what was sent, else a refresh.
    QCoro::Task<std::optional<QString>> repairToken(std::optional<QString> sent);
    void captureDoor(const HTTPResponse &response);
    // The open 2xx answer of one authorised streamed request, or nothing; never throws.
    QCoro::Task<std::optional<HTTPEventStreamResponse>> openStream(QString path, QString method, HTTPHeaders headers,
                                                                   std::optional<QByteArray> body, CancellationToken cancel);
    // Refuses (VornError::transport) to carry a credential to an origin that is neither https nor
    // loopback: the token, an Authorization or Cookie header, or a body the caller marks secret.
    HTTPRequest buildRequest(QString method, const QUrl &url, HTTPHeaders headers, std::optional<QByteArray> body,
                             std::optional<double> timeout, const std::optional<QString> &token,
                             bool bodyIsSecret = false) const;

    VornEnvironment environment_;
    std::shared_ptr<CredentialStore> credentials_;
    std::shared_ptr<CredentialSaveLog> saveLog_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<HTTPTransport> streamTransport_;
    RefreshGate refreshGate_;
    std::optional<VornDoor> lastDoor_;
    std::vector<std::function<void(const VornDoor &)>> doorHandlers_;
    HTTPHeaders defaultHeaders_;
};

} // namespace VornAPIKit
