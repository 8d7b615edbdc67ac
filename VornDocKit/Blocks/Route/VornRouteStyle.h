#pragma once
// The route card's display decisions: the verb and its pill colour, the path (the root when none is
// written), the ledger of auth, returns and body in that order, whether a handler listing and prose
// follow, and the head's spoken label. `named` is the kit's trim-or-absent rule for optional authored
// texts; the action form reads its own optional texts through it too.
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornRouteStyle {
    struct MetaRow {
        QString label;
        QString value;
        const QString& id() const { return label; }
        friend bool operator==(const MetaRow&, const MetaRow&) = default;
    };

    VornDocHttpVerb verb = VornDocHttpVerb::get;
    QString pill;
    VornDocColorWord colorWord = VornDocColorWord::green;
    QString path;
    QList<MetaRow> metaRows;
    bool hasHandler = false;
    bool hasContent = false;
    bool isBare = true;
    QString accessibilityLabel;

    static QString rootPath() { return QStringLiteral("/"); }
    // The parser drops the fence's info string, so the listing is given the language the routes are written in.
    static QString handlerLanguage() { return QStringLiteral("rust"); }
    static QString authLabel() { return QStringLiteral("Auth"); }
    static QString returnsLabel() { return QStringLiteral("Returns"); }
    static QString bodyLabel() { return QStringLiteral("Body"); }

    // Trimmed of white space and line breaks at both ends; absent, or blank once trimmed, gives absent.
    static std::optional<QString> named(const std::optional<QString>& text);

    static VornRouteStyle resolve(const std::optional<QString>& method, const QString& path, const std::optional<QString>& auth,
                                  const std::optional<QString>& returns, const std::optional<QString>& body,
                                  const std::optional<QString>& handler, const QString& content);

    friend bool operator==(const VornRouteStyle&, const VornRouteStyle&) = default;
};

namespace VornRouteMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
// The shared method pill draws with these same four.
inline constexpr double pillPaddingHorizontal = 8;
inline constexpr double pillPaddingVertical = 3;
inline constexpr double pillCornerRadius = 5;
inline constexpr double pillTintAlpha = 0.15;
inline constexpr double metaSpacing = 4;
inline constexpr double metaLabelWidth = 64;
}  // namespace VornRouteMetrics

}  // namespace VornDocKit
