/*
 * Builds a multipart/form-data body in one buffer and, for the other direction, takes a file name
 * out of a Content-Disposition value. body() writes the fields in their given order, then the
 * single file part, then the closing delimiter. The request's Content-Type header has to name the
 * same boundary that body() was given.
 */
#include "VornAPIKit/Core/Multipart.h"

#include "VornAPIKit/Core/TextRules.h"

#include <QUuid>

namespace VornAPIKit::Multipart {

namespace {

QByteArray quotedName(const QString &name)
{
    QByteArray out;
    // Works on UTF-8 bytes, which is sound because no byte of a multi-byte character equals one of
    // these ASCII characters. A raw quote or line break would end the quoted name early: a"b goes
    // out as a%22b.
    for (char c : name.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\\')
            out += "%5C";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

QByteArray headerValue(const QString &value)
{
    QByteArray out = value.toUtf8();
    out.replace('\r', QByteArray()).replace('\n', QByteArray());
    return out;
}


} // namespace

QByteArray body(const QString &boundary, const QueryPairs &fields, const MultipartFile &file)
{
    const QByteArray delimiter = "--" + boundary.toUtf8() + "\r\n";
    QByteArray out;
    // Only an estimate: a UTF-16 unit takes at most three UTF-8 bytes, hence the factor for
    // values. Too low a guess costs a reallocation, nothing more.
    qsizetype reserve = file.data.size() + 256;
    for (const auto &[name, value] : fields)
        reserve += name.size() + value.size() * 3 + 64 + delimiter.size();
    out.reserve(reserve);
    for (const auto &[name, value] : fields) {
        out += delimiter;
        out += "Content-Disposition: form-data; name=\"" + quotedName(name) + "\"\r\n\r\n";
        out += value.toUtf8();
        out += "\r\n";
    }
    out += delimiter;
    out += "Content-Disposition: form-data; name=\"" + quotedName(file.fieldName) + "\"; filename=\"" +
           quotedName(file.filename) + "\"\r\n";
    out += "Content-Type: " + headerValue(file.contentType) + "\r\n\r\n";
    out += file.data;
    // The leading line break belongs to the delimiter, not to the file's bytes.
    out += "\r\n--" + boundary.toUtf8() + "--\r\n";
    return out;
}

QString makeBoundary()
{
    return QStringLiteral("vornapikit-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> filename(const std::optional<QString> &contentDisposition)
{
    if (!contentDisposition)
        return std::nullopt;
    for (const QString &raw : contentDisposition->split(u';')) {
        const QString parameter = trimmedHorizontal(raw);
        if (!parameter.toLower().startsWith(QStringLiteral("filename=")))
            continue;
        QString name = trimmedHorizontal(parameter.mid(9));
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name. With both
        // kinds, docs/x\a.txt becomes x\a.txt, then a.txt; a name ending in a separator becomes
        // empty and yields nullopt.
        name = name.mid(name.lastIndexOf(u'/') + 1);
        name = name.mid(name.lastIndexOf(u'\\') + 1);
        name = trimmedHorizontal(name);
        if (name.isEmpty())
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

} // namespace VornAPIKit::Multipart
