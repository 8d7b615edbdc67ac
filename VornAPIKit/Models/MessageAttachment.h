#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace VornAPIKit {

// An attachment of a chat message. The wire has no attachment field: each one is a line of the
// message's text, an image the platform stores ("/images/<id>/file"), a workspace document
// ("http(s)://<host>/docs/m/<slug>") or any other web address.
struct MessageAttachment {
    enum class Kind { image, doc, link };

    Kind kind = Kind::link;
    QString id;   // image
    QString path; // image: always the relative form
    QString slug; // doc
    QUrl url;     // doc and link

    static MessageAttachment image(const QString &id);
    static MessageAttachment doc(const QString &slug, const QUrl &url);
    static MessageAttachment link(const QUrl &url);

    // The attachment one line stands for; none for a line of text.
    static std::optional<MessageAttachment> parse(const QString &line);

    // Defined below, where the attachment is complete: its comparison compares lists of them.
    struct Split;
    static Split split(const QString &content);

    // "/images/" + id + "/file", unchecked.
    static QString imagePath(const QString &imageId);
    // The image id of an address whose text from the first "/images/" on is "/images/", an id of
    // letters, digits, "-" and "_", and "/file" (empty pieces between slashes do not count; spaces
    // and tabs around the address are ignored).
    static std::optional<QString> imageId(const QString &path);
    // The slug of an address whose decoded path is /docs/m/<slug>.
    static std::optional<QString> docSlug(const QUrl &url);
    // The web origin with "docs/m/<slug>" appended to its path.
    static QUrl docURL(const QString &slug, const QUrl &webOrigin);

    // The line written for the attachment; parse reads it back as an equal attachment.
    QString contentLine() const;

    bool operator==(const MessageAttachment &) const = default;
};

struct MessageAttachment::Split {
    QString text; // the other lines, joined, trimmed of spaces and line breaks at both ends
    QList<MessageAttachment> attachments; // in order of appearance, duplicates kept
    bool operator==(const Split &) const = default;
};

size_t qHash(const MessageAttachment &attachment, size_t seed = 0);

} // namespace VornAPIKit
