/*
 * Turns a map of settings into INI text in memory, touching no file. settingsText groups the keys
 * by section, then appends each entry to one growing buffer: escapeKey writes the name, spelled
 * turns the value into a string, and escapeValue escapes and quotes that string. One value that
 * spelled refuses ends the whole run without a text, so a caller never gets a file with a key left
 * out.
 */
#include "Platform/Settings/SettingsText.h"

#include <QSize>
#include <QStringList>

#include <vector>

namespace Platform::Settings {

namespace {

constexpr char hex[] = "0123456789ABCDEF";

// A key's or a section's name: letters, digits, '_', '-' and '.' as they are, a '/' as '\', anything
// else as %XX or %UXXXX.
void escapeKey(const QString& key, QByteArray& out) {
    for (const QChar qch : key) {
        const uint ch = qch.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hex[ch / 16];
            out += hex[ch % 16];
        } else {
            // Four digits, highest first: U+20AC becomes %U20AC. A character beyond U+FFFF goes as
            // two such groups, one for each surrogate.
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(ch >> shift) & 0xF];
        }
    }
}

bool isHexDigit(uint ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }

// A value's text: the characters Qt's reader takes apart escaped, quoted when it holds ';', ',' or
// '=' or starts or ends with a space.
void escapeValue(const QString& text, QByteArray& out) {
    // `out` already holds the lines before this value, so the quoting below must work from where
    // the value starts.
    const qsizetype start = out.size();
    bool quotes = false, escapeNextIfDigit = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar qch = text[at];
        const uint ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=') quotes = true;
        // The reader takes hex digits after an escape as part of it, so a digit there is escaped
        // too. The flag stays set for the next one: U+0001 followed by "7f" becomes \x1\x37\x66.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch == 0x7F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (qch.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
                // Both halves of a surrogate pair are converted together, as neither has a UTF-8
                // form alone; `at++` steps over the second.
                out += text.mid(at++, 2).toUtf8();
            } else {
                out += QString(qch).toUtf8();
            }
        }
    }
    // The size check keeps an empty value from being judged by the '=' or ", " before it.
    if (quotes || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The value as Qt's writer spells it, or none for a kind it spells through QDataStream.
std::optional<QString> spelled(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null)) return std::nullopt;
        // A leading '@' marks a typed value such as @Size(...), so a text's own is doubled:
        // "@Size(1 2)" is written "@@Size(1 2)".
        if (text.startsWith(u'@')) text.prepend(u'@');
        return text;
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        return QString::asprintf("@Size(%d %d)", size.width(), size.height());
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<QByteArray> settingsText(const std::map<QString, QVariant>& values) {
    // Section by section, the keys without one first, under [General].
    std::map<QString, std::vector<std::pair<QString, const QVariant*>>> sections;
    for (const auto& [key, value] : values) {
        const qsizetype slash = key.indexOf(u'/');
        // Only the first '/' splits off a section: "a/b/c" goes under [a] as b\c. The pointers
        // lead into `values`, which stays unchanged throughout.
        sections[slash < 0 ? QString() : key.left(slash)].emplace_back(slash < 0 ? key : key.mid(slash + 1), &value);
    }
    QByteArray text;
    for (const auto& [section, entries] : sections) {
        QByteArray name;
        escapeKey(section, name);
        if (!text.isEmpty()) text += '\n';
        // [General] stands for keys without a section, so a group really named General, in
        // whatever case, is written [%General] to stay apart.
        text += name.isEmpty()                                          ? QByteArray("[General]")
                : name.compare("general", Qt::CaseInsensitive) == 0 ? QByteArray("[%General]")
                                                                    : '[' + name + ']';
        text += '\n';
        for (const auto& [key, value] : entries) {
            escapeKey(key, text);
            text += '=';
            if (value->metaType().id() == QMetaType::QStringList) {
                const QStringList items = value->toStringList();
                // Without this mark an empty list would read back as an empty text.
                if (items.isEmpty()) text += "@Invalid()";
                for (qsizetype i = 0; i < items.size(); ++i) {
                    if (i > 0) text += ", ";
                    const std::optional<QString> item = spelled(QVariant(items[i]));
                    if (!item) return std::nullopt;
                    // Each item is quoted by itself, so a comma inside a path does not split it in
                    // two.
                    escapeValue(*item, text);
                }
            } else {
                const std::optional<QString> item = spelled(*value);
                if (!item) return std::nullopt;
                escapeValue(*item, text);
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace Platform::Settings
