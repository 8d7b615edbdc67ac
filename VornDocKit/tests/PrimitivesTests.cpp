/*
 * Checks small shared parts on their own: a strip that scrolls a row wider than itself, the words
 * that name colours and HTTP verbs, and the placard shown when there is nothing to list. The strip
 * tests share one fixture of ten equal buttons, so positions follow from simple sums. The word
 * tests need no widgets and pin down which blanks and cases are accepted. The last test paints
 * under both appearances; it forces the shared colour scheme and must release it at the end,
 * because the setting outlives the test.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;

namespace {

// Sets both halves of an appearance: the shared scheme, and the view's own palette, which paints
// its background. Changing one alone would mix light and dark in the same picture.
void applyScheme(QWidget& view, Scheme scheme) {
    Platform::ViewKit::ColorScheme::shared().force(scheme);
    view.setPalette(SystemChrome::palette(scheme));
}

// Ten 50-point parts in a 200-point strip: 300 points of surplus.
struct StripFixture {
    // Declared first because members are built in order and the widgets below need the application
    // to exist.
    QApplication& app = kitTestApp();
    QWidget window;
    VornDocScrollStrip* strip = new VornDocScrollStrip(&window);
    std::vector<QPushButton*> parts;
    StripFixture() {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            auto* part = new QPushButton(QString::number(i));
            part->setFixedSize(50, 20);
            part->setFocusPolicy(Qt::TabFocus);
            layout->addWidget(part);
            parts.push_back(part);
        }
        strip->setRow(row);
        // The hint comes from the row, so the height is read only after the row is set.
        strip->setGeometry(0, 0, 200, strip->sizeHint().height());
        window.resize(200, 40);
        window.show();
        QCoreApplication::processEvents();
    }
    // Sends one wheel event straight to the strip and reports whether the strip kept it; a refused
    // event is what lets the page scroll instead. The angle is in eighths of a degree, 120 to a
    // notch, and the pixel delta is left empty.
    bool wheel(QPoint angle) {
        QWheelEvent event(QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &event);
        return event.isAccepted();
    }
};

TEST(VornDocScrollStrip, WheelAndFocusShiftTheRowWithinItsSurplus) {
    StripFixture f;
    EXPECT_EQ(f.strip->height(), 20);
    EXPECT_EQ(f.strip->maximumOffset(), 300);
    EXPECT_EQ(f.strip->row()->width(), 500);
    // One notch of an ordinary wheel moves 30 points; past the edge the page gets the wheel.
    EXPECT_TRUE(f.wheel({0, -120}));
    EXPECT_EQ(f.strip->offset(), 30);
    EXPECT_EQ(f.strip->row()->x(), -30);
    EXPECT_TRUE(f.wheel({120, 0}));
    EXPECT_EQ(f.strip->offset(), 0);
    EXPECT_FALSE(f.wheel({0, 120})) << "at the leading edge";
    f.strip->setOffset(1000);
    EXPECT_EQ(f.strip->offset(), 300);
    // A part out of view comes into view whole, by the least shift.
    f.strip->ensureVisible(f.parts[1]);
    EXPECT_EQ(f.strip->offset(), 50);
    f.strip->ensureVisible(f.parts[6]);
    EXPECT_EQ(f.strip->offset(), 150);
    // A wider strip shows everything: no surplus, the row fills it.
    f.strip->setGeometry(0, 0, 640, 20);
    EXPECT_EQ(f.strip->offset(), 0);
    EXPECT_EQ(f.strip->row()->width(), 640);
    EXPECT_FALSE(f.wheel({0, -120}));
}

TEST(VornDocScrollStrip, ARowThatGrowsIsLaidOutAgain) {
    StripFixture f;
    // Nine parts of 50 and one of 150 make 600, which less the strip's 200 leaves 400. The new
    // size travels by posted layout events, so they must be settled before the numbers are read.
    f.parts[9]->setFixedSize(150, 30);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(f.strip->sizeHint(), QSize(600, 30));
    EXPECT_EQ(f.strip->row()->width(), 600);
    EXPECT_EQ(f.strip->maximumOffset(), 400);
}

TEST(VornDocColorWords, SynonymsFoldCaseButKeepLineBreaks) {
    struct Case {
        std::optional<QString> word;
        std::optional<VornDocColorWord> named;
    };
    // Spaces and tabs around a word are dropped but a newline is not, so "red\n" names nothing. An
    // unknown, empty or absent word gives no name, and the tint then falls back to the accent.
    const Case cases[] = {
        {QStringLiteral(" Danger "), VornDocColorWord::red}, {QStringLiteral("WARN"), VornDocColorWord::orange},
        {QStringLiteral("grey"), VornDocColorWord::gray},    {QStringLiteral("muted"), VornDocColorWord::gray},
        {QStringLiteral("\tinfo"), VornDocColorWord::blue},  {QStringLiteral("success"), VornDocColorWord::green},
        {QStringLiteral("red\n"), std::nullopt},             {QStringLiteral("teal"), std::nullopt},
        {QStringLiteral(""), std::nullopt},                  {std::nullopt, std::nullopt},
    };
    const QColor accent(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or("none").toStdString());
        EXPECT_EQ(VornDocColorWords::named(c.word), c.named);
        const QColor tint = VornDocColorWords::tint(c.word, accent, Scheme::light);
        if (c.named) EXPECT_EQ(tint, VornDocColorWords::color(*c.named, Scheme::light));
        else EXPECT_EQ(tint, accent);
    }
    // The free function takes the exact lower-case word; folding case is the work of
    // VornDocColorWords::named.
    EXPECT_FALSE(vornDocColorWord(QStringLiteral("Red")));
    EXPECT_EQ(vornDocColorWord(QStringLiteral("red")), VornDocColorWord::red);
    EXPECT_NEAR(VornDocColorWords::color(VornDocColorWord::gray, Scheme::light).alphaF(), 0.5, 0.001);
}

TEST(VornDocHttpVerbs, ReadWithADefaultAndDrawAsPills) {
    // Unlike the colour words, a verb sheds its newline. The fallback differs from the expected
    // verb, so the result can't be the default slipping through.
    EXPECT_EQ(VornDocHttpVerbs::from(QStringLiteral(" Patch\n"), VornDocHttpVerb::post), VornDocHttpVerb::patch);
    EXPECT_EQ(VornDocHttpVerbs::from(QStringLiteral("OPTIONS"), VornDocHttpVerb::post), VornDocHttpVerb::post);
    EXPECT_EQ(VornDocHttpVerbs::from(std::nullopt, VornDocHttpVerb::get), VornDocHttpVerb::get);
    EXPECT_EQ(VornDocHttpVerbs::from(QStringLiteral(""), VornDocHttpVerb::get), VornDocHttpVerb::get);
    EXPECT_FALSE(vornDocHttpVerb(QStringLiteral("GET")));
    const std::pair<VornDocHttpVerb, std::pair<const char*, VornDocColorWord>> table[] = {
        {VornDocHttpVerb::get, {"GET", VornDocColorWord::green}},
        {VornDocHttpVerb::post, {"POST", VornDocColorWord::blue}},
        {VornDocHttpVerb::put, {"PUT", VornDocColorWord::orange}},
        {VornDocHttpVerb::patch, {"PATCH", VornDocColorWord::orange}},
        {VornDocHttpVerb::httpDelete, {"DELETE", VornDocColorWord::red}},
    };
    for (const auto& [verb, expected] : table) {
        EXPECT_EQ(VornDocHttpVerbs::pill(verb), QString::fromLatin1(expected.first));
        EXPECT_EQ(VornDocHttpVerbs::colorWord(verb), expected.second);
    }
}

TEST(VornDocChromeEmptyState, SourceDetailTrimsSpacesAndTabsOnly) {
    EXPECT_FALSE(VornDocChromeEmptyState::sourceDetail(std::nullopt));
    EXPECT_FALSE(VornDocChromeEmptyState::sourceDetail(QStringLiteral("")));
    EXPECT_FALSE(VornDocChromeEmptyState::sourceDetail(QStringLiteral("   ")));
    EXPECT_EQ(VornDocChromeEmptyState::sourceDetail(QStringLiteral(" logs/app.log ")), QStringLiteral("source: logs/app.log"));
    // Newlines are kept here, so the text is neither trimmed nor counted as blank.
    EXPECT_EQ(VornDocChromeEmptyState::sourceDetail(QStringLiteral("\ncmd\n")), QStringLiteral("source: \ncmd\n"));
}

TEST(VornDocChromeEmptyState, PlacardsAndPillsInBothAppearances) {
    kitTestApp();
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    // 360 less the two 12-point margins leaves the 336 that the placards are measured against.
    sheet.setFixedWidth(360);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* plain = new VornDocChromeEmptyState(QStringLiteral("tray"), QStringLiteral("No items yet"), QString());
    auto* sourced = new VornDocChromeEmptyState(QStringLiteral("doc.text"), QStringLiteral("Nothing logged"),
                                                VornDocChromeEmptyState::sourceDetail(QStringLiteral(" logs/app.log ")));
    // Passed straight in rather than through sourceDetail, which would have turned the blanks into
    // no detail at all.
    auto* blank = new VornDocChromeEmptyState(QStringLiteral("doc"), QStringLiteral("Blank detail"), QStringLiteral("   "));
    column->addWidget(plain);
    column->addWidget(sourced);
    column->addWidget(blank);
    auto* pills = new QHBoxLayout;
    QList<VornDocMethodPill*> pillViews;
    for (auto verb : allVornDocHttpVerbs) {
        pillViews << new VornDocMethodPill(verb);
        pills->addWidget(pillViews.back());
    }
    pills->addStretch();
    column->addLayout(pills);
    sheet.resize(sheet.sizeHint());
    Platform::ViewKit::Testing::grabBothAppearances(sheet, "vorndockit-primitives", "placards-and-pills", applyScheme);

    // Geometry: the placard spans the width; a detail line makes it taller; a blank detail is still shown.
    EXPECT_EQ(plain->width(), 336);
    EXPECT_GT(sourced->height(), plain->height());
    EXPECT_EQ(blank->height(), sourced->height());
    EXPECT_EQ(plain->height(), int(2 * 14 + 20 + 1));

    // Pixels: the card fill at 0.6 of the document card colour over the sheet, inside its rounded corner,
    // and the sheet itself in the corner the radius cuts away.
    for (Scheme scheme : {Scheme::light, Scheme::dark}) {
        applyScheme(sheet, scheme);
        Platform::ViewKit::Testing::settleEvents();
        const QImage image = sheet.grab().toImage();
        const QColor ground = sheet.palette().color(QPalette::Window);
        QColor card = vornSecondaryBackground.resolve(VornDocEnvironment::of(plain));
        // The card colour may carry its own alpha, so the two multiply: an opaque card blends at
        // 0.6, a half-clear one at 0.3.
        const qreal a = card.alphaF() * 0.6;
        const QColor expected = QColor::fromRgbF(ground.redF() * (1 - a) + card.redF() * a,
                                                 ground.greenF() * (1 - a) + card.greenF() * a,
                                                 ground.blueF() * (1 - a) + card.blueF() * a);
        // Six points from the left edge and three above the bottom is clear of the icon and text,
        // so only the fill is read.
        const QPoint inside = plain->geometry().topLeft() + QPoint(6, plain->height() - 3);
        const QColor seen = image.pixelColor(inside);
        EXPECT_NEAR(seen.red(), expected.red(), 2);
        EXPECT_NEAR(seen.green(), expected.green(), 2);
        EXPECT_NEAR(seen.blue(), expected.blue(), 2);
        EXPECT_EQ(image.pixelColor(plain->geometry().topLeft()), ground);
        // The delete pill: red text on a red wash at 0.15.
        const QImage pill = pillViews.back()->grab().toImage();
        const QColor red = VornDocColorWords::color(VornDocColorWord::red, scheme);
        const QColor wash = pill.pixelColor(2, pill.height() / 2);
        EXPECT_NEAR(wash.red(), qRound(ground.red() * 0.85 + red.red() * 0.15), 2);
        // Counts pixels close to the pure red on all three channels. Smoothed letter edges and the
        // wash at 0.15 are too far from it to count, so what remains is the ink of the word.
        int redInk = 0;
        for (int y = 0; y < pill.height(); ++y)
            for (int x = 0; x < pill.width(); ++x) {
                const QColor c = pill.pixelColor(x, y);
                redInk += std::abs(c.red() - red.red()) < 30 && std::abs(c.green() - red.green()) < 30 &&
                          std::abs(c.blue() - red.blue()) < 30;
            }
        EXPECT_GT(redInk, 10);
    }
    Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
}

}  // namespace
