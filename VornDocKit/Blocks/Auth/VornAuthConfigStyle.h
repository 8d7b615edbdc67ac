#pragma once
// The auth card's display decisions: the provider read as one of four words with its readable label, the
// session, the role pills (trimmed, blanks and repeats dropped, the default marked, an unlisted default
// drawn after them), the quiet arm and the one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornAuthRole {
    QString name;
    bool isDefault = false;
    bool isListed = true;
    const QString& id() const { return name; }
    friend bool operator==(const VornAuthRole&, const VornAuthRole&) = default;
};

struct VornAuthConfigStyle {
    QString provider;
    QString providerLabel;
    QString providerRaw;
    std::optional<QString> session;
    QList<VornAuthRole> roles;
    std::optional<QString> defaultRole;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Auth"); }
    static QString headSymbol() { return QStringLiteral("lock"); }
    static QString defaultProvider() { return QStringLiteral("email"); }
    static QString sessionKey() { return QStringLiteral("session"); }
    static QString rolesKey() { return QStringLiteral("roles"); }
    static QString defaultMarker() { return QStringLiteral("default"); }
    static QString emptySentence() { return QStringLiteral("No session or roles declared."); }
    // "email", "oauth", "api-key", "token" to their labels, in that order.
    static const QList<std::pair<QString, QString>>& providerLabels();
    static std::optional<QString> labelOf(const QString& word);

    // Trimmed and lower-cased, the parser's other spellings of api-key folded in; anything else is email.
    static QString providerWord(const std::optional<QString>& provider);
    static std::optional<QString> trimmed(const std::optional<QString>& text);

    static VornAuthConfigStyle resolve(const std::optional<QString>& provider, const std::optional<QString>& session,
                                       const QStringList& roles, const std::optional<QString>& defaultRole);

    friend bool operator==(const VornAuthConfigStyle&, const VornAuthConfigStyle&) = default;
};

namespace VornAuthConfigMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double keyWidth = 64;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double pillSpacing = 6;
inline constexpr double pillPaddingHorizontal = 8;
inline constexpr double pillPaddingVertical = 3;
inline constexpr double pillCornerRadius = 10;
inline constexpr double pillFillAlpha = 0.08;
inline constexpr double defaultTintAlpha = 0.16;
inline constexpr double markerSize = 9;
inline constexpr double markerSpacing = 4;
} // namespace VornAuthConfigMetrics

} // namespace VornDocKit
