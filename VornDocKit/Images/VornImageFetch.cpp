/*
 * Delivers a picture's bytes from the host's provider if one is set, else from the payload of a
 * data: address or over http and https. For a web request, signal handlers and a deadline timer
 * watch the reply; they note in a shared Watch why it must stop and abort it. The waiting
 * coroutine then resumes and turns that note into an exception, which is how failures reach the
 * caller.
 */
#include "VornDocKit/Images/VornImageFetch.h"

#include "VornDocKit/Images/ImageURLResolver.h"

#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace VornDocKit {

const char* VornImageFetchError::what() const noexcept
{
    return kind_ == Kind::status ? "the server answered with an error status" : "the picture could not be decoded";
}

VornImageTransportError::VornImageTransportError(QString description)
    : description_(std::move(description)), utf8_(description_.toUtf8())
{
}

namespace VornImageFetch {

Limits& limits()
{
    static Limits shared;
    return shared;
}

namespace {

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

QString mebibytes(qint64 bytes) { return QString::number(bytes >> 20) + QStringLiteral(" MiB"); }

// "data:[<type>][;base64],<payload>", read here so that its size is checked before anything is decoded.
QByteArray dataAddressBytes(const QUrl& url)
{
    const qint64 limit = limits().maxDataBytes;
    const QByteArray text = url.toEncoded();
    // Percent escapes take three characters a byte, base64 four for three: past this no payload fits.
    if (text.size() > 3 * limit + 64)
        throw VornImageTransportError(QStringLiteral("The data: picture is larger than ") + mebibytes(limit) + u'.');
    const qsizetype comma = text.indexOf(',');
    if (comma < 0) throw VornImageTransportError(QStringLiteral("The data: address has no comma before its bytes."));
    // Skips the five characters of "data:". In "data:image/png;base64,AAAA" the comma is at 21, so
    // the header is the 16 characters "image/png;base64".
    const QByteArray header = text.mid(5, comma - 5);
    // Percent escapes are undone before base64, whose own "+", "/" and "=" may have been escaped
    // in the address.
    QByteArray bytes = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    if (header.endsWith(";base64")) {
        // The aborting option refuses a payload with a foreign character; the default would skip
        // it and yield different bytes.
        auto decoded = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) throw VornImageTransportError(QStringLiteral("The data: address holds no valid base64."));
        bytes = std::move(*decoded);
    }
    // The first check was only an upper bound: unescaped text of up to three times the limit
    // passes it, so the real size is compared here.
    if (bytes.size() > limit)
        throw VornImageTransportError(QStringLiteral("The data: picture is larger than ") + mebibytes(limit) + u'.');
    return bytes;
}

// One client for every picture: no cookie is loaded or stored and no credential sent (requests set so),
// and each redirect is checked before it is followed.
QNetworkAccessManager& network()
{
    // Created at the first web request and owned by the application object. It belongs to the
    // thread that creates it, hence the main thread assertion in fetchWeb().
    static QNetworkAccessManager* manager = [] {
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        // Under this policy a redirect is followed only after redirectAllowed is emitted on the
        // reply, which the handler in fetchWeb() does once it has checked the target.
        created->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        return created;
    }();
    return *manager;
}

// Shared by the coroutine and the reply's handlers, and freed with the last of them. `refusal`
// becomes the error text; `cancelled` is kept apart because it takes precedence.
struct Watch {
    QByteArray body;
    QString refusal;
    bool cancelled = false;
};

QCoro::Task<QByteArray> fetchWeb(QUrl url, QPointer<const QObject> context)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // A copy, so that changing the shared limits does not affect a request already running.
    const Limits limit = limits();
    // A name and password written in the address are removed before the request is built, so they
    // are not sent.
    url.setUserInfo(QString());
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setMaximumRedirectsAllowed(limit.maxRedirects);

