/*
 * Reads the studio's own source text for the symbol names it uses and checks that an icon exists
 * for each name found, together with those in the source catalogue. This catches a mistyped or
 * unbundled name that would otherwise show up as an empty space on screen. The other tests check
 * the colour of drawn symbols, the harmless drawing of an unknown name, and that the bundled fonts
 * are the ones really used.
 */
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "RuruvavOzed/Sources/SourceCatalog.h"
#include "../support/StudioTestApp.h"

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// Every "sf:" icon name and every symbol the studio's code draws by a literal name.
QSet<QString> symbolNamesInSources() {
    QSet<QString> names;
    // The group leaves out the "sf:" prefix, so names from both patterns land in the set in the
    // same form.
    const QRegularExpression iconName(QStringLiteral("\"sf:([a-z0-9.]+)\""));
    // Finds a call whose name ends in symbol or Symbol plus any word characters and whose first
    // argument is the literal: drawSymbol(QStringLiteral("mic") gives "mic". A name passed in a
    // later argument is not found.
    const QRegularExpression drawn(QStringLiteral("(?:symbol|Symbol)\\w*\\(\\s*QStringLiteral\\(\"([a-z0-9.]+)\"\\)"));
    for (const char* folder : {"OxbaneStudio", "RuruvavOzed"}) {
        QDirIterator it(QStringLiteral(OXB_SOURCE_DIR "/") + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Names that appear in tests are not names the studio draws, so they are kept out of
            // the set.
            if (path.contains(QLatin1String("/tests/"))) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto* re : {&iconName, &drawn})
                for (auto m = re->globalMatch(text); m.hasNext();) names << m.next().captured(1);
        }
    }
    return names;
}

TEST(Symbols, EveryNameUsedInTheCodeAndTheSourceCatalogueHasAnIcon) {
    studioTestApp();
    QSet<QString> names = symbolNamesInSources();
    for (const auto& preset : RuruvavOzed::SourceCatalog::all())
        if (preset.icon.rfind("sf:", 0) == 0) names << QString::fromStdString(preset.icon.substr(3));
    // An empty set would let the loop below pass without checking anything, so one well-used name
    // must be there first.
    ASSERT_TRUE(names.contains(QStringLiteral("waveform")));
    for (const QString& name : names) EXPECT_TRUE(Symbols::has(name)) << name.toStdString();
    EXPECT_FALSE(Symbols::has(QStringLiteral("no.such.symbol")));
}

TEST(Symbols, DrawInTheAskedColour) {
    studioTestApp();
    const QPixmap filled = Symbols::pixmap(QStringLiteral("circle.fill"), 20, QColor(255, 0, 0));
    EXPECT_EQ(filled.toImage().pixelColor(10, 10), QColor(255, 0, 0));
    QImage none(10, 10, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    QPainter painter(&none);
    Symbols::draw(painter, QRectF(0, 0, 10, 10), QStringLiteral("no.such.symbol"), Qt::red);
    painter.end();
    EXPECT_EQ(none.pixelColor(5, 5).alpha(), 0);
}

TEST(Fonts, BundledFacesAreRegistered) {
    studioTestApp();
    ASSERT_TRUE(Fonts::registerBundled());
    // QFontInfo reports the font that was really matched, not the one asked for, so a face that
    // failed to load would show here as its substitute.
    EXPECT_EQ(QFontInfo(Fonts::system(12, QFont::Medium)).family(), QStringLiteral("Inter"));
    EXPECT_EQ(QFontInfo(Fonts::mono(12)).family(), QStringLiteral("JetBrains Mono"));
    EXPECT_TRUE(QFontInfo(Fonts::mono(12)).fixedPitch());
}

}  // namespace
