#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <variant>
#include <vector>

namespace OxbaneStudio {

// A file or a long paste staged in the composer and sent with the next ask. Never archived.
struct VornChatAttachment {
    // "data:image/jpeg;base64,…" of a shrunk JPEG.
    struct Image { QString dataURL; bool operator==(const Image &) const = default; };
    // A text file or a paste, at most textLimit user-perceived characters.
    struct Text { QString text; bool operator==(const Text &) const = default; };
    // A file the assistant only hears the name of.
    struct Other { bool operator==(const Other &) const = default; };
    using Payload = std::variant<Image, Text, Other>;

    static constexpr int textLimit = 100'000;
    static constexpr int imageLongSide = 1568;
    static constexpr int jpegQuality = 82;

    QUuid id = QUuid::createUuid();
    QString filename;
    Payload payload;

    // An attachment from a file's location and bytes: images are shrunk and re-encoded as JPEG,
    // text (and files of an unknown kind) read as UTF-8; anything else, an unreadable image or
    // text that is not UTF-8, becomes Other. Never fails.
    static VornChatAttachment make(const QUrl &url, const QByteArray &data);
    // The image upright, its longer side at most imageLongSide pixels, as JPEG; nothing when the
    // bytes are no readable image or cannot be encoded.
    static std::optional<QByteArray> downscaledJPEG(const QByteArray &data);
    // The ask's text: the typed text, then each text attachment under its name and each other file
    // named; empty parts dropped, the rest joined with a blank line. Images add nothing.
    static QString content(const QString &text, const std::vector<VornChatAttachment> &attachments);
    // The image attachments' data URLs in order; nothing when there are none.
    static std::optional<QStringList> images(const std::vector<VornChatAttachment> &attachments);
    // How `make` takes a file of that name: a picture, or text (also for an unknown extension).
    static bool readsAsImage(const QString &filename);
    static bool readsAsText(const QString &filename);
    // The first `limit` user-perceived characters of the text.
    static QString leadingCharacters(const QString &text, int limit);

    bool operator==(const VornChatAttachment &) const = default;
};

} // namespace OxbaneStudio
