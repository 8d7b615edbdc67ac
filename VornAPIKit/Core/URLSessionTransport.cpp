#include "VornAPIKit/Core/URLSessionTransport.h"

#include "VornAPIKit/Core/SessionCookieJar.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/ByteSize.h"
#include "VornAPIKit/Core/ContentDecoder.h"
#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/SSEFrameParser.h"
#include "VornAPIKit/Core/VornError.h"

#include <QCoroNetwork>
#include <QCoroSignal>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>
#include <type_traits>

namespace VornAPIKit {

struct URLSessionTransport::Session {
    // The application's child where there is one (see the constructor), and the session's to
    // delete while it lives; null once the application has ended.
    QPointer<QNetworkAccessManager> manager;
    double requestTimeout;
    double resourceTimeout;
    qint64 maximumBodySize = URLSessionTransport::defaultMaximumBodySize;
    qint64 maximumLineSize = URLSessionTransport::defaultMaximumLineSize;
    qint64 maximumEventSize = URLSessionTransport::defaultMaximumEventSize;

    ~Session() { delete manager.data(); }

    // The manager to send with; nothing is sent once the application has ended.
    QNetworkAccessManager &sender() const
    {
        if (!manager)
            throw VornError::transport(VornError::cancelledDetail);
        return *manager;
    }
};

namespace {

constexpr int maximumRedirects = 10;
constexpr qint64 readAheadSize = 1024 * 1024;

// What happened to one reply besides its own result: which of our limits ended it.
struct ReplyWatch {
    bool timedOut = false;
    bool cancelled = false;
    int cancelId = 0;
    CancellationToken cancel;
    QTimer *idle = nullptr;

    ~ReplyWatch()
    {
        if (cancelId)
            cancel.removeCallback(cancelId);
    }
};

std::chrono::milliseconds toMillis(double seconds)
{
    const double ms = std::clamp(seconds * 1000.0, 1.0, double(std::numeric_limits<int>::max()));
    return std::chrono::milliseconds(int64_t(ms));
}

bool isIdempotent(const QString &method)
{
    static const QStringList methods{QStringLiteral("GET"), QStringLiteral("HEAD"), QStringLiteral("OPTIONS"),
                                     QStringLiteral("TRACE"), QStringLiteral("PUT"), QStringLiteral("DELETE")};
    return methods.contains(method.toUpper());
}

// The body of a request that must reach the server at most once. Qt sends a request again by
// itself when a connection drops before the answer, after rewinding its body; this body refuses
// to rewind, so Qt gives up with ContentReSendError instead of sending it twice.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    // Only a second sending rewinds the body.
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, bytes_.size() - pos());
        if (count <= 0)
            return count == 0 ? 0 : -1;
        std::memcpy(data, bytes_.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
};

bool hasHeader(const HTTPHeaders &headers, const char *name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &entry) { return entry.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
}

// Sends one hop and arms the request's limits: `idleSeconds` without any data, `resourceSeconds`
// for the whole transfer. Both end the reply as a time-out, the token as a cancellation.
QNetworkReply *startReply(QNetworkAccessManager &manager, const HTTPRequest &request, double idleSeconds,
                          double resourceSeconds, const std::shared_ptr<ReplyWatch> &watch)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    // Asking for the codings ourselves keeps Qt from decoding the body (see ContentDecoder).
    if (!hasHeader(request.headers, "Accept-Encoding"))
        networkRequest.setRawHeader("Accept-Encoding", ContentDecoder::acceptEncoding());
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    QNetworkReply *reply = nullptr;
    const QByteArray verb = request.method.toUtf8();
    if (!isIdempotent(request.method)) {
        // Also without a body: an empty one is what keeps Qt from sending the request again.
        auto *body = new OneShotBody(request.body.value_or(QByteArray()));
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        reply = manager.sendCustomRequest(networkRequest, verb, body);
        body->setParent(reply);
    } else {
        reply = request.body ? manager.sendCustomRequest(networkRequest, verb, *request.body)
                             : manager.sendCustomRequest(networkRequest, verb);
    }

