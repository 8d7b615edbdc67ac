#pragma once
// The command palette's values and its pure decisions: which authored commands match the search, how
// they group under their heads, whether rows are buttons, what the placard and a screen reader say. The
// palette view and its gallery entry call it; nothing here draws or keeps state.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornCommandItem {
    // The command's position among its siblings, in decimal, as the adapter gives it.
    QString id;
    QString label;
    std::optional<QString> description;
    // The action it would run, "verb · target".
    std::optional<QString> actionDescriptor;
    std::optional<QString> icon;
    std::optional<QString> group;
    friend bool operator==(const VornCommandItem&, const VornCommandItem&) = default;
};

struct VornCommandGroup {
    // Absent for the commands that name no group.
    std::optional<QString> name;
    QList<VornCommandItem> items;
    QString id() const { return name.value_or(QString()); }
    friend bool operator==(const VornCommandGroup&, const VornCommandGroup&) = default;
};

namespace VornCommandPaletteMetrics {
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 12;
inline constexpr double chipPaddingVertical = 7;
inline constexpr double tagPaddingHorizontal = 5;
inline constexpr double tagPaddingVertical = 2;
inline constexpr double tagCornerRadius = 4;
inline constexpr double rowSpacing = 10;
inline constexpr double iconSize = 18;
inline constexpr double iconWidth = 22;
inline constexpr double textSpacing = 1;
inline constexpr double listSpacing = 10;
inline constexpr double groupSpacing = 12;
inline constexpr double groupHeadSpacing = 4;
inline constexpr double rowGap = 2;
inline constexpr double rowPaddingHorizontal = 8;
inline constexpr double rowPaddingVertical = 6;
inline constexpr double rowCornerRadius = 6;
inline constexpr double sheetMinWidth = 480;
inline constexpr double sheetMinHeight = 360;
} // namespace VornCommandPaletteMetrics

struct VornCommandPaletteStyle {
    // `inlined` is the presentation whose raw word is "inline" (a C++ keyword).
    enum class Presentation { sheet, inlined };
    static constexpr Presentation allPresentations[] = {Presentation::sheet, Presentation::inlined};
    // "sheet" or "inline"; the exact word only.
    static QString rawValue(Presentation presentation);
    static std::optional<Presentation> presentationNamed(const QString& raw);
    // Leniently: "inline", "list" and "page" (trimmed, any case) draw inline; anything else, or nothing, a sheet.
    static Presentation presentationFrom(const std::optional<QString>& word);

    Presentation presentation = Presentation::sheet;
    std::optional<QString> trigger;
    bool showsTrigger = false;
    QString chipLabel;
    qsizetype itemCount = 0;
    qsizetype matchCount = 0;
    QList<VornCommandGroup> groups;
    QStringList groupNames;
    qsizetype ungroupedCount = 0;
    bool hasItems = false;
    bool hasMatches = false;
    bool drawsList = false;
    bool rowsAreInteractive = false;
    bool isWired = false;
    QString query;
    bool isFiltered = false;
    std::optional<QString> emptyDetail;
    QString accessibilityLabel;
    friend bool operator==(const VornCommandPaletteStyle&, const VornCommandPaletteStyle&) = default;

    static inline const QString chipTitle = QStringLiteral("Commands");
    static inline const QString glyph = QStringLiteral("command");
    static inline const QString fallbackItemGlyph = QStringLiteral("circle.dashed");
    static inline const QString openLabel = QStringLiteral("Open command palette");
    static inline const QString searchPrompt = QStringLiteral("Type a command…");
    static inline const QString closeLabel = QStringLiteral("Close");
    static inline const QString noItems = QStringLiteral("No commands authored");
    static inline const QString runHint = QStringLiteral("Runs this command");

    static VornCommandPaletteStyle resolve(const QList<VornCommandItem>& items, const std::optional<QString>& trigger,
                                           const QString& query, Presentation presentation, bool isWired);
    // Trimmed of Unicode white space, then lower-cased.
    static QString normalise(const QString& text);
    // Trimmed, case kept; blank is absent.
    static std::optional<QString> named(const std::optional<QString>& text);
    // The items whose lower-cased label or description holds the normalised query, in order.
    static QList<VornCommandItem> matches(const QList<VornCommandItem>& items, const QString& query);
    // The unnamed group first (when it holds any), then each trimmed name in the order it first appears.
    static QList<VornCommandGroup> groupsOf(const QList<VornCommandItem>& items);
    static QString noMatch(const QString& query);
    static QString hint(const VornCommandItem& item);
    // "verb · target".
    static QString descriptor(const QString& verb, const QString& target);
};

} // namespace VornDocKit
