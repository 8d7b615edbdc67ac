#pragma once
// Every display decision of the feed mount: the declared source (trimmed, none when blank, and then the
// placard), the mode as a word and a chip, and the spoken label, which carries the word, never the chip.
#include "VornDocKit/Primitives/VornDocMountCard.h"

#include <QString>

#include <optional>

namespace VornDocKit {

struct VornFeedStyle {
    std::optional<QString> source;
    bool isStreaming = false;
    QString modeWord;
    QString modeChip;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Feed"); }
    static QString headSymbol() { return QStringLiteral("waveform.path.ecg"); }
    static QString glyph() { return QStringLiteral("activity"); }
    static QString emptyDetail() { return QStringLiteral("source blank or external — only a relative path mounts"); }
    static QString streamingWord() { return QStringLiteral("streaming"); }
    static QString pollingWord() { return QStringLiteral("polling"); }
    static QString streamingChip() { return QStringLiteral("streaming (SSE)"); }

    static std::optional<QString> sourceOf(const std::optional<QString>& source);
    static QString modeWordOf(bool stream) { return stream ? streamingWord() : pollingWord(); }
    static QString modeChipOf(bool stream) { return stream ? streamingChip() : pollingWord(); }

    static VornFeedStyle resolve(const std::optional<QString>& source, bool stream);

    friend bool operator==(const VornFeedStyle&, const VornFeedStyle&) = default;
};

// The mount card's constants.
namespace VornFeedMetrics = VornDocMountMetrics;

} // namespace VornDocKit
