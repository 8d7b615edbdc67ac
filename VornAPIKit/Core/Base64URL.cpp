#include "VornAPIKit/Core/Base64URL.h"

namespace VornAPIKit::Base64URL {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> decode(const QString &text)
{
    QByteArray standard;
    standard.reserve(text.size() + 3);
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'-')
            standard.append('+');
        else if (unit == u'_')
            standard.append('/');
        else if (unit < 0x80)
            standard.append(char(unit));
        else
            return std::nullopt;
    }
    const qsizetype remainder = standard.size() % 4;
    if (remainder == 1)
        return std::nullopt;
    if (remainder > 0)
        standard.append(4 - remainder, '=');

    // Strict: the alphabet only, with padding at most two characters and only at the end.
    qsizetype padding = 0;
    for (qsizetype index = 0; index < standard.size(); ++index) {
        const char c = standard[index];
        if (c == '=') {
            ++padding;
            continue;
        }
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!inAlphabet || padding > 0)
            return std::nullopt;
    }
    if (padding > 2)
        return std::nullopt;
    return QByteArray::fromBase64(standard);
}

} // namespace VornAPIKit::Base64URL