    // Qt's network thread stops reading the socket once this much waits for us, so a server that
    // sends faster than the answer is read (or without end) cannot fill memory behind our back.
    reply->setReadBufferSize(readAheadSize);

    QPointer<QNetworkReply> guarded(reply);
    auto expire = [guarded, weak = std::weak_ptr<ReplyWatch>(watch)] {
        if (auto w = weak.lock())
            w->timedOut = true;
        if (guarded)
            guarded->abort();
    };
    watch->idle = new QTimer(reply);
    watch->idle->setSingleShot(true);
    QObject::connect(watch->idle, &QTimer::timeout, reply, expire);
    watch->idle->start(toMillis(idleSeconds));
    auto *whole = new QTimer(reply);
    whole->setSingleShot(true);
    QObject::connect(whole, &QTimer::timeout, reply, expire);
    whole->start(toMillis(resourceSeconds));
    QTimer *idle = watch->idle;
    auto restart = [idle] { idle->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, restart);
    QObject::connect(reply, &QNetworkReply::readyRead, idle, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, restart);
    QObject::connect(reply, &QNetworkReply::finished, reply, [idle, whole] {
        idle->stop();
        whole->stop();
    });

    watch->cancelId = watch->cancel.onCancel([guarded, weak = std::weak_ptr<ReplyWatch>(watch)] {
        // The token may be cancelled from any thread; the reply is touched only on its own.
        QMetaObject::invokeMethod(
            guarded.data() ? static_cast<QObject *>(guarded.data()) : nullptr,
            [guarded, weak] {
                if (auto w = weak.lock())
                    w->cancelled = true;
                if (guarded)
                    guarded->abort();
            },
            Qt::QueuedConnection);
    });
    return reply;
}

int urlErrorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return URLError::cannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
        return URLError::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // dropped before the answer, and not to be sent twice
        return URLError::networkConnectionLost;
    case QNetworkReply::TimeoutError:
        return URLError::timedOut;
    case QNetworkReply::OperationCanceledError:
        return URLError::cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return URLError::secureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return URLError::notConnectedToInternet;
    case QNetworkReply::ProtocolUnknownError:
        return URLError::unsupportedURL;
    default:
        return URLError::badServerResponse;
    }
}

// The failure of a reply that brought no HTTP answer, as the platform error.
VornError failureOf(QNetworkReply *reply, const ReplyWatch &watch)
{
    if (watch.timedOut)
        return VornError::from(URLError(URLError::timedOut));
    if (watch.cancelled)
        return VornError::from(URLError(URLError::cancelled));
    return VornError::from(URLError(urlErrorCode(reply->error()), reply->errorString()));
}

// Qt reports 4xx and 5xx answers as errors too (a 400 as an "invalid operation", a 407 as a proxy
// error); once a status came they are answers all the same. Only a broken connection or a broken
// transfer after the head is a failed read.
bool readFailed(QNetworkReply *reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    return (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError) ||
           error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ProtocolUnknownError;
}

int statusOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// A body shorter than the length its head declared was cut on the way, whatever Qt says of the
// connection's end: under load it reports a reset that follows the last data as a finished reply.
// (The bytes counted are the ones on the wire: the codings are decoded here, not by Qt.)
bool cutShort(QNetworkReply *reply, qint64 received)
{
    if (reply->operation() == QNetworkAccessManager::HeadOperation || reply->hasRawHeader("Transfer-Encoding"))
        return false;
    const int status = statusOf(reply);
    if (status < 200 || status == 204 || status == 304)
        return false;
    bool ok = false;
    const qint64 declared = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && received < declared;
}

VornError cutShortFailure()
{
    return VornError::from(URLError(URLError::networkConnectionLost, QStringLiteral("The connection ended before the whole answer came.")));
}

