#pragma once
// The bytes of a picture: http(s) through one network client that keeps no cookies and sends no
// credentials, "data:" addresses read here, or a host's data provider. Every source has limits: a body
// or data address past its size, or a fetch past its time, fails instead of growing.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>

class QObject;

namespace VornDocKit {

// The loader's own failures: a status outside 200 to 299, or bytes that are no picture it can decode.
class VornImageFetchError : public std::exception {
public:
    enum class Kind : quint8 { status, undecodable };
    static VornImageFetchError status(int code) { return VornImageFetchError(Kind::status, code); }
    static VornImageFetchError undecodable() { return VornImageFetchError(Kind::undecodable, 0); }

    Kind kind() const { return kind_; }
    int code() const { return code_; }
    const char* what() const noexcept override;
    friend bool operator==(const VornImageFetchError& a, const VornImageFetchError& b)
    {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::status || a.code_ == b.code_);
    }

private:
    VornImageFetchError(Kind kind, int code) : kind_(kind), code_(code) {}
    Kind kind_;
    int code_;
};

// Everything else that stops a fetch: the network's own errors, a refused address, a limit, a cancel.
class VornImageTransportError : public std::exception {
public:
    explicit VornImageTransportError(QString description);
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
};

namespace VornImageFetch {

struct Limits {
    qint64 maxBodyBytes = 32LL << 20;
    qint64 maxDataBytes = 8LL << 20;
    std::chrono::milliseconds deadline{30'000};
    int maxRedirects = 10;
};
// The process's limits (tests shorten the deadline).
Limits& limits();

// The picture's bytes. Only http, https (also after every redirect) and "data:" addresses load; a host's
// `imageDataProvider` stands in for all of them. `context` going away cancels the request. Main thread.
QCoro::Task<QByteArray> data(QUrl url, const QObject* context = nullptr);

}  // namespace VornImageFetch

}  // namespace VornDocKit
