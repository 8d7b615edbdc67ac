/*
 * Checks the logo block's size limits, labels and loading phases, and then a document with five
 * logos whose answers come from a local server. Each path on that server plays one outcome: a
 * picture, a stalled answer, a 404 or bytes that are no image, while the fifth logo has an empty
 * source and must ask for nothing. Phases change as answers arrive, so the test waits for the
 * settled ones before it reads sizes and pixels. The catalog test covers the printed calls, the
 * knobs and a logo that loads without a server.
 */
#include "CatalogChecks.h"
#include "CardPictures.h"
#include "KitDocumentWindow.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "VornDocKit/Blocks/Logo/LogoBlockView.h"
#include "VornDocKit/Blocks/Logo/VornLogoCatalog.h"
#include "VornDocKit/Images/VornRemoteImage.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Phase = VornLogoStyle::Phase;

namespace {

TEST(LogoStyle, SidesLabelsCaptionsAndPhases)
{
    // No size means 96, but an authored 0 is a real value and is raised to 24. The limits
    // themselves do not count as clamped: 320 is kept as it is, while 321 becomes 320 and is
    // marked.
    const struct {
        std::optional<std::uint32_t> size;
        double side;
        bool clamped;
    } sides[] = {{std::nullopt, 96, false}, {0, 24, true},     {8, 24, true},       {24, 24, false},
                 {25, 25, false},           {320, 320, false}, {321, 320, true},    {9600, 320, true},
                 {std::numeric_limits<std::uint32_t>::max(), 320, true}};
    for (const auto& s : sides) {
        const VornLogoStyle style = VornLogoStyle::resolve(Phase::loading, "Vorn", s.size);
        EXPECT_EQ(style.side, s.side) << s.size.value_or(0);
        EXPECT_EQ(style.isClamped, s.clamped) << s.size.value_or(0);
    }
    // The caption needs a side of at least 64 and an alt text that is not blank: 63 hides it and
    // 64 shows it. No size passes because the default is 96. A blank alt is also spoken as "Logo".
    const struct {
        std::optional<QString> alt;
        std::optional<std::uint32_t> size;
        QString label;
        bool caption;
    } captions[] = {{"Vorn", std::nullopt, "Vorn", true}, {"Vorn", 32, "Vorn", false}, {"Vorn", 64, "Vorn", true},
                    {"Vorn", 63, "Vorn", false},          {"   ", std::nullopt, "Logo", false}, {std::nullopt, std::nullopt, "Logo", false},
                    {"  Vorn \n", std::nullopt, "Vorn", true}};
    for (const auto& c : captions) {
        const VornLogoStyle style = VornLogoStyle::resolve(Phase::missing, c.alt, c.size);
        EXPECT_EQ(style.accessibilityLabel, c.label);
        EXPECT_EQ(style.showsMissingCaption, c.caption) << c.size.value_or(0);
    }
    // Goes through every phase, so a new one is covered as soon as all() lists it.
    for (const Phase phase : VornLogoPhases::all()) EXPECT_EQ(VornLogoPhases::fromRaw(VornLogoPhases::rawValue(phase)), phase);
    EXPECT_EQ(VornLogoPhases::fromRaw(u"Loaded"), std::nullopt);
    // Without a resolved address there is nothing to wait for, so the phase starts at missing
    // instead of passing through loading.
    EXPECT_EQ(VornLogoStyle::phaseForResolvedURL(std::nullopt), Phase::missing);
    EXPECT_EQ(VornLogoStyle::phaseForResolvedURL(QUrl("https://vorn.test/a.png")), Phase::loading);
}

class LogoDocument : public KitDocumentWindow {
protected:
    LogoDocument() : KitDocumentWindow(480, 1400) {}
};

TEST_F(LogoDocument, MarksLoadWaitAndFailAndAnEmptySourceAsksNothing)
{
    LoopbackImageServer server;
    const QByteArray mark = png(40, 20, QColor(0xec, 0x48, 0x99));
    // The script captures the picture by reference, so the picture has to outlive the requests; it
    // is a local of the test, declared before the document is drawn.
    server.script = [&](const QByteArray& path) {
        if (path == "/stall.png") return LoopbackAnswer{200, "image/png", mark, {}, true};
        if (path == "/gone.png") return LoopbackAnswer{404, "text/plain", "no"};
        // The status and type claim a picture but the bytes do not decode, so the failure shows up
        // only after a successful answer.
        if (path == "/garbage.png") return LoopbackAnswer{200, "image/png", "not a picture"};
        return LoopbackAnswer{200, "image/png", mark};
    };
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    environment.vornDocSiteBase = server.url(QStringLiteral("/"));
    VornDocEnvironment::set(window.get(), environment);
    // 4294967295 is the largest 32-bit unsigned value: it must still be read as a number and then
    // clamped to 320.
    drawDocument(QStringLiteral("::logo[src=/mark.png alt=\"Vorn\" size=64]\n::\n\n::logo[src=/stall.png size=4294967295]\n::\n\n"
                                "::logo[src=/gone.png alt=\"Gone\"]\n::\n\n::logo[src=/garbage.png size=8]\n::\n\n"
                                "::logo[src=\"\" alt=\"Nothing\"]\n::\n"));
    const QList<LogoBlockView*> logos = renderer->findChildren<LogoBlockView*>();
    ASSERT_EQ(logos.size(), 5);
    // Checked before any waiting, since this phase must not depend on the network.
    EXPECT_EQ(logos[4]->shownPhase(), Phase::missing) << "an empty source is missing at once";
    EXPECT_EQ(logos[4]->remoteImage(), nullptr);
    // The three logos whose answers complete are awaited together, for at most 20 seconds. The
    // stalled one is left out because it would never meet the condition.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return logos[0]->shownPhase() == Phase::loaded && logos[2]->shownPhase() == Phase::missing && logos[3]->shownPhase() == Phase::missing;
        },
        20'000));
    // Read after the others have settled, so loading here means that this answer is still open and
    // not merely that the test looked too early.
    EXPECT_EQ(logos[1]->shownPhase(), Phase::loading) << "a stalled answer keeps the quiet square";
    EXPECT_EQ(logos[1]->mark()->size(), QSize(320, 320));
    EXPECT_EQ(logos[3]->mark()->size(), QSize(24, 24));
    EXPECT_EQ(logos[0]->mark()->size(), QSize(64, 64));
    // The block is 24 points taller than its 64-point mark.
    EXPECT_EQ(logos[0]->height(), 64 + 24);
    // 32 is half the mark's side. The tolerance of 1 covers the rounding of an odd remaining
    // width.
    EXPECT_NEAR(logos[0]->mark()->x() + 32, logos[0]->width() / 2, 1) << "centred in the column";
    QStringList asked;
    for (const LoopbackRequest& request : server.requests) asked << QString::fromLatin1(request.path);
    // The requests may arrive in any order, so they are sorted before the comparison.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"/garbage.png", "/gone.png", "/mark.png", "/stall.png"})) << "the empty source sends nothing";
    QAccessibleInterface* logo = QAccessible::queryAccessibleInterface(logos[0]);
    EXPECT_EQ(logo->text(QAccessible::Name), "Vorn");
    EXPECT_EQ(logo->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(logos[1])->text(QAccessible::Name), "Logo");
    // The loaded picture fills the square's width, letterboxed to its own proportions.
    Platform::ViewKit::Testing::settleEvents();
    const QImage image = logos[0]->mark()->grab().toImage();
    // The 40 by 20 picture is scaled to 64 by 32 and leaves 16 points empty above and below, so
    // the centre of the square lies on the picture. The point is multiplied by the pixel ratio
    // because the grabbed image is measured in device pixels.
    EXPECT_EQ(image.pixelColor(QPoint(32, 32) * image.devicePixelRatio()), QColor(0xec, 0x48, 0x99));
    grabOnSchemeGround(*window, "vorndockit-logo", "document");
}

