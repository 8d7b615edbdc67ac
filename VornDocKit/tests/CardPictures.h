#pragma once
// Pictures of the manifest and infrastructure cards: every example and named state of a gallery entry,
// in both appearances and under two themes (the default pack, and a rose accent with square-ish corners
// and a heavier border, so a card that ignores the theme shows it):
// test-output/vorndockit-<block>/<theme>-<example or state>-light.png and -dark.png.
#include "GalleryPictures.h"
#include "VornDocKit/VornTheme.h"

#include <QImage>

inline VornDocKit::VornTheme roseTheme()
{
    VornDocKit::VornTheme theme = VornDocKit::VornTheme::vornSimple();
    theme.accent = QColor(0xe1, 0x1d, 0x48);
    theme.radiusCard = 4;
    theme.borderW = 2;
    return theme;
}

inline void grabCardPictures(const VornDocKit::VornBlockEntry& entry, double width)
{
    VornDocKit::VornDocFonts::registerBundledFonts();
    const std::string folder = "vorndockit-" + entry.block.toStdString();
    const std::pair<std::string, VornDocKit::VornTheme> themes[] = {{"simple", VornDocKit::VornTheme::vornSimple()},
                                                                     {"rose", roseTheme()}};
    for (const auto& [themeName, theme] : themes) {
        const auto themed = [theme](const VornDocKit::VornBlockViewBuilder& build) {
            return [build, theme](QWidget* parent) {
                QWidget* view = build(parent);
                VornDocKit::setVornTheme(view, theme);
                return view;
            };
        };
        for (const auto& example : entry.examples)
            grabFramedView(themed(example.view), example.width.value_or(width), folder,
                           themeName + "-example-" + pictureName(example.title), VornDocKit::VornDocReadingStyle::standard);
        for (const auto& state : entry.states)
            grabFramedView(themed(state.view), width, folder, themeName + "-" + pictureName(state.name),
                           VornDocKit::VornDocReadingStyle::standard);
    }
}

// The colour a widget drew at `point` (its own coordinates), grabbed alone.
inline QColor drawnColor(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}
