#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/WebSocket.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>

#include <mutex>

namespace VornAPIKit {

namespace {

int socketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return URLError::cannotConnectToHost;
    case QAbstractSocket::HostNotFoundError:
        return URLError::cannotFindHost;
    case QAbstractSocket::RemoteHostClosedError:
        return URLError::networkConnectionLost;
    case QAbstractSocket::SocketTimeoutError:
        return URLError::timedOut;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return URLError::secureConnectionFailed;
    default:
        return URLError::badServerResponse;
    }
}

// One socket over Qt WebSockets. Everything the socket reports goes into one queue that
// `receive` reads; the handshake's outcome is remembered for the calls that wait on it.
class LiveWebSocket : public WebSocketConnection, public std::enable_shared_from_this<LiveWebSocket> {
public:
    LiveWebSocket(const HTTPRequest &request, double requestTimeout)
        : socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest)), requestTimeout_(requestTimeout)
    {
        std::tie(inbound_, feed_) = AsyncStream<Inbound>::make();
        auto feed = feed_;
        QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, socket_.get(),
                         [feed](const QString &text) { feed.yield(Inbound{WebSocketMessage::text(text), {}}); });
        QObject::connect(socket_.get(), &QWebSocket::binaryMessageReceived, socket_.get(),
                         [feed](const QByteArray &bytes) { feed.yield(Inbound{WebSocketMessage::data(bytes), {}}); });
        QObject::connect(socket_.get(), &QWebSocket::connected, socket_.get(), [this] { notify(); });
        QObject::connect(socket_.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket_.get(), [this](QAbstractSocket::SocketError error) {
            fail(VornError::from(URLError(socketErrorCode(error), socket_->errorString())));
        });
        QObject::connect(socket_.get(), &QWebSocket::disconnected, socket_.get(), [this] {
            fail(VornError::from(URLError(URLError::networkConnectionLost, socket_->closeReason())));
        });
        QObject::connect(socket_.get(), &QWebSocket::pong, socket_.get(), [this] {
            ++pongs_;
            notify();
        });

        QNetworkRequest networkRequest(request.url);
        for (const auto &[name, value] : request.headers)
            networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
        const double handshake = request.timeout.value_or(60.0);
        networkRequest.setTransferTimeout(int(std::clamp(handshake * 1000.0, 1.0, 2147483647.0)));
        socket_->open(networkRequest);
    }

    ~LiveWebSocket() override
    {
        // Signals of a socket on its way out must not reach this object.
        QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    }

    QCoro::Task<> send(QString text) override
    {
        auto self = shared_from_this();
        auto opening = waitOpen();
        co_await opening;
        if (socket_->sendTextMessage(text) != text.toUtf8().size())
            throw failure_.value_or(VornError::from(URLError(URLError::networkConnectionLost)));
    }

    QCoro::Task<WebSocketMessage> receive() override
    {
        auto self = shared_from_this();
        std::optional<Inbound> next = co_await inbound_.next();
        if (!next)
            throw failure_.value_or(VornError::from(URLError(URLError::networkConnectionLost)));
        if (next->failure)
            throw *next->failure;
        co_return *next->message;
    }

    QCoro::Task<> ping() override
    {
        auto self = shared_from_this();
        auto opening = waitOpen();
        co_await opening;
        const int pongsBefore = pongs_;
        socket_->ping();
        // The socket's time-out is its idle limit: a ping without a pong fails then.
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [this, &timedOut] {
            timedOut = true;
            notify();
        });
        limit.start(int(std::clamp(requestTimeout_ * 1000.0, 1.0, 2147483647.0)));
        while (pongs_ == pongsBefore && !failure_ && !timedOut) {
            auto waiting = changed();
            co_await waiting;
        }
        if (failure_)
            throw *failure_;
        if (timedOut)
            throw VornError::from(URLError(URLError::timedOut));
    }

    void close() override
    {
        {
            std::lock_guard guard(lock_);
            if (std::exchange(closed_, true))
                return;
        }
        socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
    }

private:
    struct Inbound {
        std::optional<WebSocketMessage> message;
        std::optional<VornError> failure;
    };
    struct SocketDeleter {
        void operator()(QWebSocket *socket) const { socket->deleteLater(); }
    };

    void notify()
    {
        for (auto &waiter : std::exchange(waiters_, {}))
            waiter.yield(true);
    }
    void fail(VornError error)
    {
        if (!failure_) {
            failure_ = error;
            feed_.yield(Inbound{std::nullopt, error});
        }
        notify();
    }
    // Resumes at the socket's next report (connected, pong, failure, time-out).
    QCoro::Task<> changed()
    {
        auto [signal, feed] = AsyncStream<bool>::make();
        waiters_.push_back(feed);
        co_await signal.next();
    }
    QCoro::Task<> waitOpen()
    {
        while (socket_->state() != QAbstractSocket::ConnectedState && !failure_) {
            auto waiting = changed();
            co_await waiting;
        }
        if (failure_)
            throw *failure_;
    }

    std::unique_ptr<QWebSocket, SocketDeleter> socket_;
    double requestTimeout_;
    AsyncStream<Inbound> inbound_;
    AsyncStream<Inbound>::Continuation feed_;
    std::vector<AsyncStream<bool>::Continuation> waiters_;
    std::optional<VornError> failure_;
    int pongs_ = 0;
    std::mutex lock_;
    bool closed_ = false;
};

} // namespace

std::shared_ptr<WebSocketConnection> URLSessionWebSocketTransport::open(const HTTPRequest &request)
{
    return std::make_shared<LiveWebSocket>(request, requestTimeout);
}

} // namespace VornAPIKit
