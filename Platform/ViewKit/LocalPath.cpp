#include "Platform/ViewKit/LocalPath.h"

namespace Platform::ViewKit::LocalPath {

namespace {

constexpr char16_t keptByte = 0xDC00;

bool isKept(QChar c) {
    return c.unicode() >= keptByte + 0x80 && c.unicode() <= keptByte + 0xFF;
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing
// past U+10FFFF), or 0 when the byte there starts none.
int sequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

QString fromBytes(const QByteArray& bytes) {
    QString path;
    path.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = sequenceAt(bytes, at);
        if (length == 0) {
            path += QChar(char16_t(keptByte + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        path += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return path;
}

QByteArray bytes(const QString& path) {
    QByteArray out;
    out.reserve(path.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isKept(path[i]))
            continue;
        out += QStringView(path).mid(from, i - from).toUtf8();
        if (i < path.size())
            out += char(path[i].unicode() - keptByte);
        from = i + 1;
    }
    return out;
}

QString shown(const QString& path) {
    QString text = path;
    for (QChar& c : text)
        if (isKept(c))
            c = QChar(0xFFFD);
    return text;
}

QUrl url(const QString& path) {
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes(path).toPercentEncoding("/"));
}

std::optional<QString> ofUrl(const QUrl& url) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return std::nullopt;
    // Encoded, the path still holds the bytes as they came: decoded, a byte that is not UTF-8 would be U+FFFD.
    return fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace Platform::ViewKit::LocalPath