HTTPHeaders headersOf(QNetworkReply *reply)
{
    HTTPHeaders headers;
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        const QString key = QString::fromUtf8(name);
        auto it = headers.find(key);
        // Repeated fields are joined the way HTTP allows, so none is lost.
        if (it == headers.end())
            headers.emplace(key, QString::fromUtf8(value));
        else
            it->second += QString::fromLatin1(", ") + QString::fromUtf8(value);
    }
    return headers;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

// The request to send after a redirect answer, or nothing when it must not be followed (the answer
// then goes back to the caller as it is). Throws for a redirect that would carry a body to another
// origin.
std::optional<HTTPRequest> followUp(const HTTPRequest &request, QNetworkReply *reply, int status)
{
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QByteArray location = reply->rawHeader("Location");
    if (location.isEmpty())
        return std::nullopt;
    const QUrl target = request.url.resolved(QUrl::fromEncoded(location));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    if (request.url.scheme().toLower() == u"https" && scheme == u"http")
        return std::nullopt;

    HTTPRequest next = request;
    next.url = target;
    if (status == 303 || ((status == 301 || status == 302) && request.method == u"POST")) {
        next.method = QString::fromLatin1("GET");
        next.body.reset();
        std::erase_if(next.headers, [](const auto &entry) {
            return entry.first.compare(QString::fromLatin1("Content-Type"), Qt::CaseInsensitive) == 0;
        });
    }
    if (!sameOrigin(request.url, target)) {
        // A body can hold a secret as well as a header can (a refresh token, a password): it never
        // goes to an origin the caller did not name.
        if (next.body)
            throw VornError::invalidResponse(QStringLiteral("it redirected a request with a body to another origin."));
        std::erase_if(next.headers, [](const auto &entry) {
            return entry.first.compare(QString::fromLatin1("Authorization"), Qt::CaseInsensitive) == 0 ||
                   entry.first.compare(QString::fromLatin1("Cookie"), Qt::CaseInsensitive) == 0;
        });
    }
    return next;
}

// Qt Network also speaks file: (and would write a local file for a PUT) and other schemes; this
// transport carries HTTP only, so a URL that arrived from a server can never reach the disk.
void requireHTTP(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        throw VornError::from(URLError(URLError::unsupportedURL, url.scheme()));
}

// One hop's reply, let go from the event loop when the hop is done. The manager deletes the
// replies it still has when it ends with the application, so the reply is held through a guard:
// a request's coroutine that outlives the manager never touches what it deleted.
class HopReply {
public:
    explicit HopReply(QNetworkReply *reply) : reply_(reply) {}
    HopReply(const HopReply &) = delete;
    HopReply &operator=(const HopReply &) = delete;
    ~HopReply()
    {
        if (reply_)
            reply_->deleteLater();
    }
    QNetworkReply *get() const { return reply_.data(); }
    QNetworkReply *operator->() const { return reply_.data(); }

private:
    QPointer<QNetworkReply> reply_;
};

// Aborts from the event loop, never inside one of the reply's own signals.
void abortLater(const QPointer<QNetworkReply> &reply)
{
    QMetaObject::invokeMethod(
        reply.data(),
        [reply] {
            if (reply && !reply->isFinished())
                reply->abort();
        },
        Qt::QueuedConnection);
}

VornError tooLarge(qint64 limit)
{
    return VornError::invalidResponse(QStringLiteral("its body is larger than %1.").arg(byteSizeText(limit)));
}

// The decoder for the answer's Content-Encoding; a coding that was not asked for is refused.
std::unique_ptr<ContentDecoder> decoderFor(QNetworkReply *reply, std::optional<VornError> &failure)
{
    const QByteArray encoding = reply->rawHeader("Content-Encoding");
    const auto coding = ContentDecoder::codingOf(encoding);
    if (!coding) {
        failure = VornError::invalidResponse(
            QStringLiteral("its body is coded as \"%1\", which was not asked for.").arg(QString::fromLatin1(encoding)));
        return nullptr;
    }
    return std::make_unique<ContentDecoder>(*coding);
}

