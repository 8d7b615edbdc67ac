#pragma once

#include <QSet>
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace VornAPIKit {

// A failure of the URL-loading layer, with the numeric codes the platform's error vocabulary uses
// (Foundation's values), so that offline conditions, time-outs and cancellations stay apart.
class URLError : public std::exception {
public:
    enum Code : int {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        dnsLookupFailed = -1006,
        httpTooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        internationalRoamingOff = -1018,
        dataNotAllowed = -1020,
        secureConnectionFailed = -1200,
    };

    explicit URLError(int code, QString detail = {});
    int code() const { return code_; }
    const char *what() const noexcept override { return text_.c_str(); }

private:
    int code_;
    std::string text_;
};

// The one error of the platform client, with its English sentence for the user.
class VornError : public std::exception {
public:
    enum class Kind { paymentRequired, rejected, http, decoding, transport, fabric, offline, unauthorized, invalidResponse };

    static VornError paymentRequired(QString body) { return VornError(Kind::paymentRequired, 0, std::move(body)); }
    static VornError rejected(int status, QString code) { return VornError(Kind::rejected, status, std::move(code)); }
    static VornError http(int status) { return VornError(Kind::http, status, {}); }
    static VornError decoding(QString detail) { return VornError(Kind::decoding, 0, std::move(detail)); }
    static VornError transport(QString detail) { return VornError(Kind::transport, 0, std::move(detail)); }
    static VornError fabric(QString message) { return VornError(Kind::fabric, 0, std::move(message)); }
    static VornError offline() { return VornError(Kind::offline, 0, {}); }
    static VornError unauthorized() { return VornError(Kind::unauthorized, 0, {}); }
    // `detail` is a sentence saying what was wrong with the answer (a corrupt compressed body, a
    // body past its size limit, ...); empty for a non-HTTP answer.
    static VornError invalidResponse(QString detail = {}) { return VornError(Kind::invalidResponse, 0, std::move(detail)); }

    static inline const QString cancelledDetail = QStringLiteral("cancelled");
    static inline const QString unreachableDetail = QStringLiteral("the server could not be reached");
    static VornError unreachable() { return transport(unreachableDetail); }
    static const QSet<int> &offlineURLErrorCodes();

    // Any thrown error as a platform error; pass std::current_exception() inside a catch.
    static VornError from(std::exception_ptr error);
    static VornError from(const std::exception &error);

    static std::optional<QString> userMessage(const QString &code);

    Kind kind() const { return kind_; }
    // The status of `rejected` and `http`.
    int status() const { return status_; }
    // The body of `paymentRequired`, the code of `rejected`, the text of `decoding`, `transport`,
    // `fabric` and `invalidResponse`.
    const QString &text() const { return text_; }
    bool isCancellation() const { return kind_ == Kind::transport && text_ == cancelledDetail; }
    // What the layer below said (the URL layer's code and words) when the sentence hides it, as
    // "You're offline." does: for logs and reports, never the sentence, and not part of equality.
    const QString &cause() const { return cause_; }
    VornError withCause(QString cause) const
    {
        VornError copy = *this;
        copy.cause_ = std::move(cause);
        return copy;
    }

    QString errorDescription() const;
    const char *what() const noexcept override { return description_.c_str(); }

    bool operator==(const VornError &other) const
    {
        return kind_ == other.kind_ && status_ == other.status_ && text_ == other.text_;
    }

private:
    VornError(Kind kind, int status, QString text);

    Kind kind_;
    int status_;
    QString text_;
    QString cause_;
    std::string description_;
};

// The answer type for calls whose body the caller ignores: any JSON value, or an empty body.
struct EmptyResponse {
    static EmptyResponse decode(const class JSONDecoder &) { return {}; }
    bool operator==(const EmptyResponse &) const { return true; }
};

} // namespace VornAPIKit
