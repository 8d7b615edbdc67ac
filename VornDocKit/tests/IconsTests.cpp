/*
 * Checks that icon words resolve to the expected glyphs and that those glyphs leave visible pixels
 * when drawn. The names to draw come from two places: the resolver's own tables, and a text scan
 * of the kit's sources below OXB_SOURCE_DIR, so a symbol newly written into the code is covered
 * without editing a list here. The drawing checks paint each glyph into a small image and count
 * its ink. The resolver asks a process-wide symbol catalogue, which one test replaces with a
 * scripted set and puts back at its end.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QDirIterator>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

// Runs the drawing on a transparent 24 x 24 image and counts pixels by alpha alone, so the colour
// used does not matter. An alpha of 64 or less is ignored, which leaves out faint edge smoothing.
int inkedPixels(const std::function<void(QPainter&, const QRectF&)>& draw) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read, since an active painter may
        // still hold unfinished drawing.
        QPainter painter(&image);
        draw(painter, QRectF(0, 0, 24, 24));
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 64;
    return inked;
}

// Every symbol the kit's own code draws by a literal name: the names in a statement that sets a `symbol`
// or calls Symbols::draw ("const QString symbol = failed ? QStringLiteral(\"exclamationmark.triangle\") …").
QStringList symbolsTheKitCodeDraws() {
    QStringList names;
    // Accepts lowercase letters and digits in parts joined by dots, and captures the bare name.
    // "exclamationmark.triangle" matches; a literal with a hyphen, a space or a capital does not.
    const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"([a-z0-9]+(?:\\.[a-z0-9]+)*)\"\\)"));
    // The first half also matches a comparison such as symbol == ..., so a name that is merely
    // compared is collected as well.
    const QRegularExpression drawing(QStringLiteral("\\bsymbol\\s*=|Symbols::draw\\("));
    QDirIterator it(QStringLiteral(OXB_SOURCE_DIR "/VornDocKit"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Tests may name symbols that are meant not to exist, so their folders are left out.
        if (path.contains(QLatin1String("/tests/"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Cutting at semicolons keeps a statement whole when it spans several lines, so both
        // branches of a conditional are collected.
        for (const QString& statement : QString::fromUtf8(file.readAll()).split(u';')) {
            if (!statement.contains(drawing)) continue;
            for (auto m = literal.globalMatch(statement); m.hasNext();) names << m.next().captured(1);
        }
    }
    names.removeDuplicates();
    return names;
}

// Every symbol the resolver may hand out: the fallback, the symbol alias and every icon's fallback; and
// every symbol the kit's code draws itself.
QStringList symbolsTheIconsNeed() {
    QStringList names = symbolsTheKitCodeDraws();
    names << QString::fromLatin1(VornDocIconResolver::fallback);
    for (const QString& symbol : VornDocIconResolver::specSymbolAliases()) names << symbol;
    // An icon without a fallback adds nothing here; its own picture is checked separately.
    for (VornIcon icon : allVornIcons())
        if (auto symbol = VornIcons::sfFallback(icon)) names << *symbol;
    names.removeDuplicates();
    return names;
}

TEST(VornIcon, RawValuesAreSortedKebabCaseAndRoundTrip) {
    EXPECT_EQ(allVornIcons().size(), 554);
    // Starts empty, so the first name passes the strict comparison.
    QString previous;
    for (VornIcon icon : allVornIcons()) {
        const QString raw = rawValue(icon);
        // The strict order on UTF-8 bytes also rules out duplicates, because an equal neighbour
        // fails.
        EXPECT_LT(previous.toUtf8(), raw.toUtf8()) << raw.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$")).match(raw).hasMatch());
        EXPECT_EQ(vornIcon(raw), icon);
        EXPECT_EQ(VornIcons::assetName(icon), raw);
        previous = raw;
    }
    EXPECT_EQ(rawValue(VornIcon::mapPinXInside), QStringLiteral("map-pin-x-inside"));
    EXPECT_EQ(rawValue(VornIcon::dice1), QStringLiteral("dice-1"));
    EXPECT_EQ(VornIcons::aliases().size(), 48);
    // An alias must not be the raw name of an icon, or one word would have two meanings.
    for (auto it = VornIcons::aliases().begin(); it != VornIcons::aliases().end(); ++it)
        EXPECT_FALSE(vornIcon(it.key())) << it.key().toStdString();
    int withFallback = 0;
    for (VornIcon icon : allVornIcons()) withFallback += VornIcons::sfFallback(icon).has_value();
    EXPECT_EQ(withFallback, 125);  // the 124 listed and the studio's own emblem
    EXPECT_EQ(VornIcons::sfFallback(VornIcon::oxbane), QStringLiteral("water.waves"));
    // Icons may lack a system symbol; this one does, although a symbol of the same name exists in
    // the scripted catalogue further down.
    EXPECT_FALSE(VornIcons::sfFallback(VornIcon::bolt));
    EXPECT_FALSE(VornIcons::sfFallback(VornIcon::vorny));
}

TEST(VornIcon, EveryIconAndEverySymbolItNeedsDrawsInk) {
    kitTestApp();
    const QStringList drawnByCode = symbolsTheKitCodeDraws();
    // These two known names prove that the scan found the sources. With a wrong directory the list
    // would be empty and the check of the drawn symbols would quietly cover less.
    ASSERT_TRUE(drawnByCode.contains(QStringLiteral("photo")));
    ASSERT_TRUE(drawnByCode.contains(QStringLiteral("exclamationmark.triangle")));
    for (VornIcon icon : allVornIcons()) {
        EXPECT_TRUE(QFile::exists(VornIcons::imagePath(icon))) << rawValue(icon).toStdString();
        // More than 8 of the 576 pixels must be inked, which a blank or nearly blank picture
        // cannot reach.
        EXPECT_GT(inkedPixels([&](QPainter& p, const QRectF& box) {
                      drawGlyph(p, box, ResolvedGlyph::asset(icon), Qt::black);
                  }),
                  8)
            << rawValue(icon).toStdString();
    }
    for (const QString& symbol : symbolsTheIconsNeed()) {
        // Asked apart from the ink count, so a failure tells a missing symbol from one that draws
        // nothing.
        EXPECT_TRUE(Platform::ViewKit::Symbols::has(symbol)) << symbol.toStdString();
        EXPECT_GT(inkedPixels([&](QPainter& p, const QRectF& box) {
                      Platform::ViewKit::Symbols::draw(p, box, symbol, Qt::black);
                  }),
                  8)
            << symbol.toStdString();
    }
}

// A word is trimmed and lowercased, and underscores and inner spaces become hyphens, so "
// Arrow_Down " is read as "arrow-down". Inner tabs and dots are not converted, and "dice1" does
// not find "dice-1".
TEST(VornIcon, ResolveNormalisesWordsAndReadsAliases) {
    struct Case {
        std::optional<QString> word;
        std::optional<VornIcon> icon;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral(" \n\t "), std::nullopt},
        {QStringLiteral("Bell"), VornIcon::notifications},
        {QStringLiteral(" Arrow_Down "), VornIcon::arrowDown},
        {QStringLiteral("circle alert"), VornIcon::alertCircle},
        {QStringLiteral("dice 1"), VornIcon::dice1},
        {QStringLiteral("dice1"), std::nullopt},
        {QStringLiteral("arrow.down"), std::nullopt},
        {QStringLiteral("arrow\tdown"), std::nullopt},
        {QStringLiteral("vorn"), VornIcon::vornEmblem},
        {QStringLiteral("CLOSE"), VornIcon::x},
    };
    for (const auto& c : cases) EXPECT_EQ(VornIcons::resolve(c.word), c.icon) << c.word.value_or("none").toStdString();
    // The plain lookup takes raw values alone: "bell" is an alias, which resolve accepts and this
    // does not.
    EXPECT_FALSE(vornIcon(QStringLiteral("Bell")));
    EXPECT_FALSE(vornIcon(QStringLiteral("bell")));
    EXPECT_FALSE(vornIcon(QStringLiteral("Check")));
}

// Kit icons come before catalogue symbols, so "bell" and "bolt" give assets although the catalogue
// has both names. "doc" goes the other way while the catalogue holds it. Case is ignored for icon
// words and for "SORT", but a symbol name must match exactly, so "Checkmark.Circle" ends at the
// fallback.
TEST(VornDocIconResolver, WordsResolveInOrderAgainstAScriptedCatalogue) {
    const QSet<QString> catalogue = {QStringLiteral("checkmark.circle"), QStringLiteral("doc"),
                                     QStringLiteral("arrow.up.arrow.down"), QStringLiteral("bolt"),
                                     QStringLiteral("house"), QStringLiteral("bell")};
    // The function refers to the local set, so it must not stay installed beyond this test. The
    // call hands back the function it replaces, which is kept for the end.
    const auto previous = VornDocIconResolver::installSymbolCatalogue(
        [&](const QString& name) { return catalogue.contains(name); });
    using G = ResolvedGlyph;
    struct Case {
        std::optional<QString> word;
        ResolvedGlyph glyph;
        // The symbol for the same word when a symbol is required. "zap" draws an asset but names
        // "bolt", while the bolt icon has no symbol of its own and names the fallback.
        QString symbol;  // sfSymbol
    };
    const Case cases[] = {
        {std::nullopt, G::systemSymbol("circle.fill"), "circle.fill"},
        {QStringLiteral("   "), G::systemSymbol("circle.fill"), "circle.fill"},
        {QStringLiteral("bell"), G::asset(VornIcon::notifications), "bell"},
        {QStringLiteral("Task"), G::asset(VornIcon::tasks), "circle.fill"},  // "checklist" is not in this catalogue
        {QStringLiteral("SORT"), G::systemSymbol("arrow.up.arrow.down"), "arrow.up.arrow.down"},
        {QStringLiteral("checkmark.circle"), G::systemSymbol("checkmark.circle"), "checkmark.circle"},
        {QStringLiteral("doc"), G::systemSymbol("doc"), "doc"},
        {QStringLiteral("zap"), G::asset(VornIcon::zap), "bolt"},
        {QStringLiteral("bolt"), G::asset(VornIcon::bolt), "circle.fill"},
        {QStringLiteral("vorny"), G::asset(VornIcon::vorny), "circle.fill"},
        {QStringLiteral("Home"), G::asset(VornIcon::home), "house"},
        {QStringLiteral("no-such-word"), G::systemSymbol("circle.fill"), "circle.fill"},
        {QStringLiteral("Checkmark.Circle"), G::systemSymbol("circle.fill"), "circle.fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or("none").toStdString());
        EXPECT_EQ(VornDocIconResolver::resolved(c.word), c.glyph);
        EXPECT_EQ(VornDocIconResolver::sfSymbol(c.word), c.symbol);
    }
    // Without "doc" in the catalogue the word reaches the kit's own alias.
    VornDocIconResolver::installSymbolCatalogue([](const QString&) { return false; });
    EXPECT_EQ(VornDocIconResolver::resolved(QStringLiteral("doc")), G::asset(VornIcon::docs));
    // The alias alone is not enough: its target symbol is missing from the empty catalogue, so the
    // word falls through to the circle.
    EXPECT_EQ(VornDocIconResolver::resolved(QStringLiteral("sort")), G::systemSymbol("circle.fill"));
    // Later tests in this process would otherwise see a catalogue without any symbols.
    VornDocIconResolver::installSymbolCatalogue(previous);
}

TEST(VornDocGlyphView, DrawsIconsAndSymbolsCentredInItsSquare) {
    kitTestApp();
    // Parent of all the glyph views and so their owner; the list of views below holds plain
    // pointers that stay valid as long as the sheet.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    auto* grid = new QGridLayout(&sheet);
    grid->setSpacing(6);
    const QStringList words = {"bell", "sort", "zap", "vorn", "dyra", "oxbane", "github", "sparkles",
                               "checkmark.circle", "no-such-word", "Task", "map pin x inside"};
    QList<VornDocGlyphView*> views;
    for (int i = 0; i < words.size(); ++i) {
        auto* view = new VornDocGlyphView(words[i], 20, QFont::Normal, &sheet);
        // Fills rows of six: index 7 goes to row 1, column 1.
        grid->addWidget(view, i / 6, i % 6);
        views << view;
    }
    sheet.resize(sheet.sizeHint());
    Platform::ViewKit::Testing::grabBothAppearances(
        sheet, "vorndockit-icons", "glyphs", [](QWidget& view, Platform::ViewKit::Scheme scheme) {
            Platform::ViewKit::ColorScheme::shared().force(scheme);
            view.setPalette(SystemChrome::palette(scheme));
        });
    // The grid must leave the views at the 20 points they were given, not stretch them to its
    // cells.
    for (auto* view : views) EXPECT_EQ(view->size(), QSize(20, 20));
    const QImage image = views[0]->grab().toImage();
    int inked = 0;
    // Ink is whatever differs from the sheet's present window colour, so the count does not depend
    // on which scheme the grab applied last.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixelColor(x, y) != sheet.palette().color(QPalette::Window);
    EXPECT_GT(inked, 10);
}

}  // namespace
