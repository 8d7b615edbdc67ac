/*
 * Checks the source and action names of a spec against two constant tables by exact,
 * case-sensitive comparison. The failure message takes its suggestions from the same tables, so a
 * row added there is both accepted and suggested. Suggestions are ranked by two measures that
 * compare lists of graphemes, not UTF-16 units. The line finders scan the raw text without
 * consulting the tables, so a name must be passed to them as the text spells it.
 */
#include "VornDocKit/Renderer/VornSpecNames.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace VornDocKit {

size_t qHash(const SpecSourceName& name, size_t seed)
{
    // Mixes in the fields that the defaulted operator== compares, so equal values hash alike;
    // alias order counts in both.
    seed = qHashMulti(seed, name.canonical, name.aliases.size());
    for (const QString& alias : name.aliases) seed = qHashMulti(seed, alias);
    return qHashMulti(seed, name.parameterized);
}

size_t qHash(const SpecActionName& name, size_t seed)
{
    return qHashMulti(seed, name.canonical, name.legacySnakeCase);
}

QString rawValue(SpecTabRole)
{
    // The argument is ignored because search is the only role; a second one would need its own
    // text here and a branch in specTabRole and tabRole.
    return QStringLiteral("search");
}

std::optional<SpecTabRole> specTabRole(const QString& raw)
{
    if (raw == QStringLiteral("search")) return SpecTabRole::search;
    return std::nullopt;
}

namespace VornSpecNames {

namespace {

QStringList graphemes(const QString& text)
{
    // An "e" followed by a combining accent becomes one entry, though QString::size() counts two.
    // Nothing is normalised, so that entry differs from the single precomposed letter.
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start) characters << text.mid(start, end - start);
        start = end;
    }
    return characters;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

const std::vector<SpecSourceName>& sources()
{
    static const std::vector<SpecSourceName> table = {
        {QStringLiteral("docs"), {QStringLiteral("docsViewModel")}, false},
        {QStringLiteral("tasks"), {QStringLiteral("tasksViewModel")}, false},
        {QStringLiteral("apps"), {QStringLiteral("appsViewModel")}, false},
        {QStringLiteral("conversations"), {QStringLiteral("messagesViewModel")}, false},
        {QStringLiteral("files"), {QStringLiteral("filesViewModel")}, false},
        {QStringLiteral("devices"), {QStringLiteral("devicesViewModel")}, false},
        {QStringLiteral("vorny"), {}, false},
        {QStringLiteral("drawerDestinations"), {}, false},
        {QStringLiteral("presentations"), {}, false},
        {QStringLiteral("explore"), {}, false},
    };
    return table;
}

const std::vector<SpecActionName>& actions()
{
    // The flag, not the spelling, decides in resolveAction whether a name may carry an argument.
    static const std::vector<SpecActionName> table = {
        {QStringLiteral("open_doc"), true},        {QStringLiteral("open_task"), true},
        {QStringLiteral("open_app"), true},        {QStringLiteral("open_conversation"), true},
        {QStringLiteral("open_file"), true},       {QStringLiteral("open_device"), true},
        {QStringLiteral("switch_root"), true},     {QStringLiteral("switchWorkspace"), false},
        {QStringLiteral("newDoc"), false},         {QStringLiteral("newTask"), false},
        {QStringLiteral("newApp"), false},         {QStringLiteral("askVorny"), false},
        {QStringLiteral("open_presentation"), true}, {QStringLiteral("newPresentation"), false},
        {QStringLiteral("openCreate"), false},
    };
    return table;
}

Resolution resolveSource(const QString& name)
{
    // Canonical names are all tried before any alias, so they win over an alias in an earlier row.
    // "docsViewModel" passes this loop unmatched and the next one resolves it to "docs".
    for (const SpecSourceName& source : sources())
        if (source.canonical == name) return Resolution::ofCanonical(name);
    for (const SpecSourceName& source : sources())
        for (const QString& alias : source.aliases)
            if (alias == name) return Resolution::ofAlias(source.canonical, name);
    return Resolution::unresolved();
}

Resolution resolveAction(const QString& name)
{
    // For "invoke:open_doc:42" the prefix goes, the colon is found at 8 and the head "open_doc"
    // resolves; the argument is dropped unread. "newDoc:42" stays unresolved because its row is
    // not legacy, while plain "newDoc" resolves.
    QString rest = name;
    if (rest.startsWith(QStringLiteral("invoke:"))) rest.remove(0, 7);
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) {
        for (const SpecActionName& action : actions())
            if (action.canonical == rest) return Resolution::ofCanonical(rest);
        return Resolution::unresolved();
    }
    const QString head = rest.left(colon);
    for (const SpecActionName& action : actions())
        if (action.legacySnakeCase && action.canonical == head) return Resolution::ofCanonical(head);
    return Resolution::unresolved();
}

QString failureMessage(const QString& file, int line, const QString& kind, const QString& name)
{
    QStringList candidates;
    // Any kind other than "action" is answered with source names.
    if (kind == QStringLiteral("action"))
        for (const SpecActionName& action : actions()) candidates << action.canonical;
    else
        for (const SpecSourceName& source : sources()) candidates << source.canonical;
    return QStringLiteral("spec-binding: ") + file + u':' + QString::number(line) + QStringLiteral(": unresolved ") +
           kind + QStringLiteral(" '") + name + QStringLiteral("' (known: ") +
           nearestMatches(name, candidates, 3).join(QStringLiteral(", ")) + u')';
}