TEST(LogoCatalog, EntryStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::logo();
    EXPECT_EQ(entry.block, "logo");
    EXPECT_EQ(entry.glyph, "image");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornLogo({.src = "/logo.png", .alt = "Vorn", .size = 96})));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::logoKnobCode(knobs({}, {{"size", "default"}})), HOST_CODE(VornLogo({.src = ""})));
    // The knob passes 9600 on as authored; clamping happens later, in the style. "-3" does not fit
    // an unsigned size and therefore counts as no size.
    EXPECT_EQ(Catalog::logoKnobProps(knobs({}, {{"size", "9600"}})).size, 9600u);
    EXPECT_EQ(Catalog::logoKnobProps(knobs({}, {{"size", "-3"}})).size, std::nullopt);
    // showsMissingCaption says whether a caption would fit, not that one is drawn: it is true in
    // the loading and loaded rows as well.
    expectStateTable(entry, {"phase", "side", "isClamped", "showsMissingCaption", "accessibilityLabel"},
                     {{"no size= — the default square", {"loading", "96.0", "false", "true", "Vorn"}},
                      {"size=8 — clamped to the floor", {"loading", "24.0", "true", "false", "Vorn"}},
                      {"size=9600 — clamped to the ceiling", {"loading", "320.0", "true", "true", "Vorn"}},
                      {"missing, with alt — the caption fits", {"missing", "96.0", "false", "true", "Vorn"}},
                      {"missing, with alt on a small square — the mark alone", {"missing", "32.0", "false", "false", "Vorn"}},
                      {"missing, no alt", {"missing", "96.0", "false", "false", "Logo"}},
                      {"loaded", {"loaded", "96.0", "false", "true", "Vorn"}}});
    // The data: source loads without a server.
    QWidget host;
    // The last state is the loaded one, so a state added after it would break the wait below. The
    // host is declared first so that the view is destroyed before its parent.
    std::unique_ptr<QWidget> loaded(entry.states.last().view(&host));
    host.resize(360, loaded->heightForWidth(360));
    host.show();
    // Decoding may finish after the view is shown, so the phase is polled. The pictures are taken
    // only once it is loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<VornLogo*>(loaded.get())->shownPhase() == Phase::loaded; }, 20'000));
    grabGalleryPictures(entry, Catalog::logoExampleWidth, false);
    grabMobileAndDesktopCardPictures(entry);
}

} // namespace
