#include "VornAPIKit/Models/MessageAttachment.h"

#include <QStringList>

#include <algorithm>

namespace VornAPIKit::MessageAttachment {

QString imagePath(const QString &imageId) { return QStringLiteral("/images/") + imageId + QStringLiteral("/file"); }

std::optional<QString> imageId(const QString &path)
{
    const QString trimmed = path.trimmed();
    const qsizetype at = trimmed.indexOf(QStringLiteral("/images/"));
    if (at < 0)
        return std::nullopt;
    const QStringList parts = trimmed.mid(at + 1).split(u'/');
    if (parts.size() != 3 || parts[0] != u"images" || parts[2] != u"file" || parts[1].isEmpty())
        return std::nullopt;
    const bool plain = std::all_of(parts[1].begin(), parts[1].end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
    return plain ? std::optional<QString>(parts[1]) : std::nullopt;
}

} // namespace VornAPIKit::MessageAttachment