// Collects a whole body as it arrives, decoding it and holding it once: Qt's buffer is drained at
// every read, and past the limit the rest is refused rather than buffered.
struct BodyCollector {
    explicit BodyCollector(qint64 limit) : limit(limit) {}

    qint64 limit;
    std::unique_ptr<ContentDecoder> decoder;
    bool begun = false;
    std::optional<VornError> failure;
    QByteArray body;
    qint64 received = 0; // bytes on the wire

    // At the head: a declared length past the limit fails at once.
    bool begin(QNetworkReply *reply)
    {
        if (begun)
            return !failure;
        begun = true;
        decoder = decoderFor(reply, failure);
        if (!decoder)
            return false;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            failure = tooLarge(limit);
            return false;
        }
        return true;
    }

    // Takes what has arrived; false once the body is refused.
    bool take(QNetworkReply *reply)
    {
        if (failure || !begin(reply)) {
            reply->readAll();
            return false;
        }
        const QByteArray bytes = reply->readAll();
        received += bytes.size();
        if (body.isEmpty() && decoder->isIdentity() && bytes.size() <= limit) {
            body = bytes; // shared, not copied
            return true;
        }
        const bool fed = decoder->feed(bytes.constData(), bytes.size(), [this](const char *data, qsizetype size) {
            if (size > limit - body.size()) {
                failure = tooLarge(limit);
                return false;
            }
            // Grown by doubling, up to the limit: appended piece by piece, a large decoded body
            // would otherwise be copied again for many of its pieces.
            if (body.size() + size > body.capacity())
                body.reserve(std::min(limit, std::max(body.size() + size, 2 * body.capacity())));
            body.append(data, size);
            return true;
        });
        if (!fed && !failure)
            failure = VornError::invalidResponse(decoder->error());
        return fed;
    }

    bool finish(QNetworkReply *reply)
    {
        if (!take(reply))
            return false;
        if (!decoder->finish()) {
            failure = VornError::invalidResponse(decoder->error());
            return false;
        }
        return true;
    }
};

} // namespace

namespace {

// The managers of the application's thread, ended before the application is. Its destructor clears
// the application's instance before it deletes its children, and a network thread that delivers an
// event meanwhile reads that instance twice (Qt's check, then its call): finding none the second
// time, it crashes. The application runs its post routines before it clears its instance, so the
// managers and their threads end there, with every request still in flight.
std::vector<QPointer<QNetworkAccessManager>> &applicationManagers()
{
    static std::vector<QPointer<QNetworkAccessManager>> managers;
    return managers;
}

bool managersEndRegistered = false;

void endApplicationManagers()
{
    auto managers = std::move(applicationManagers());
    applicationManagers().clear();
    managersEndRegistered = false; // the application's routines are run once, and a next one has its own
    for (const auto &manager : managers)
        delete manager.data();
}

void endWithApplication(QNetworkAccessManager *manager)
{
    auto &managers = applicationManagers();
    std::erase_if(managers, [](const QPointer<QNetworkAccessManager> &kept) { return kept.isNull(); });
    managers.emplace_back(manager);
    if (!managersEndRegistered) {
        qAddPostRoutine(endApplicationManagers);
        managersEndRegistered = true;
    }
}

} // namespace

URLSessionTransport::URLSessionTransport() : URLSessionTransport(60, 604800) {}

URLSessionTransport::URLSessionTransport(double requestTimeout, double resourceTimeout)
    : session_(std::make_shared<Session>())
{
    // The manager ends with the application, whoever still holds the session: a request left in
    // flight keeps its session alive in its coroutine, and a manager nobody deletes leaves Qt's
    // network thread running (connecting, reading) through the process's exit handlers. Deleting
    // the manager deletes its replies, which ends their requests, and stops that thread.
    QCoreApplication *application = QCoreApplication::instance();
    QObject *owner = application && application->thread() == QThread::currentThread() ? application : nullptr;
    session_->manager = new QNetworkAccessManager(owner);
    if (owner)
        endWithApplication(session_->manager);
    session_->manager->setCookieJar(new SessionCookieJar(session_->manager));
    session_->manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    session_->requestTimeout = requestTimeout;
    session_->resourceTimeout = resourceTimeout;
}