    // Deleted later rather than at once, because the coroutine may resume from within one of the
    // reply's own signals. The handlers and the timer are bound to the reply and end with it.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network().get(request),
                                                                        [](QNetworkReply* r) { r->deleteLater(); });
    auto watch = std::make_shared<Watch>();
    QNetworkReply* raw = reply.get();
    // The reason is written before abort(), which can emit finished immediately and so let the
    // code after the wait read it. The first reason wins; a later one does not replace it.
    const auto refuse = [watch, raw](QString why) {
        if (watch->refusal.isEmpty()) watch->refusal = std::move(why);
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, refuse](const QUrl& target) {
        if (!isWeb(target) || !target.userInfo().isEmpty())
            refuse(QStringLiteral("The picture was redirected to an address that is not http or https."));
        else
            emit raw->redirectAllowed();
    });
    // Refuses on the declared length before the body is transferred. The header may be absent or
    // wrong, so the bytes that arrive are counted as well.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, refuse, limit] {
        const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > limit.maxBodyBytes)
            refuse(QStringLiteral("The picture is larger than ") + mebibytes(limit.maxBodyBytes) + u'.');
    });
    QObject::connect(raw, &QIODevice::readyRead, raw, [raw, watch, refuse, limit] {
        watch->body += raw->readAll();
        if (watch->body.size() > limit.maxBodyBytes) {
            // Releases what was collected, since a refused picture's bytes are never returned.
            watch->body.clear();
            refuse(QStringLiteral("The picture is larger than ") + mebibytes(limit.maxBodyBytes) + u'.');
        }
    });
    // Started once for the whole fetch, redirects included; arriving data does not extend it.
    QTimer::singleShot(limit.deadline, raw, [refuse, limit] {
        refuse(QStringLiteral("The picture did not arrive within ") + QString::number(limit.deadline.count() / 1000.0) +
               QStringLiteral(" s."));
    });
    if (context) {
        // Destroying the context aborts the transfer. The reply is the receiver, so the connection
        // disappears with it if the fetch ends first.
        QObject::connect(context.data(), &QObject::destroyed, raw, [raw, watch] {
            watch->cancelled = true;
            raw->abort();
        });
    }

    co_await raw;

    // The order matters. Our own abort() also leaves a network error on the reply, so the recorded
    // reasons are looked at first. Qt likewise reports a status such as 404 as an error, so the
    // status is tested before error() to keep its number.
    if (watch->cancelled) throw VornImageTransportError(QStringLiteral("cancelled"));
    if (!watch->refusal.isEmpty()) throw VornImageTransportError(watch->refusal);
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw VornImageFetchError::status(status.toInt());
    if (raw->error() != QNetworkReply::NoError) throw VornImageTransportError(raw->errorString());
    // Takes what is still buffered in the reply and was not handed over by readyRead, so the size
    // has to be checked once more.
    watch->body += raw->readAll();
    if (watch->body.size() > limit.maxBodyBytes)
        throw VornImageTransportError(QStringLiteral("The picture is larger than ") + mebibytes(limit.maxBodyBytes) + u'.');
    QByteArray body = std::move(watch->body);
    co_return body;
}

}  // namespace

QCoro::Task<QByteArray> data(QUrl url, const QObject* context)
{
    // Copied into the coroutine, so the callable stays alive through the wait even if the host
    // replaces the setting meanwhile.
    if (const auto provider = VornDocKitConfiguration::imageDataProvider()) {
        QCoro::Task<QByteArray> providing = provider(url);
        QByteArray bytes = co_await providing;
        co_return bytes;
    }
    // Has to come before the host test, because a data: address has no host.
    if (url.scheme() == QLatin1StringView("data")) co_return dataAddressBytes(url);
    if (!isWeb(url) || url.host().isEmpty())
        throw VornImageTransportError(QStringLiteral("Only http, https and data: pictures are loaded."));
    QCoro::Task<QByteArray> fetching = fetchWeb(std::move(url), QPointer<const QObject>(context));
    QByteArray bytes = co_await fetching;
    co_return bytes;
}

}  // namespace VornImageFetch

}  // namespace VornDocKit
