#pragma once
// Every display decision of an action form: the verb read back from whatever the author wrote (POST when
// it names none, because an action changes something), its pill and colour, the target or the root, the
// button's words, the prompt recorded under the head, and what assistive technologies read for the head.
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornActionStyle {
    VornDocHttpVerb verb = VornDocHttpVerb::post;
    QString pill;
    VornDocColorWord colorWord = VornDocColorWord::blue;
    QString target;
    QString submitLabel;
    std::optional<QString> confirm;
    bool showsConfirm = false;
    int fieldCount = 0;
    bool isEmpty = true;
    bool isEditable = false;
    QString accessibilityLabel;

    static QString rootTarget() { return QStringLiteral("/"); }
    static QString defaultSubmitLabel() { return QStringLiteral("Submit"); }
    static QString confirmSymbol() { return QStringLiteral("exclamationmark.triangle"); }

    static VornActionStyle resolve(const std::optional<QString>& method, const QString& target, const QString& label,
                                   const std::optional<QString>& confirm, int fieldCount, bool isEditable);

    friend bool operator==(const VornActionStyle&, const VornActionStyle&) = default;
};

namespace VornActionMetrics {
inline constexpr double headPaddingHorizontal = 16;
inline constexpr double headPaddingVertical = 12;
inline constexpr double headSpacing = 8;
inline constexpr double confirmSpacing = 6;
inline constexpr double confirmPaddingBottom = 10;
} // namespace VornActionMetrics

} // namespace VornDocKit
