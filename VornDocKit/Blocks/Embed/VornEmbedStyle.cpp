#include "VornDocKit/Blocks/Embed/VornEmbedStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace VornEmbedKinds {

VornEmbedKind named(const std::optional<QString>& word)
{
    // Line breaks are not trimmed: a word that spans two lines is no kind.
    return fromRaw(trimSpacesAndTabs(word.value_or(QString())).toString().toLower()).value_or(VornEmbedKind::generic);
}

std::optional<VornEmbedKind> fromRaw(QStringView raw)
{
    // Compares exactly, so "Map" finds nothing here, while named() lower-cases it first and gets
    // map. A new kind must be added to the list in the header as well as to rawValue, or it is
    // never found.
    for (const VornEmbedKind kind : all)
        if (raw == rawValue(kind)) return kind;
    return std::nullopt;
}

QString rawValue(VornEmbedKind kind)
{
    // There is no default case, so a compiler can warn when a new kind is left out. Generic leaves
    // the switch for the final return.
    switch (kind) {
    case VornEmbedKind::map: return QStringLiteral("map");
    case VornEmbedKind::video: return QStringLiteral("video");
    case VornEmbedKind::audio: return QStringLiteral("audio");
    case VornEmbedKind::generic: break;
    }
    return QStringLiteral("generic");
}

QString symbol(VornEmbedKind kind)
{
    switch (kind) {
    case VornEmbedKind::map: return QStringLiteral("map.fill");
    case VornEmbedKind::video: return QStringLiteral("play.rectangle.fill");
    case VornEmbedKind::audio: return QStringLiteral("speaker.wave.2.fill");
    case VornEmbedKind::generic: break;
    }
    return QStringLiteral("rectangle.on.rectangle");
}

QString label(VornEmbedKind kind)
{
    switch (kind) {
    case VornEmbedKind::map: return QStringLiteral("Embedded Map");
    case VornEmbedKind::video: return QStringLiteral("Embedded Video");
    case VornEmbedKind::audio: return QStringLiteral("Embedded Audio");
    case VornEmbedKind::generic: break;
    }
    return QStringLiteral("Embedded Content");
}

} // namespace VornEmbedKinds

VornEmbedStyle VornEmbedStyle::resolve(const std::optional<QString>& type, const std::optional<QString>& title, const QString& src)
{
    VornEmbedStyle style;
    style.kind = VornEmbedKinds::named(type);
    style.symbol = VornEmbedKinds::symbol(style.kind);
    const QStringView trimmedTitle = trimSpacesAndTabs(title.value_or(QString()));
    style.titled = !trimmedTitle.isEmpty();
    style.headline = style.titled ? trimmedTitle.toString() : VornEmbedKinds::label(style.kind);
    // One test drives both flags, so the source line and the button come and go together. A source
    // of one tab counts as blank.
    style.showsSource = style.isOpenable = !trimSpacesAndTabs(src).isEmpty();
    return style;
}

} // namespace VornDocKit
