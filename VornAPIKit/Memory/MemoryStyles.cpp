/*
 * Finds the header of a site source, reads or rewrites the look named in it, and serves the list
 * of looks. The reading and writing rules both start from the same header search and work on its
 * lines, so text outside the header neither counts nor changes. The service works apart from them:
 * it passes the credential gate and then copies the looks out of the shared state.
 */
#include "VornAPIKit/Memory/MemoryStyles.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

namespace {

const QString siteMark = QStringLiteral("::site");

// The header's lines trimmed of spaces and tabs, empty ones dropped.
QStringList headerLines(const QString &source)
{
    QStringList lines;
    if (const auto header = MemorySiteHeader::in(source))
        for (const QString &line : header->text(source).split(u'\n'))
            if (const QString trimmed = trimmedHorizontal(line); !trimmed.isEmpty())
                lines << trimmed;
    return lines;
}

} // namespace

std::optional<MemorySiteHeader> MemorySiteHeader::in(const QString &source)
{
    const qsizetype mark = source.indexOf(siteMark);
    if (mark < 0)
        return std::nullopt;
    // In "::site\nstyle: x\n::" the header runs from 6 to 15. Its text starts with the line feed
    // after the mark and stops before the one that precedes the next block.
    const qsizetype start = mark + siteMark.size();
    for (qsizetype feed = source.indexOf(u'\n', start); feed >= 0; feed = source.indexOf(u'\n', feed + 1))
        if (QStringView(source).mid(feed + 1).startsWith(u"::"))
            return MemorySiteHeader{start, feed};
    return std::nullopt;
}

namespace MemorySiteStyle {

std::optional<QString> key(const QString &source)
{
    std::optional<QString> fallback;
    bool fallbackSeen = false;
    for (const QString &line : headerLines(source)) {
        if (line.startsWith(u"style:")) {
            const QString value = trimmedHorizontal(line.mid(6));
            // An empty "style:" ends the search as well, so a "style_pack:" line seen earlier is
            // not used.
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
        // The first such line takes the place even when it is empty, so a later one can't fill in.
        // The loop goes on, as a "style:" line further down still wins.
        if (line.startsWith(u"style_pack:") && !fallbackSeen) {
            fallbackSeen = true;
            if (const QString value = trimmedHorizontal(line.mid(11)); !value.isEmpty())
                fallback = value;
        }
    }
    return fallback;
}

bool locked(const QString &source) { return headerLines(source).contains(QStringLiteral("style-locked: true")); }

std::optional<QString> with(const QString &source, const QString &key)
{
    const auto header = MemorySiteHeader::in(source);
    if (!header)
        return std::nullopt;
    QStringList lines = header->text(source).split(u'\n');
    // The key is written as given, so it must hold no line feed, which would split the header
    // line.
    const QString line = QStringLiteral("style: ") + key;
    qsizetype styleAt = -1;
    qsizetype accentAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = trimmedHorizontal(lines[i]);
        // Only the first match is kept, the same line that key() reads; later "style:" lines stay
        // but have no effect there.
        if (styleAt < 0 && trimmed.startsWith(u"style:"))
            styleAt = i;
        if (accentAt < 0 && trimmed.startsWith(u"accent:"))
            accentAt = i;
    }
    if (styleAt >= 0)
        lines[styleAt] = line;
    else if (accentAt >= 0)
        lines.insert(accentAt + 1, line);
    else
        lines.append(line);
    // The closing line feed lies outside the header text, so a line appended last still stands on
    // its own before the next block.
    return header->rebuilt(source, lines.join(u'\n'));
}

} // namespace MemorySiteStyle

QCoro::Task<StyleRegistry> MemoryStylesService::list()
{
    // The gate comes first, so a refusal leaves the state untouched.
    MemoryGate{credentials}.require();
    StyleRegistry registry;
    // The lambda returns by value, so the caller gets its own list rather than a reference into
    // the state.
    registry.styles = state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.styles; });
    co_return registry;
}

} // namespace VornAPIKit
