#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/WebSocket.h"
#include "VornAPIKit/Core/WebSocketFailure.h"

#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>

#include <mutex>

namespace VornAPIKit {

namespace {

// One socket over Qt WebSockets. Everything the socket reports goes into one queue that
// `receive` reads; the handshake's outcome is remembered for the calls that wait on it.
class LiveWebSocket : public WebSocketConnection, public std::enable_shared_from_this<LiveWebSocket> {
public:
    LiveWebSocket(const HTTPRequest &request, double requestTimeout, qint64 maximumMessageSize)
        : socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest)), requestTimeout_(requestTimeout)
    {
        std::tie(inbound_, feed_) = AsyncStream<Inbound>::make();
        end_.maximumMessageSize = maximumMessageSize;
        // Qt checks a frame's length in its header, before reading the payload, and a message's
        // length as its fragments add up; past either it closes the socket with 1009.
        socket_->setMaxAllowedIncomingFrameSize(quint64(std::max<qint64>(maximumMessageSize, 0)));
        socket_->setMaxAllowedIncomingMessageSize(quint64(std::max<qint64>(maximumMessageSize, 0)));
        auto feed = feed_;
        QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, socket_.get(),
                         [feed](const QString &text) { feed.yield(Inbound{WebSocketMessage::text(text), {}, {}}); });
        QObject::connect(socket_.get(), &QWebSocket::binaryMessageReceived, socket_.get(),
                         [feed](const QByteArray &bytes) { feed.yield(Inbound{WebSocketMessage::data(bytes), {}, {}}); });
        // The handshake's request goes out once the connection is made: from then on a refusal is
        // the server's answer, not a server out of reach.
        QObject::connect(socket_.get(), &QWebSocket::bytesWritten, socket_.get(), [this] { end_.handshakeSent = true; });
        QObject::connect(socket_.get(), &QWebSocket::connected, socket_.get(), [this] {
            end_.opened = true;
            notify();
        });
        QObject::connect(socket_.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket_.get(), [this](QAbstractSocket::SocketError error) {
            // The first error says what happened; Qt may add another for the same end.
            if (!end_.error) {
                end_.error = error;
                end_.errorString = socket_->errorString();
            }
            if (!end_.opened || socket_->state() == QAbstractSocket::UnconnectedState)
                fail(webSocketFailure(end_));
        });
        QObject::connect(socket_.get(), &QWebSocket::disconnected, socket_.get(), [this] {
            if (closedByUs_) {
                fail(VornError::transport(VornError::cancelledDetail));
                return;
            }
            end_.closeCode = int(socket_->closeCode());
            end_.closeReason = socket_->closeReason();
            fail(webSocketFailure(end_));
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
            throw failure_.value_or(VornError::transport(QStringLiteral("the connection to the server was lost")));
    }

    QCoro::Task<WebSocketMessage> receive(CancellationToken cancel) override
    {
        auto self = shared_from_this();
        // A wait ends with a message, the socket's end, the socket's time-out or the caller's
        // cancellation; the last two come through the queue as a wake-up for this wait alone, so a
        // late one of an earlier wait is passed over.
        const int wait = ++waits_;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [feed = feed_, wait] { feed.yield(Inbound{std::nullopt, std::nullopt, Wake{wait, false}}); });
        limit.start(int(std::clamp(requestTimeout_ * 1000.0, 1.0, 2147483647.0)));
        const int cancelId = cancel.onCancel([feed = feed_, wait] { feed.yield(Inbound{std::nullopt, std::nullopt, Wake{wait, true}}); });
        struct Forget {
            CancellationToken &cancel;
            int id;
            ~Forget() { cancel.removeCallback(id); }
        } forget{cancel, cancelId};
        for (;;) {
            std::optional<Inbound> next = co_await inbound_.next();
            if (!next)
                throw failure_.value_or(VornError::transport(VornError::cancelledDetail));
            if (next->failure)
                throw *next->failure;
            if (next->wake) {
                if (next->wake->wait != wait)
                    continue;
                if (next->wake->cancelled)
                    throw VornError::transport(VornError::cancelledDetail);
                throw webSocketSilence();
            }
            co_return *next->message;
        }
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
            throw webSocketSilence();
    }

    void close() override
    {
        {
            std::lock_guard guard(lock_);
            if (std::exchange(closed_, true))
                return;
        }
        closedByUs_ = true;
        socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
    }

private:
    struct Wake {
        int wait = 0;
        bool cancelled = false;
    };
    struct Inbound {
        std::optional<WebSocketMessage> message;
        std::optional<VornError> failure;
        std::optional<Wake> wake;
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
            feed_.yield(Inbound{std::nullopt, error, {}});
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
    int waits_ = 0;
    WebSocketEnd end_;
    bool closedByUs_ = false;
    std::mutex lock_;
    bool closed_ = false;
};

} // namespace

std::shared_ptr<WebSocketConnection> URLSessionWebSocketTransport::open(const HTTPRequest &request)
{
    return std::make_shared<LiveWebSocket>(request, requestTimeout, maximumMessageSize);
}

} // namespace VornAPIKit
