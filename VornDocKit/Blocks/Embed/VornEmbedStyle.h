#pragma once
// What the embed card decides before it draws: which kind of content it stands for, the mark and the
// headline it shows, and whether the source line and the Open button are there. Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornEmbedMetrics {
inline constexpr qreal padding = 12;
inline constexpr qreal cornerRadius = 10;
inline constexpr qreal rowSpacing = 10;
inline constexpr qreal titleSpacing = 2;
} // namespace VornEmbedMetrics

// The four words the parser emits for `type=`, in this order.
enum class VornEmbedKind : quint8 { map, video, audio, generic };

namespace VornEmbedKinds {
inline constexpr VornEmbedKind all[] = {VornEmbedKind::map, VornEmbedKind::video, VornEmbedKind::audio, VornEmbedKind::generic};
// The word trimmed of spaces and tabs and lower-cased; anything that is not one of the four, the empty
// word and an absent one included, is generic.
VornEmbedKind named(const std::optional<QString>& word);
// The exact raw value, or none.
std::optional<VornEmbedKind> fromRaw(QStringView raw);
QString rawValue(VornEmbedKind kind);
QString symbol(VornEmbedKind kind);
QString label(VornEmbedKind kind);
} // namespace VornEmbedKinds

struct VornEmbedStyle {
    VornEmbedKind kind = VornEmbedKind::generic;
    QString symbol;
    QString headline;
    bool titled = false;
    bool showsSource = false;
    bool isOpenable = false;

    static VornEmbedStyle resolve(const std::optional<QString>& type, const std::optional<QString>& title, const QString& src);

    friend bool operator==(const VornEmbedStyle&, const VornEmbedStyle&) = default;
};

} // namespace VornDocKit
