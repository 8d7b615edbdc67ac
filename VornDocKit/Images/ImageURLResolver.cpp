/*
 * Turns an authored picture source into an address. A source with its own scheme is only parsed;
 * any other is joined as text under the caller's site base or, without one, resolved against the
 * configured base by the standard URL rules. The settings are function-local statics handed out by
 * reference, so what a host assigns counts from the next resolution on.
 */
#include "VornDocKit/Images/ImageURLResolver.h"

#include <cstring>

namespace VornDocKit {

namespace VornDocKitConfiguration {
std::optional<QUrl>& imageBaseURL()
{
    static std::optional<QUrl> base;
    return base;
}
std::function<std::optional<QUrl>()>& imageBaseURLProvider()
{
    static std::function<std::optional<QUrl>()> provider;
    return provider;
}
std::function<QCoro::Task<QByteArray>(QUrl)>& imageDataProvider()
{
    static std::function<QCoro::Task<QByteArray>(QUrl)> provider;
    return provider;
}
}  // namespace VornDocKitConfiguration

namespace ImageURLResolver {

namespace {
std::optional<QUrl> parsed(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || text.isEmpty()) return std::nullopt;
    return url;
}
// A path's own characters (letters, digits and -._~!$&'()*+,;=:@/) and "?", "#" and "%" as they are, so
// that queries, fragments and existing escapes survive; every other UTF-8 byte as an escape.
QByteArray sitePathEncoded(const QString& path)
{
    static constexpr char kept[] = "-._~!$&'()*+,;=:@/?#%";
    QByteArray out;
    for (const char byte : path.toUtf8()) {
        // Unsigned, because UTF-8 bytes above 0x7F may be negative as char and would not format as
        // two hex digits. "é" is the bytes C3 A9 and becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(byte);
        // strchr also finds the terminating zero of the list, so a zero byte has to be ruled out
        // first to be escaped.
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            (u != 0 && std::strchr(kept, byte))) {
            out += byte;
        } else {
            out += '%';
            out += QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        }
    }
    return out;
}

}  // namespace

std::optional<QUrl> join(const QUrl& base, const QString& path)
{
    // Slashes are trimmed on both sides so that exactly one joins them: a base ending in "/docs/"
    // and the path "./img/a b.png" give "/docs/img/a%20b.png".
    QString root = base.toString(QUrl::FullyEncoded);
    while (root.endsWith(u'/')) root.chop(1);
    QString rest = path;
    while (rest.startsWith(QLatin1StringView("./"))) rest.remove(0, 2);
    while (rest.startsWith(u'/')) rest.remove(0, 1);
    return parsed(root + u'/' + QString::fromLatin1(sitePathEncoded(rest)));
}

std::optional<QUrl> resolve(const QString& source, const std::optional<QUrl>& siteBase)
{
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (trimmed.contains(QLatin1StringView("://")) || trimmed.startsWith(QLatin1StringView("data:")))
        return parsed(trimmed);
    if (siteBase) return join(*siteBase, trimmed);

    std::optional<QUrl> base;
    if (const auto& provider = VornDocKitConfiguration::imageBaseURLProvider()) base = provider();
    if (!base) base = VornDocKitConfiguration::imageBaseURL();
    if (!base) return std::nullopt;
    const QUrl reference(trimmed, QUrl::StrictMode);
    if (!reference.isValid()) return std::nullopt;
    // Unlike join, this lets a leading "/" replace the base's whole path and drops a last segment
    // without a slash: "a.png" against "/docs" gives "/a.png", against "/docs/" it gives
    // "/docs/a.png".
    return base->resolved(reference);
}

}  // namespace ImageURLResolver

}  // namespace VornDocKit
