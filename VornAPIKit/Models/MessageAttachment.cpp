#include "VornAPIKit/Models/MessageAttachment.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/TextRules.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace VornAPIKit {

namespace {

// Each user-perceived character of the id is a letter or a number (judged by its base
// character, so a letter with combining accents counts), "-" or "_".
bool isPlainImageId(const QString &id)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, id);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
        const char32_t base = id.mid(start, end - start).toUcs4().value(0);
        if (base == U'-' || base == U'_')
            continue;
        if (!QChar::isLetterOrNumber(base))
            return false;
    }
    return true;
}

} // namespace

MessageAttachment MessageAttachment::image(const QString &id)
{
    MessageAttachment attachment;
    attachment.kind = Kind::image;
    attachment.id = id;
    attachment.path = imagePath(id);
    return attachment;
}

MessageAttachment MessageAttachment::doc(const QString &slug, const QUrl &url)
{
    MessageAttachment attachment;
    attachment.kind = Kind::doc;
    attachment.slug = slug;
    attachment.url = url;
    return attachment;
}

MessageAttachment MessageAttachment::link(const QUrl &url)
{
    MessageAttachment attachment;
    attachment.kind = Kind::link;
    attachment.url = url;
    return attachment;
}

QString MessageAttachment::imagePath(const QString &imageId) { return QStringLiteral("/images/") + imageId + QStringLiteral("/file"); }

std::optional<QString> MessageAttachment::imageId(const QString &path)
{
    const QString trimmed = trimmedHorizontal(path);
    const qsizetype at = trimmed.indexOf(QStringLiteral("/images/"));
    if (at < 0)
        return std::nullopt;
    const QStringList parts = trimmed.mid(at).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts[0] != u"images" || parts[2] != u"file")
        return std::nullopt;
    return isPlainImageId(parts[1]) ? std::optional<QString>(parts[1]) : std::nullopt;
}

std::optional<QString> MessageAttachment::docSlug(const QUrl &url)
{
    const QStringList parts = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts[0] != u"docs" || parts[1] != u"m")
        return std::nullopt;
    return parts[2];
}

QUrl MessageAttachment::docURL(const QString &slug, const QUrl &webOrigin)
{
    QUrl url = webOrigin;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("docs/m/") + slug);
    return url;
}

std::optional<MessageAttachment> MessageAttachment::parse(const QString &line)
{
    const QString trimmed = trimmedHorizontal(line);
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return std::nullopt;
    if (trimmed.startsWith(u'/') || trimmed.startsWith(QStringLiteral("http"))) {
        if (const auto id = imageId(trimmed))
            return image(*id);
    }
    // Only these two prefixes, in this case, are read as addresses at all.
    if (!trimmed.startsWith(QStringLiteral("http://")) && !trimmed.startsWith(QStringLiteral("https://")))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (const auto slug = docSlug(url))
        return doc(*slug, url);
    return link(url);
}

MessageAttachment::Split MessageAttachment::split(const QString &content)
{
    Split result;
    QStringList text;
    for (const QString &line : content.split(u'\n')) {
        if (auto attachment = parse(line))
            result.attachments.append(std::move(*attachment));
        else
            text.append(line);
    }
    // QString::trimmed drops exactly the spaces and line breaks of both ends.
    result.text = text.join(u'\n').trimmed();
    return result;
}

QString MessageAttachment::contentLine() const
{
    return kind == Kind::image ? path : url.toString(QUrl::FullyEncoded);
}

size_t qHash(const MessageAttachment &attachment, size_t seed)
{
    return hashCombine(seed, fieldsHash(attachment.kind, attachment.id, attachment.path, attachment.slug,
                                        attachment.url.toString(QUrl::FullyEncoded)));
}

} // namespace VornAPIKit
