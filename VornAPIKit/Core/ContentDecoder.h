#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace VornAPIKit {

// Undoes the gzip or deflate coding of an answer's body while it arrives. The transport asks for
// these codings itself and decodes them here, rather than letting Qt do it, because Qt hands a
// corrupt or oversized compressed body back as an empty or still-compressed success; here a
// corrupt body is an error, and the reader's own size limit bounds what decoding may produce.
class ContentDecoder {
public:
    enum class Coding { identity, gzip, deflate };
    // The coding a Content-Encoding value names; nothing for one this decoder cannot undo.
    static std::optional<Coding> codingOf(const QByteArray &contentEncoding);
    // The Accept-Encoding value that asks for exactly the codings decoded here.
    static const QByteArray &acceptEncoding();

    explicit ContentDecoder(Coding coding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    // Receives decoded bytes in pieces of at most 64 KiB; returns false to stop decoding.
    using Sink = std::function<bool(const char *data, qsizetype size)>;

    // Decodes one read of the body. False when the data is corrupt (error() says why) or when the
    // sink asked to stop.
    bool feed(const char *data, qsizetype size, const Sink &sink);
    // At the end of the body: false when a compressed body stopped before its end.
    bool finish();
    const QString &error() const { return error_; }
    bool isIdentity() const { return coding_ == Coding::identity; }

private:
    struct Stream;
    Coding coding_;
    std::unique_ptr<Stream> stream_;
    bool sawInput_ = false;
    bool ended_ = false;
    QString error_;
};

} // namespace VornAPIKit
