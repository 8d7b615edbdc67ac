#pragma once
// The names an app-spec document may bind to: the data sources a view shows ("source="), the actions a
// control fires ("action=", "on-select=") and the roles of tab items. Resolves a written name to its
// canonical form, suggests the nearest known names for one it does not know, writes the one-line
// diagnostic of an unresolved binding and finds the line it stands on. Pure functions over fixed tables.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace VornDocKit {

struct SpecSourceName {
    QString canonical;
    QStringList aliases;
    bool parameterized = false;
    friend bool operator==(const SpecSourceName&, const SpecSourceName&) = default;
};
size_t qHash(const SpecSourceName& name, size_t seed = 0);

struct SpecActionName {
    QString canonical;
    // One of the older snake_case actions, the only ones that may carry ":argument".
    bool legacySnakeCase = false;
    friend bool operator==(const SpecActionName&, const SpecActionName&) = default;
};
size_t qHash(const SpecActionName& name, size_t seed = 0);

enum class SpecTabRole { search };
QString rawValue(SpecTabRole role);
// Exact: "search" only.
std::optional<SpecTabRole> specTabRole(const QString& raw);

namespace VornSpecNames {

struct Resolution {
    enum class Kind { canonical, alias, unresolved };
    Kind kind = Kind::unresolved;
    QString canonical;
    QString alias;

    static Resolution ofCanonical(QString name) { return {Kind::canonical, std::move(name), {}}; }
    static Resolution ofAlias(QString canonical, QString alias) { return {Kind::alias, std::move(canonical), std::move(alias)}; }
    static Resolution unresolved() { return {}; }
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

const std::vector<SpecSourceName>& sources();
const std::vector<SpecActionName>& actions();

Resolution resolveSource(const QString& name);
Resolution resolveAction(const QString& name);
// "spec-binding: <file>:<line>: unresolved <kind> '<name>' (known: a, b, c)".
QString failureMessage(const QString& file, int line, const QString& kind, const QString& name);
// At most `limit` candidates, best first: longest common prefix, then smallest edit distance, then text.
QStringList nearestMatches(const QString& name, const QStringList& candidates, int limit);
// The 1-based line that binds `name` ("source=", "on-select=", "action="); 0 when none does.
int lineOfName(const QString& name, const QString& rawSource);
// The 1-based line of the tab item `id`; 0 when none.
int lineOfTabItem(const QString& id, const QString& rawSource);
// The identifier of a tab item written as `- id "Label"`; none for any other line.
std::optional<QString> tabItemID(const QString& line);
// Lenient: trimmed and lower-cased.
std::optional<SpecTabRole> tabRole(const std::optional<QString>& token);

// Both measures count user-perceived characters.
int commonPrefixLength(const QString& a, const QString& b);
int levenshtein(const QString& a, const QString& b);

} // namespace VornSpecNames

} // namespace VornDocKit
