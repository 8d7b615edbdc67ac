/*
 * Picks the API address the app talks to and builds request URLs from it. Override texts from the
 * process environment, the settings and the bundle info are tried in that order; each must pass
 * the same URL, host, scheme and loopback checks, and the production pair is the fallback when
 * none does. Request URLs are put together as text from the chosen base, a path and encoded query
 * pairs, then parsed strictly as a whole.
 */
#include "VornAPIKit/Config/VornEnvironment.h"

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QSettings>

namespace VornAPIKit {

namespace {

// Foundation-like parsing: an empty text, or one with characters a URL may not hold (spaces among
// them), is no URL at all.
std::optional<QUrl> parseURL(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// The host check catches text that parses but names no server: "localhost:8080" reads as scheme
// "localhost" with path "8080", so its host is empty and it is refused.
std::optional<QUrl> acceptableBase(const QString &text)
{
    auto url = parseURL(text);
    if (!url || url->host().isEmpty())
        return std::nullopt;
    // Every request goes over HTTP: a WebSocket or any other scheme would fail each one.
    const QString scheme = url->scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return std::nullopt;
    if (!VornEnvironment::isSecureOrigin(*url))
        return std::nullopt;
    return url;
}

// Letters, marks and numbers of every script count, not just ASCII, so "é" stays as it is while
// "&", "+" and a space do not.
bool isUnreserved(QChar c)
{
    if (c == u'-' || c == u'.' || c == u'_' || c == u'~')
        return true;
    switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

const VornEnvironment &VornEnvironment::production()
{
    // Built once, on the first call, and alive until the program exits, so callers may hold the
    // reference.
    static const VornEnvironment value{QUrl(QStringLiteral("https://api.vorn.space")),
                                       QUrl(QStringLiteral("https://vorn.space"))};
    return value;
}

bool VornEnvironment::isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

std::optional<QUrl> VornEnvironment::secureBase(const QString &text)
{
    return acceptableBase(text);
}

bool VornEnvironment::isSecureOrigin(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https") || scheme == QStringLiteral("wss"))
        return true;
    return (scheme == QStringLiteral("http") || scheme == QStringLiteral("ws")) && isLoopbackHost(url.host());
}

VornEnvironment VornEnvironment::resolve(const std::map<QString, QString> &environment, const QSettings *defaults,
                                         const QVariantMap &bundleInfo)
{
    std::vector<QString> candidates;
    if (auto it = environment.find(overrideEnvironmentKey); it != environment.end())
        candidates.push_back(it->second);
    if (defaults) {
        const QVariant stored = defaults->value(overrideDefaultsKey);
        // A stored value of another type is passed over, not converted to text.
        if (stored.typeId() == QMetaType::QString)
            candidates.push_back(stored.toString());
    }
    if (auto it = bundleInfo.find(overrideDefaultsKey); it != bundleInfo.end() && it->typeId() == QMetaType::QString)
        candidates.push_back(it->toString());

    // A refused candidate doesn't end the search: an empty environment variable still lets the
    // stored setting win. An override replaces the API base alone; the web origin stays
    // production's.
    for (const QString &candidate : candidates) {
        if (auto url = acceptableBase(candidate))
            return VornEnvironment{*url, production().webOrigin};
    }
    return production();
}

VornEnvironment VornEnvironment::resolveForProcess(const QSettings *defaults, const QVariantMap &bundleInfo)
{
    std::map<QString, QString> environment;
    const auto process = QProcessEnvironment::systemEnvironment();
    if (process.contains(overrideEnvironmentKey))
        environment[overrideEnvironmentKey] = process.value(overrideEnvironmentKey);
    return resolve(environment, defaults, bundleInfo);
}

// The path goes in unencoded and may carry its own query: "v1/a?x=1" with the pair (q, "b c") ends
// in "/v1/a?x=1&q=b%20c".
QUrl VornEnvironment::url(const QString &path, const QueryPairs &query) const
{
    QString text = QString::fromUtf8(apiBaseURL.toEncoded());
    if (text.endsWith(u'/'))
        text.chop(1);
    if (path.startsWith(u'/'))
        text += path;
    else
        text += u'/' + path;
    if (!query.empty()) {
        text += path.contains(u'?') ? u'&' : u'?';
        QStringList pairs;
        for (const auto &[name, value] : query)
            pairs << encode(name) + u'=' + encode(value);
        text += pairs.join(u'&');
    }
    // Text that fails strict parsing, such as a path with a space, yields the bare base URL, with
    // no error to the caller.
    auto parsed = parseURL(text);
    return parsed ? *parsed : apiBaseURL;
}

QString VornEnvironment::encode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Characters beyond U+FFFF take two UTF-16 units and must be classified and encoded
        // together; half a pair has no UTF-8 form of its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            const QString pair = text.mid(i, 2);
            const auto category = QChar::category(code);
            // The same categories as in isUnreserved, which sees one unit at a time; a change to
            // one list belongs in the other.
            const bool keep = category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase ||
                              category == QChar::Letter_Other || category == QChar::Letter_Modifier ||
                              category == QChar::Letter_Titlecase || category == QChar::Mark_NonSpacing ||
                              category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing ||
                              category == QChar::Number_DecimalDigit || category == QChar::Number_Letter ||
                              category == QChar::Number_Other;
            if (keep) {
                out += pair;
            } else {
                for (unsigned char byte : pair.toUtf8())
                    out += u'%', out += QChar(hex[byte >> 4]), out += QChar(hex[byte & 15]);
            }
            // Steps over the low surrogate, already written with its pair.
            ++i;
            continue;
        }
        if (isUnreserved(c) && !c.isSurrogate()) {
            out += c;
            continue;
        }
        // The bytes are read as unsigned so that the shift gives an index from 0 to 15 even above
        // 0x7F; "&" (0x26) becomes "%26".
        for (unsigned char byte : QString(c).toUtf8())
            out += u'%', out += QChar(hex[byte >> 4]), out += QChar(hex[byte & 15]);
    }
    return out;
}

} // namespace VornAPIKit