QStringList nearestMatches(const QString& name, const QStringList& candidates, int limit)
{
    struct Scored {
        QString candidate;
        int prefix;
        int distance;
    };
    std::vector<Scored> scored;
    scored.reserve(static_cast<std::size_t>(candidates.size()));
    for (const QString& candidate : candidates)
        scored.push_back({candidate, commonPrefixLength(name, candidate), levenshtein(name, candidate)});
    // Prefix outranks distance: for "tocs", "tasks" (prefix 1, distance 3) comes before "docs"
    // (prefix 0, distance 1). The last comparison, by text, keeps the result independent of table
    // order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) {
        if (x.prefix != y.prefix) return x.prefix > y.prefix;
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.candidate < y.candidate;
    });
    QStringList best;
    // A negative limit counts as 0 and gives an empty list; one above the number of candidates
    // gives them all.
    for (std::size_t i = 0; i < scored.size() && static_cast<int>(i) < std::max(limit, 0); ++i)
        best << scored[i].candidate;
    return best;
}

int commonPrefixLength(const QString& a, const QString& b)
{
    const QStringList x = graphemes(a);
    const QStringList y = graphemes(b);
    int length = 0;
    while (length < x.size() && length < y.size() && x[length] == y[length]) ++length;
    return length;
}

int levenshtein(const QString& a, const QString& b)
{
    const QStringList x = graphemes(a);
    const QStringList y = graphemes(b);
    if (x.isEmpty()) return static_cast<int>(y.size());
    if (y.isEmpty()) return static_cast<int>(x.size());
    // Two rows stand in for the full table. While row i is filled, previous[j] is the distance
    // from the first i - 1 characters of x to the first j of y; the starting row costs j
    // insertions.
    std::vector<int> previous(static_cast<std::size_t>(y.size()) + 1);
    std::vector<int> current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j) previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            // For "tocs" and "docs" the first cell takes 0 + 1 = 1, and the three equal characters
            // after it carry that 1 down the diagonal to the result.
            const int substitution = previous[static_cast<std::size_t>(j - 1)] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[static_cast<std::size_t>(j)] =
                std::min({current[static_cast<std::size_t>(j - 1)] + 1, previous[static_cast<std::size_t>(j)] + 1,
                          substitution});
        }
        // The finished row becomes previous, which is why the result is read from there after the
        // loop.
        std::swap(previous, current);
    }
    return previous.back();
}

int lineOfName(const QString& name, const QString& rawSource)
{
    const QString needles[] = {QStringLiteral("source=") + name, QStringLiteral("on-select=") + name,
                               QStringLiteral("action=") + name};
    const QStringList lines = rawSource.split(u'\n');
    // Lines are the outer loop, so the earliest binding line wins whichever of the three keywords
    // it uses.
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        for (const QString& needle : needles) {
            qsizetype from = 0;
            while (true) {
                const qsizetype at = line.indexOf(needle, from);
                if (at < 0) break;
                const qsizetype after = at + needle.size();
                // The name must end there: a longer name ("docsViewModel" for "docs") is another name.
                if (after >= line.size() || !isWordCharacter(line[after])) return static_cast<int>(number + 1);
                // Searching on past a rejected hit finds "docs" in "source=docsViewModel
                // source=docs": the hit at 0 is followed by "V", the next one, at 21, ends the
                // line.
                from = after;
            }
        }
    }
    return 0;
}

std::optional<QString> tabItemID(const QString& line)
{
    qsizetype i = 0;
    const qsizetype size = line.size();
    while (i < size && isBlank(line[i])) ++i;
    if (i >= size || line[i] != u'-') return std::nullopt;
    ++i;
    while (i < size && isBlank(line[i])) ++i;
    // Hyphens belong to the identifier here, unlike in isWordCharacter: - my-tab "Inbox" gives
    // my-tab. A label with no identifier before it gives none.
    const qsizetype start = i;
    while (i < size && (line[i].isLetterOrNumber() || line[i] == u'_' || line[i] == u'-')) ++i;
    if (i == start) return std::nullopt;
    const QString id = line.mid(start, i - start);
    while (i < size && isBlank(line[i])) ++i;
    if (i >= size || line[i] != u'"') return std::nullopt;
    return id;
}

int lineOfTabItem(const QString& id, const QString& rawSource)
{
    const QStringList lines = rawSource.split(u'\n');
    // A line that is no tab item yields nullopt, which equals no id; of duplicate ids the first
    // line wins.
    for (qsizetype number = 0; number < lines.size(); ++number)
        if (tabItemID(lines[number]) == id) return static_cast<int>(number + 1);
    return 0;
}

std::optional<SpecTabRole> tabRole(const std::optional<QString>& token)
{
    // A missing, blank or unknown token gives the same empty result, so callers cannot tell them
    // apart. " Search " is accepted here but not by specTabRole.
    if (!token) return std::nullopt;
    const QString trimmed = token->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toLower() == QStringLiteral("search") ? std::optional(SpecTabRole::search) : std::nullopt;
}

} // namespace VornSpecNames

} // namespace VornDocKit