std::shared_ptr<URLSessionTransport> URLSessionTransport::longTurn(double requestTimeout, double resourceTimeout)
{
    return std::shared_ptr<URLSessionTransport>(new URLSessionTransport(requestTimeout, resourceTimeout));
}

std::shared_ptr<URLSessionTransport> URLSessionTransport::liveStream() { return longTurn(60, 604800); }

std::shared_ptr<URLSessionTransport> URLSessionTransport::siteSessions()
{
    auto transport = std::make_shared<URLSessionTransport>();
    transport->session_->manager->setCookieJar(new OriginCookieJar(transport->session_->manager));
    return transport;
}

QNetworkCookieJar *URLSessionTransport::cookieJar() const
{
    return session_->manager ? session_->manager->cookieJar() : nullptr;
}
double URLSessionTransport::requestTimeout() const { return session_->requestTimeout; }
double URLSessionTransport::resourceTimeout() const { return session_->resourceTimeout; }
qint64 URLSessionTransport::maximumBodySize() const { return session_->maximumBodySize; }
void URLSessionTransport::setMaximumBodySize(qint64 bytes) { session_->maximumBodySize = std::max<qint64>(bytes, 0); }
qint64 URLSessionTransport::maximumLineSize() const { return session_->maximumLineSize; }
void URLSessionTransport::setMaximumLineSize(qint64 bytes) { session_->maximumLineSize = std::max<qint64>(bytes, 0); }
qint64 URLSessionTransport::maximumEventSize() const { return session_->maximumEventSize; }
void URLSessionTransport::setMaximumEventSize(qint64 bytes) { session_->maximumEventSize = std::max<qint64>(bytes, 0); }

QCoro::Task<HTTPResponse> URLSessionTransport::perform(HTTPRequest request, CancellationToken cancel)
{
    auto session = session_;
    const double idle = request.timeout.value_or(session->requestTimeout);
    for (int hop = 0;; ++hop) {
        if (cancel.isCancelled())
            throw VornError::transport(VornError::cancelledDetail);
        requireHTTP(request.url);
        auto watch = std::make_shared<ReplyWatch>();
        watch->cancel = cancel;
        HopReply reply(startReply(session->sender(), request, idle, session->resourceTimeout, watch));
        auto collector = std::make_shared<BodyCollector>(session->maximumBodySize);
        QPointer<QNetworkReply> guarded(reply.get());
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [collector, guarded] {
            if (guarded && statusOf(guarded) != 0 && !collector->begin(guarded))
                abortLater(guarded);
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [collector, guarded] {
            if (guarded && !collector->take(guarded))
                abortLater(guarded);
        });
        if (!reply->isFinished())
            co_await qCoro(reply.get(), &QNetworkReply::finished);
        if (!guarded)
            throw VornError::transport(VornError::cancelledDetail);
        if (collector->failure)
            throw *collector->failure;
        const int status = statusOf(reply.get());
        if (status == 0 || watch->timedOut || watch->cancelled || readFailed(reply.get()))
            throw failureOf(reply.get(), *watch);
        if (hop < maximumRedirects) {
            if (auto next = followUp(request, reply.get(), status)) {
                request = std::move(*next);
                continue;
            }
        }
        if (!collector->finish(reply.get()))
            throw *collector->failure;
        if (cutShort(reply.get(), collector->received))
            throw cutShortFailure();
        co_return HTTPResponse(status, headersOf(reply.get()), std::move(collector->body));
    }
}

