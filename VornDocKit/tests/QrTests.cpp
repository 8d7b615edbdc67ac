/*
 * Checks the QR block at three levels: the resolved style, a drawn document and the catalog entry.
 * The recurring question is when the plate is a control, which takes scan mode together with a
 * wired host. In a document the wiring comes from an action that is a route, and a click must then
 * post exactly one navigation. The catalog test repeats the same distinction through states and
 * knobs, and compares printed calls with text made from compiled expressions.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Qr/QrBlockView.h"
#include "VornDocKit/Blocks/Qr/VornQrCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

#ifndef HOST_CODE
// Turns a call into its own source text while making the compiler check it. The operand of sizeof
// is type-checked but not evaluated, so nothing is constructed, yet a printed call that no longer
// compiles breaks the build. The variadic form is needed because commas inside braces split macro
// arguments.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(QrStyle, ModesCaptionsAndWhatIsAControl)
{
    // Unknown, null and absent words all read as show. Case and surrounding white space are
    // ignored, here including the line break in " SCAN\n".
    const std::pair<std::optional<QString>, VornQrMode> words[] = {
        {"teleport", VornQrMode::show}, {QString(), VornQrMode::show}, {"show", VornQrMode::show},
        {" SCAN\n", VornQrMode::scan},  {std::nullopt, VornQrMode::show}};
    for (const auto& [word, mode] : words) EXPECT_EQ(VornQrModes::from(word), mode);
    // The raw lookup is strict: it does not fold case, so "Scan" gives nothing where the lenient
    // reader above would accept it.
    EXPECT_EQ(VornQrModes::fromRaw(u"Scan"), std::nullopt);

    const VornQrStyle shown = VornQrStyle::resolve(VornQrMode::show, "/devices/pair", true);
    EXPECT_EQ(shown.caption, QStringLiteral("Your code"));
    EXPECT_EQ(shown.symbol, QStringLiteral("qrcode"));
    // Being wired is not enough. In show mode the style keeps the action and the wired flag and
    // still is not a control.
    EXPECT_TRUE(shown.isWired);
    EXPECT_FALSE(shown.isActivatable);
    EXPECT_EQ(shown.action, QStringLiteral("/devices/pair"));
    const VornQrStyle scan = VornQrStyle::resolve(VornQrMode::scan, "   ", true);
    // The style looks only at mode and wiring here, so the plate is activatable even though its
    // blank action resolves to none.
    EXPECT_TRUE(scan.isActivatable);
    EXPECT_EQ(scan.action, std::nullopt);
    EXPECT_EQ(scan.accessibilityLabel, QStringLiteral("Scan a code"));
    EXPECT_EQ(scan.symbol, QStringLiteral("qrcode.viewfinder"));

    // Only a scan plate whose action is a route does anything.
    EXPECT_TRUE(QrBlockView::activation(" scan ", "  /devices/pair "));
    EXPECT_FALSE(QrBlockView::activation("scan", "invoke:contacts.add"));
    EXPECT_FALSE(QrBlockView::activation("show", "/devices/pair"));
    EXPECT_FALSE(QrBlockView::activation("scan", std::nullopt));
}

// At 300 wide the window leaves room beside the 220 plate, so its centring can be observed.
class QrDocument : public KitDocumentWindow {
protected:
    QrDocument() : KitDocumentWindow(300, 800) {}
};

TEST_F(QrDocument, AWiredScanPlatePostsItsRouteAndTheRestAreCards)
{
    // Replaces the link service for the length of this test, so that a click which opened a link
    // would be recorded rather than carried out.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // Attached before the document is drawn, so a navigation posted during drawing would be
    // counted as well.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // Three blocks in order: a scan plate with a padded route, one with an action that is no
    // route, and one with an unknown mode. The checks below index the views in this order.
    drawDocument(QStringLiteral("::qr[mode=scan on-resolve=\"  /devices/pair \"]\n::\n\n::qr[mode=scan on-resolve=invoke:contacts.add]\n::\n"
                                "\n::qr[mode=teleport]\n::\n"));
    const auto views = renderer->findChildren<QrBlockView*>(QStringLiteral("vorndoc.qr"));
    ASSERT_EQ(views.size(), 3);
    VornQr* wired = views[0]->qr();
    EXPECT_TRUE(wired->style().isActivatable);
    EXPECT_EQ(wired->plate()->size(), QSize(220, 220));
    EXPECT_EQ(wired->plate()->x(), (wired->width() - 220) / 2);
    // The caption starts 8 points under the 220 plate: 220 + 8 = 228. The block ends with the
    // caption, with no space added below.
    EXPECT_EQ(wired->caption()->y(), 228);
    EXPECT_EQ(wired->caption()->text(), QStringLiteral("Scan a code"));
    EXPECT_EQ(wired->height(), 228 + wired->caption()->height());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(wired->plate());
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Hands the scan to the host this block is wired to"));
    QTest::mouseClick(wired->plate(), Qt::LeftButton, {}, QPoint(100, 100));
    Platform::ViewKit::Testing::settleEvents();
    // Must hold before the first navigation is read. The route arrives without the spaces it had
    // in the document.
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/devices/pair"));

    VornQr* recorded = views[1]->qr();
    EXPECT_EQ(recorded->style().action, QStringLiteral("invoke:contacts.add"));
    EXPECT_FALSE(recorded->style().isActivatable);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(recorded->plate())->role(), QAccessible::Graphic);
    QTest::mouseClick(recorded->plate(), Qt::LeftButton, {}, QPoint(100, 100));
    VornQr* shown = views[2]->qr();
    EXPECT_EQ(shown->style().mode, VornQrMode::show);
    EXPECT_EQ(shown->caption()->text(), QStringLiteral("Your code"));
    QTest::mouseClick(shown->plate(), Qt::LeftButton, {}, QPoint(100, 100));
    Platform::ViewKit::Testing::settleEvents();
    // The total is still one after clicks on all three plates, so neither card posted anything,
    // and the recorder shows that they did not fall back to opening a link.
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_TRUE(recording->opened.isEmpty());
    grabOnSchemeGround(*window, "vorndockit-qr", "document");
}

TEST(QrCatalog, EntryStatesAndKnobs)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::qr();
    EXPECT_EQ(entry.block, QStringLiteral("qr"));
    EXPECT_EQ(entry.component, QStringLiteral("VornQr"));
    EXPECT_EQ(entry.adapter, QStringLiteral("QrBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Qr"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("scan"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::qr[mode=scan on-resolve=/devices/pair]\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornQr({.mode = VornQrMode::show})));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornQr({.mode = VornQrMode::scan, .onResolveAction = "/devices/pair", .onActivate = [] {}})));
    EXPECT_EQ(entry.examples[3].code, entry.codeUsage);
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 260);

    const QString d = QStringLiteral("—");
    // The first four columns depend on the mode alone. Each state appends its action, wired flag
    // and activatable flag, in the order of the names list further down.
    const QStringList show{"show", "false", "Your code", "qrcode"};
    const QStringList scan{"scan", "true", "Scan a code", "qrcode.viewfinder"};
    const QList<QPair<QString, QStringList>> states{
        {"show", show + QStringList{d, "false", "false"}},
        {"scan, unwired — an inert card, not a Button", scan + QStringList{d, "false", "false"}},
        {"scan, wired — the plate is a control", scan + QStringList{"/devices/pair", "true", "true"}},
        {"show, wired — a shown code has nothing to resolve", show + QStringList{"/devices/pair", "true", "false"}},
        {"on-resolve recorded, no host — a state row, never a link", scan + QStringList{"invoke:contacts.add", "false", "false"}},
        {"an unknown mode reads as show", show + QStringList{d, "false", "false"}},
    };
    const QStringList names{"mode", "isScan", "caption", "symbol", "on-resolve", "isWired", "isActivatable"};
    expectStateTable(entry, names, states);
    EXPECT_EQ(metricWords(entry), (QStringList{"plateMaxWidth=220 pt", "glyphSize=72 pt", "platePadding=24 pt", "spacing=8 pt"}));
    ASSERT_EQ(entry.props.size(), 3);

    const VornBlockKnobs& knobs = *entry.knobs;
    // Untouched knobs must print the usage line, so the defaults and the documented call cannot
    // drift apart.
    EXPECT_EQ(knobs.code(VornBlockKnobValues::defaults(knobs.knobs)), entry.codeUsage);
    const VornBlockKnobValues all{{{"on-resolve", true}, {"wired", true}}, {{"mode", "scan"}}};
    EXPECT_EQ(knobs.code(all), entry.examples[2].code);
    // Wired without scan mode prints the handler in the call, yet the view built from the same
    // values stays inert below.
    const VornBlockKnobValues shownWired{{{"wired", true}}, {{"mode", "show"}}};
    EXPECT_EQ(knobs.code(shownWired), HOST_CODE(VornQr({.mode = VornQrMode::show, .onActivate = [] {}})));
    EXPECT_EQ(Catalog::qrKnobProps({}), (Catalog::QrKnobProps{VornQrMode::show, std::nullopt, false}));
    // Declared before the two owned views, so it is destroyed after them. Each view then leaves
    // its parent when deleted, and the page does not delete it a second time.
    QWidget page;
    std::unique_ptr<VornQr> control(static_cast<VornQr*>(knobs.view(all, &page)));
    EXPECT_TRUE(control->style().isActivatable);
    std::unique_ptr<VornQr> inert(static_cast<VornQr*>(knobs.view(shownWired, &page)));
    EXPECT_FALSE(inert->style().isActivatable);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(inert->plate())->role(), QAccessible::Graphic);
    grabGalleryEntry(entry, 260, "vorndockit-qr");
}

} // namespace
