// The card that stands where a figure's or a hero image's picture will not load: its alt text whole,
// at any length, on as many lines as it wraps to at the width it is given.
#include "KitTestApp.h"
#include "VornDocKit/Blocks/Figure/VornFigure.h"
#include "VornDocKit/Blocks/HeroImage/VornHeroImage.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace VornDocKit;

TEST(MissingPictureCard, ShowsItsAltTextWholeOnTheLinesItWrapsTo)
{
    kitTestApp();
    // The card and the name of its alt line.
    const std::vector<std::pair<const char*, std::function<QWidget*(const QString&)>>> cards{
        {"figure.missing.alt", [](const QString& alt) { return new VornFigureMissingCard(alt); }},
        {"heroImage.missing.alt", [](const QString& alt) { return new VornHeroImageMissingCard(alt); }},
    };
    const QStringList alts{
        QStringLiteral("Short alt"),
        QStringLiteral("The studio at night"),
        QStringLiteral("Two amplifiers side by side under a window, a guitar leaning on the right one, cables to a pedalboard"),
    };
    for (const auto& [kind, make] : cards) {
        for (const QString& alt : alts) {
            SCOPED_TRACE(std::string(kind) + ": " + alt.toStdString());
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            QWidget* card = make(alt);
            column->addWidget(card);
            column->addStretch(1);
            window.resize(360, 400);
            window.show();
            column->activate();
            auto* line = static_cast<VornDocLineLimitedText*>(card->findChild<QWidget*>(QString::fromLatin1(kind)));
            ASSERT_NE(line, nullptr);
            const QStringList lines = line->lines(line->width());
            EXPECT_EQ(lines.join(u' '), alt);
            EXPECT_LE(line->width(), card->width());
            // Tall enough for every line it draws.
            EXPECT_GE(line->height(), int(std::floor(lines.size() * QFontMetricsF(textStyleFont(TextStyle::caption2)).lineSpacing())));
        }
    }
}