namespace {

// A streamed body is read in pieces of up to 64 KiB, and a pass hands its items over once it holds
// about this many, then goes on from the event loop. The consumer, on the same thread as often as
// not, takes each batch before the next is read, so the few buffers that carry batches back and
// forth keep being reused: grown afresh for every megabyte of small events, their fresh memory's
// page faults cost more than the parsing.
constexpr qsizetype readPieceSize = 64 * 1024;
constexpr std::size_t batchSize = 1024;

// Decodes a streamed body and cuts it into lines, handed on as they are (T = QByteArray) or parsed
// into server-sent events in place, straight from the bytes read (T = SSEFrame), and ends them with
// an error once the body is refused (a corrupt coding, a line or an event past its limit).
template<typename T>
struct BodyReader {
    BodyReader(std::unique_ptr<ContentDecoder> decoder, const URLSessionTransport::Session &session,
               typename AsyncStream<T>::Continuation feed)
        : decoder(std::move(decoder)), splitter(qsizetype(session.maximumLineSize)),
          maximumLineSize(session.maximumLineSize), parser(qsizetype(session.maximumEventSize)), feed(std::move(feed))
    {
    }

    static constexpr bool framed = std::is_same_v<T, SSEFrame>;

    std::unique_ptr<ContentDecoder> decoder;
    LineSplitter splitter;
    qint64 maximumLineSize;
    SSEFrameParser parser; // frames only
    // An event past the parser's limit: the lines after it are ignored and the read fails.
    std::optional<VornError> refused;
    typename AsyncStream<T>::Continuation feed;
    QByteArray scratch;
    // The items of the reads at hand, handed to the consumer together.
    std::vector<T> batch;
    bool failed = false;
    qint64 received = 0; // bytes on the wire

    // The splitter's sink: a line that lies whole in a read comes as a view into it.
    auto collector()
    {
        return [this](auto &&line) {
            using Line = std::decay_t<decltype(line)>;
            if constexpr (framed) {
                if (refused)
                    return;
                try {
                    parser.consume(std::forward<decltype(line)>(line), batch);
                } catch (const VornError &error) {
                    refused = error;
                }
            } else if constexpr (std::is_same_v<Line, QByteArrayView>) {
                batch.emplace_back(line.data(), line.size());
            } else {
                batch.push_back(std::move(line));
            }
        };
    }

    // Takes what has arrived, a batch at most. The bytes go through one buffer kept from read to
    // read, not a fresh one per read; the reads of a long line go straight onto its end instead.
    bool takeFrom(QNetworkReply *reply)
    {
        bool ok = !failed;
        while (ok && batch.size() < batchSize) {
            const qint64 available = reply->bytesAvailable();
            if (available <= 0)
                break;
            qint64 got = 0;
            if (decoder->isIdentity() && splitter.gathersLongLine()) {
                const qsizetype size = qsizetype(std::min(available, readAheadSize));
                ok = splitter.feedInPlace(
                    size, [reply](char *into, qsizetype most) { return reply->read(into, most); }, collector(), got);
                if (!ok)
                    refuseLongLine();
                else if (refused)
                    ok = refuse();
            } else {
                scratch.resize(qsizetype(std::min<qint64>(available, readPieceSize)));
                got = reply->read(scratch.data(), scratch.size());
                if (got > 0)
                    ok = take(scratch.constData(), qsizetype(got));
            }
            if (got <= 0)
                break;
            received += got;
        }
        deliver();
        return ok;
    }

    // False once the body is refused; the items before the fault are delivered, then the error.
    bool take(const char *bytes, qsizetype count)
    {
        if (failed)
            return false;
        bool lineTooLong = false;
        bool fed;
        if (decoder->isIdentity()) {
            lineTooLong = !splitter.feed(bytes, count, collector());
            fed = !lineTooLong;
        } else {
            fed = decoder->feed(bytes, count, [&](const char *data, qsizetype size) {
                lineTooLong = !splitter.feed(data, size, collector());
                return !lineTooLong && !refused;
            });
        }
        if (refused)
            return refuse();
        if (fed)
            return true;
        if (lineTooLong)
            refuseLongLine();
        else
            fail(VornError::invalidResponse(decoder->error()));
        return false;
    }

