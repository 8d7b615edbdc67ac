#pragma once
// Every display decision of the editor mount: the declared source or "no source", the language or the
// "text" fallback (then in the quiet colour), whether a live preview is declared, and the spoken label.
// An editor with nothing declared is still a card: there is no placard arm.
#include "VornDocKit/Primitives/VornDocMountCard.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornEditorMountStyle {
    std::optional<QString> source;
    QString sourceLabel;
    bool hasSource = false;
    std::optional<QString> lang;
    QString langLabel;
    bool usesFallbackLang = true;
    bool hasPreview = false;
    QString previewWord;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Editor"); }
    static QString glyph() { return QStringLiteral("edit"); }
    static QString headSymbol() { return QStringLiteral("pencil"); }
    static QString fallbackLang() { return QStringLiteral("text"); }
    static QString noSource() { return QStringLiteral("no source"); }
    static QString withPreview() { return QStringLiteral("with preview"); }
    static QString withoutPreview() { return QStringLiteral("no preview"); }

    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> sourceOf(const std::optional<QString>& source);
    static std::optional<QString> langOf(const std::optional<QString>& lang);
    static QString previewWordOf(bool preview) { return preview ? withPreview() : withoutPreview(); }

    static VornEditorMountStyle resolve(const std::optional<QString>& source, const std::optional<QString>& lang, bool preview);

    friend bool operator==(const VornEditorMountStyle&, const VornEditorMountStyle&) = default;
};

// The mount card's constants.
namespace VornEditorMountMetrics = VornDocMountMetrics;

} // namespace VornDocKit
