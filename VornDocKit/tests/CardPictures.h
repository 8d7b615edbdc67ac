#pragma once
// Pictures of the manifest and infrastructure cards: every example and named state of a gallery entry,
// in both appearances and under two themes (the default pack, and a rose accent with square-ish corners
// and a heavier border, so a card that ignores the theme shows it):
// test-output/vorndockit-<block>/<theme>-<example or state>-light.png and -dark.png (and at a phone's and a
// desktop's width, <theme>-mobile-... and <theme>-desktop-...).
#include "GalleryPictures.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"
#include "VornDocKit/VornTheme.h"

#include <QImage>

#include <optional>

inline VornDocKit::VornTheme roseTheme()
{
    VornDocKit::VornTheme theme = VornDocKit::VornTheme::vornSimple();
    theme.accent = QColor(0xe1, 0x1d, 0x48);
    theme.radiusCard = 4;
    theme.borderW = 2;
    return theme;
}

// One picture set per theme: every example (at its own width unless `sizeClass` names one) and every
// state, named <theme>-<prefix><example or state>.
inline void grabThemedCardPictures(const VornDocKit::VornBlockEntry& entry, double width, const std::string& prefix,
                                   std::optional<VornDocKit::VornDocSizeClass> sizeClass)
{
    VornDocKit::VornDocFonts::registerBundledFonts();
    const std::string folder = "vorndockit-" + entry.block.toStdString();
    const std::pair<std::string, VornDocKit::VornTheme> themes[] = {{"simple", VornDocKit::VornTheme::vornSimple()},
                                                                     {"rose", roseTheme()}};
    for (const auto& [themeName, theme] : themes) {
        const auto themed = [theme, sizeClass](const VornDocKit::VornBlockViewBuilder& build) {
            return [build, theme, sizeClass](QWidget* parent) {
                QWidget* view = build(parent);
                VornDocKit::setVornTheme(view, theme);
                if (sizeClass) VornDocKit::setVornDocSizeClass(view, *sizeClass);
                return view;
            };
        };
        const std::string named = themeName + "-" + prefix;
        for (const auto& example : entry.examples)
            grabFramedView(themed(example.view), sizeClass ? width : example.width.value_or(width), folder,
                           named + "example-" + pictureName(example.title), VornDocKit::VornDocReadingStyle::standard);
        for (const auto& state : entry.states)
            grabFramedView(themed(state.view), width, folder, named + pictureName(state.name), VornDocKit::VornDocReadingStyle::standard);
    }
}

inline void grabCardPictures(const VornDocKit::VornBlockEntry& entry, double width)
{
    grabThemedCardPictures(entry, width, {}, std::nullopt);
}

// The same set at a phone's width under the mobile size class and at a desktop page's under the desktop
// one, so a kind whose columns or wrapping follow the page shows both: <theme>-mobile-... and
// <theme>-desktop-...
inline void grabMobileAndDesktopCardPictures(const VornDocKit::VornBlockEntry& entry)
{
    grabThemedCardPictures(entry, 366, "mobile-", VornDocKit::VornDocSizeClass::mobile);
    grabThemedCardPictures(entry, 1000, "desktop-", VornDocKit::VornDocSizeClass::desktop);
}

// The colour a widget drew at `point` (its own coordinates), grabbed alone.
inline QColor drawnColor(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}