    bool refuse()
    {
        fail(*refused);
        return false;
    }

    void refuseLongLine()
    {
        fail(VornError::invalidResponse(QStringLiteral("one of its lines is longer than %1.").arg(byteSizeText(maximumLineSize))));
    }

    void deliver() { feed.yieldAll(batch); }

    void finish()
    {
        if (failed)
            return;
        if (!decoder->finish())
            return fail(VornError::invalidResponse(decoder->error()));
        // The body ended (every byte its framing promised came): its unfinished line is its last.
        // Read as frames, an event whose closing empty line never came is dropped all the same.
        splitter.finish(collector());
        if (refused)
            return fail(*refused);
        deliver();
        feed.finish();
    }

    void fail(const VornError &error)
    {
        failed = true;
        deliver();
        feed.fail(std::make_exception_ptr(error));
    }
};

// Moves a streamed body from its reply to its reader as it arrives, and ends the items when the
// reply ends: as finished, or with the read's failure (the unfinished line is dropped then). Letting
// go of the items aborts the reply.
template<typename T>
class BodyPump : public std::enable_shared_from_this<BodyPump<T>> {
public:
    BodyPump(QNetworkReply *reply, std::unique_ptr<ContentDecoder> decoder, const URLSessionTransport::Session &session,
             typename AsyncStream<T>::Continuation feed, std::shared_ptr<ReplyWatch> watch)
        : reply_(reply), reader_(std::move(decoder), session, feed), feed_(std::move(feed)), watch_(std::move(watch))
    {
    }

    void start()
    {
        QNetworkReply *reply = reply_.data();
        auto self = this->shared_from_this();
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [self] { self->pump(); });
        feed_.onTermination([guarded = reply_] {
            QMetaObject::invokeMethod(
                guarded.data(),
                [guarded] {
                    if (guarded && !guarded->isFinished())
                        guarded->abort();
                },
                Qt::QueuedConnection);
        });
        if (reply->isFinished()) {
            replyFinished_ = true;
            schedule();
            return;
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [self] {
            self->replyFinished_ = true;
            self->pump();
        });
        pump();
    }

private:
    void pump()
    {
        if (!reply_ || ended_)
            return;
        QNetworkReply *reply = reply_.data();
        if (reply->isOpen() && !feed_.isTerminated()) {
            if (!reader_.takeFrom(reply)) {
                abortLater(reply_);
            } else if (reply->bytesAvailable() > 0) {
                schedule();
                return;
            }
        }
        if (!replyFinished_)
            return;
        ended_ = true;
        if (!feed_.isTerminated()) {
            // HTTP error statuses are answers, not read failures: their body is read all the same.
            if (!readFailed(reply) && !watch_->timedOut && !watch_->cancelled) {
                // A chunked reply that finished is taken as whole, its unfinished line included. Qt
                // reports most chunked bodies whose connection ends before their last chunk as failed,
                // but now and then one as finished, with nothing to tell it from a whole body; taking
                // every unfinished line of a chunked body as cut would lose the last line of every
                // whole one that has no line feed (a refusal's one line of JSON, say).
                if (cutShort(reply, reader_.received)) {
                    if (!reader_.failed)
                        reader_.fail(cutShortFailure());
                } else {
                    reader_.finish();
                }
            } else if (!reader_.failed)
                reader_.fail(failureOf(reply, *watch_));
        }
        reply->deleteLater();
    }

    // Goes on from the event loop, once.
    void schedule()
    {
        if (std::exchange(queued_, true))
            return;
        QMetaObject::invokeMethod(
            reply_.data(),
            [self = this->shared_from_this()] {
                self->queued_ = false;
                self->pump();
            },
            Qt::QueuedConnection);
    }

    QPointer<QNetworkReply> reply_;
    BodyReader<T> reader_;
    typename AsyncStream<T>::Continuation feed_;
    std::shared_ptr<ReplyWatch> watch_;
    bool replyFinished_ = false;
    bool queued_ = false;
    bool ended_ = false;
};

// A reply whose head has come, after any redirects it was right to follow.
struct OpenedReply {
    QNetworkReply *reply = nullptr;
    int status = 0;
    std::unique_ptr<ContentDecoder> decoder;
    std::shared_ptr<ReplyWatch> watch;
};

QCoro::Task<OpenedReply> openReply(std::shared_ptr<URLSessionTransport::Session> session, HTTPRequest request,
                                   CancellationToken cancel)
{
    const double idle = request.timeout.value_or(session->requestTimeout);
    for (int hop = 0;; ++hop) {
        if (cancel.isCancelled())
            throw VornError::transport(VornError::cancelledDetail);
        requireHTTP(request.url);
        auto watch = std::make_shared<ReplyWatch>();
        watch->cancel = cancel;
        QNetworkReply *reply = startReply(session->sender(), request, idle, session->resourceTimeout, watch);
        QPointer<QNetworkReply> guarded(reply);

        // Wait for the head (or the end, for an answer that fails before one).
        if (statusOf(reply) == 0 && !reply->isFinished()) {
            auto [events, feed] = AsyncStream<int>::make();
            auto a = QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [feed = feed] { feed.yield(1); });
            auto b = QObject::connect(reply, &QNetworkReply::finished, reply, [feed = feed] { feed.yield(2); });
            while (guarded && statusOf(reply) == 0 && !reply->isFinished()) {
                if (!co_await events.next())
                    break;
            }
            QObject::disconnect(a);
            QObject::disconnect(b);
        }
        if (!guarded)
            throw VornError::transport(VornError::cancelledDetail);
        const int status = statusOf(reply);
        if (status == 0 || watch->timedOut || watch->cancelled) {
            const VornError error = failureOf(reply, *watch);
            reply->deleteLater();
            throw error;
        }
        std::optional<HTTPRequest> next;
        std::optional<VornError> refused;
        try {
            if (hop < maximumRedirects)
                next = followUp(request, reply, status);
        } catch (const VornError &error) {
            refused = error;
        }
        std::unique_ptr<ContentDecoder> decoder;
        if (!next && !refused)
            decoder = decoderFor(reply, refused);
        if (next || refused) {
            reply->abort();
            reply->deleteLater();
            if (refused)
                throw *refused;
            request = std::move(*next);
            continue;
        }
        co_return OpenedReply{reply, status, std::move(decoder), std::move(watch)};
    }
}

// The body of an opened reply, read from now on.
template<typename T>
AsyncStream<T> readBody(OpenedReply opened, const URLSessionTransport::Session &session)
{
    auto [items, feed] = AsyncStream<T>::make();
    std::make_shared<BodyPump<T>>(opened.reply, std::move(opened.decoder), session, feed, std::move(opened.watch))->start();
    return items;
}

} // namespace

QCoro::Task<HTTPStreamResponse> URLSessionTransport::stream(HTTPRequest request, CancellationToken cancel)
{
    auto session = session_;
    // (Named before it is awaited: GCC 12 destroys a co_await call's argument copies twice.)
    auto opening = openReply(session, std::move(request), std::move(cancel));
    OpenedReply opened = co_await opening;
    const int status = opened.status;
    co_return HTTPStreamResponse{status, readBody<QByteArray>(std::move(opened), *session)};
}

QCoro::Task<HTTPEventStreamResponse> URLSessionTransport::eventStream(HTTPRequest request, CancellationToken cancel)
{
    auto session = session_;
    auto opening = openReply(session, std::move(request), std::move(cancel));
    OpenedReply opened = co_await opening;
    const int status = opened.status;
    if (!isSuccessStatus(status))
        co_return HTTPEventStreamResponse{status, {}, readBody<QByteArray>(std::move(opened), *session)};
    co_return HTTPEventStreamResponse{status, readBody<SSEFrame>(std::move(opened), *session), {}};
}

} // namespace VornAPIKit
