/*
 * Exercises the two blocks that show their children in a window of their own, the modal with its
 * sheet and the drawer with its panel. The block view in the document is the launcher: a click or
 * present() opens the window, and Escape, the close button or dismiss() shuts it. Events are
 * settled after opening or closing before the state is read. Redraw tests hold on to widget
 * pointers across a second drawDocument, since views that match must be kept with their typed text
 * and open state. The remaining tests cover label rules, child keys and the catalog entries.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Details/VornDetails.h"
#include "VornDocKit/Blocks/Drawer/DrawerBlockView.h"
#include "VornDocKit/Blocks/Drawer/VornDrawerCatalog.h"
#include "VornDocKit/Blocks/Modal/ModalBlockView.h"
#include "VornDocKit/Blocks/Modal/VornModalCatalog.h"
#include "GalleryPictures.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// Two notes with the same text are equal blocks with equal hashes, which the key test uses to make
// identical siblings.
NativeBlock note(const QString& text)
{
    block::Callout callout;
    callout.calloutType = QStringLiteral("note");
    callout.content = text;
    return NativeBlock(std::move(callout));
}

TEST(ModalStyle, LabelsAndFallbacks)
{
    const std::optional<QString> none;
    // A missing or blank title falls back to the trimmed name and sets the first flag. The
    // launcher label is "Open " plus whichever was chosen, so with neither it ends in a space. The
    // last flag depends only on the number of children: "Nothing here" has a title and is still
    // empty.
    const struct {
        QString name;
        std::optional<QString> title;
        int children;
        VornModalStyle style;
    } cases[] = {
        {"create", "New task", 2, {"New task", false, "Open New task", false}},
        {"create", none, 2, {"create", true, "Open create", false}},
        {" create\t", "   ", 1, {"create", true, "Open create", false}},
        {"create", "  New task ", 1, {"New task", false, "Open New task", false}},
        {"create", "Nothing here", 0, {"Nothing here", false, "Open Nothing here", true}},
        {"", none, 0, {"", true, "Open ", true}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornModalStyle::resolve(c.name, c.title, c.children), c.style) << c.name.toStdString();
}

TEST(ModalKeys, IdenticalSiblingsTakeOrdinalsAndKeepThemWhenABlockGoesInFront)
{
    const NativeBlock a = note(QStringLiteral("Same"));
    const NativeBlock b = note(QStringLiteral("Other"));
    // Keeps only the keys, in block order, so that lists of blocks can be compared by key alone.
    const auto keys = [](const std::vector<NativeBlock>& blocks) {
        QStringList out;
        for (const auto& [key, block] : ModalBlockView::keyedChildren(blocks)) out << key;
        return out;
    };
    const QStringList two = keys({a, a});
    ASSERT_EQ(two.size(), 2);
    // The hash is taken with seed 0 and printed as a signed 64-bit number, so a large hash appears
    // with a minus sign. The test has to convert it in the same way to get the same key.
    const QString hash = QString::number(qint64(a.hashValue(0)));
    EXPECT_EQ(two, (QStringList{hash + "#0", hash + "#1"}));
    // The ordinal counts equal blocks and not positions. With another block in front, the two
    // equal ones still end in #0 and #1, and the new block has a different hash. Keys based on
    // position would shift by one and tie the old state to the wrong child.
    const QStringList inserted = keys({b, a, a});
    EXPECT_EQ(inserted.mid(1), two);
    EXPECT_NE(inserted[0], two[0]);
    EXPECT_TRUE(keys({}).isEmpty());
}

class OverlayDocument : public KitDocumentWindow {
protected:
    OverlayDocument() : KitDocumentWindow(700, 600) {}
};

TEST_F(OverlayDocument, TheLauncherOpensTheSheetAndEscapeOrCloseShutIt)
{
    drawDocument(QStringLiteral(":::modal[name=create title=\"New task\"]\n::callout\nInside.\n::\n:::\n"));
    auto* modal = renderer->findChild<ModalBlockView*>();
    ASSERT_NE(modal, nullptr);
    // The visible text is only the title, while the accessible name also says what the button
    // does.
    EXPECT_EQ(modal->text(), QStringLiteral("New task"));
    QAccessibleInterface* launcher = QAccessible::queryAccessibleInterface(modal);
    EXPECT_EQ(launcher->text(QAccessible::Name), QStringLiteral("Open New task"));
    EXPECT_FALSE(modal->isPresented());

    QTest::mouseClick(modal, Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_TRUE(modal->isPresented());
    ASSERT_NE(modal->sheetWindow(), nullptr);
    EXPECT_TRUE(modal->sheetWindow()->isVisible());
    VornModalSheet* sheet = modal->sheet();
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("New task"));
    // These are lower limits, and the sheet may be larger.
    EXPECT_GE(sheet->width(), 420);
    EXPECT_GE(sheet->height(), 320);
    EXPECT_EQ(sheet->column()->count(), 1);
    // The children sit one level deeper than the modal.
    EXPECT_EQ(VornDocEnvironment::of(sheet->column()->viewAt(0)).depth, 1);
    // Found by object name and then compared with the accessor, so both must lead to the same
    // button. The pointer is used again after the sheet has been closed and reopened.
    auto* close = sheet->findChild<QAbstractButton*>(QStringLiteral("vorndoc.modal.close"));
    ASSERT_EQ(close, sheet->closeButton());
    EXPECT_EQ(close->size(), QSize(28, 28));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(close)->text(QAccessible::Name), QStringLiteral("Close"));
    // The close control stands 16 in from the sheet's trailing edge, its head 14 from the top.
    EXPECT_EQ(sheet->width() - close->geometry().right() - 1, 16);

    // An unaccepted key press travels up to the parent widgets, so sending it to the sheet also
    // reaches a handler on its window.
    QTest::keyClick(sheet, Qt::Key_Escape);
    Grab::settleEvents();
    EXPECT_FALSE(modal->isPresented());
    // Closing hides the window but keeps the object, which this line relies on when it asks for
    // the window after the close.
    EXPECT_FALSE(modal->sheetWindow()->isVisible());

    QTest::mouseClick(modal, Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_TRUE(modal->isPresented());
    // This is the button found at the first opening, so the second opening has to show the same
    // sheet and not build a new one.
    QTest::mouseClick(close, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_FALSE(modal->isPresented());
}

TEST_F(OverlayDocument, ModalChildrenKeepTheirStateWhenANoticeGoesInFront)
{
    // The callback can be empty because the test types into the forms and does not submit them.
    setHost([](VornDocHostValues& host) { host.formSubmit = HostCallback<const VornDocFormSubmission&>([](const auto&) {}); });
    // The two forms are identical, so their hashes are equal and only the ordinal in the key tells
    // them apart.
    const QString body = QStringLiteral("::form\n- title text \"Title\"\n::\n\n::form\n- title text \"Title\"\n::\n");
    drawDocument(QStringLiteral(":::modal[name=create]\n") + body + QStringLiteral(":::\n"));
    auto* modal = renderer->findChild<ModalBlockView*>();
    ASSERT_NE(modal, nullptr);
    modal->present();
    Grab::settleEvents();
    const QList<QLineEdit*> fields = modal->sheet()->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    // Different texts in the two fields make a swap visible, which equal texts would hide.
    QTest::keyClicks(fields[0], QStringLiteral("first"));
    QTest::keyClicks(fields[1], QStringLiteral("second"));
    drawDocument(QStringLiteral(":::modal[name=create]\n::callout[kind=danger]\nCould not create.\n::\n\n") + body +
                 QStringLiteral(":::\n"));
    // Comes before any further use of the modal. If the redraw had replaced the view, the old
    // pointer would no longer be valid, and the assertion stops the test there.
    ASSERT_EQ(renderer->findChild<ModalBlockView*>(), modal);
    const QList<QLineEdit*> after = modal->sheet()->findChildren<QLineEdit*>();
    ASSERT_EQ(after.size(), 2);
    // The new callout and the two forms.
    EXPECT_EQ(modal->sheet()->column()->count(), 3);
    // Compares widget addresses, so fresh fields filled with the same text would not pass.
    EXPECT_TRUE(after.contains(fields[0]) && after.contains(fields[1]));
    EXPECT_EQ(fields[0]->text(), QStringLiteral("first"));
    EXPECT_EQ(fields[1]->text(), QStringLiteral("second"));
    // The first form has moved from place 0 to place 1 and still holds the first field, so the
    // order is kept as well as the widgets.
    EXPECT_EQ(modal->sheet()->column()->viewAt(1)->findChild<QLineEdit*>(), fields[0]);
}

TEST_F(OverlayDocument, LauncherShapesFollowTheButtonRadius)
{
    drawDocument(QStringLiteral("::modal[name=create title=\"New task\"]\n::\n"));
    auto* modal = renderer->findChild<ModalBlockView*>();
    ASSERT_NE(modal, nullptr);
    // A chrome theme whose card colour is not the window's, so the pill shows against the ground.
    setVornChrome(modal, VornChrome::vornDark());
    // Padding of 7 above and below plus the taller of 15 and the font's line height, rounded up. A
    // line height of 18 gives 14 + 18 = 32, and one of 13 gives 14 + 15 = 29. It is computed
    // because font metrics differ between platforms.
    EXPECT_EQ(modal->height(), int(std::ceil(2 * 7 + std::max<qreal>(15, QFontMetrics(textStyleFont(TextStyle::subheadline, QFont::Medium)).height()))));
    const struct {
        // buttonShape() is asked without a size, so the shape follows from the theme alone: a
        // radius of 100 is a capsule, and 8 is not.
        double radius;
        bool capsule;
    } cases[] = {{100, true}, {8, false}};
    for (const auto& c : cases) {
        // Starts from a fresh theme in each round, so only the radius differs between the cases.
        VornTheme theme = VornTheme::vornSimple();
        theme.radiusBtn = c.radius;
        setVornTheme(modal, theme);
        setVornChrome(modal, VornChrome::vornDark());
        Grab::settleEvents();
        // The launcher paints the shape of the theme it sees.
        EXPECT_EQ(VornDocEnvironment::of(modal).vornTheme.buttonShape().kind == Platform::ViewKit::Shape::Kind::capsule, c.capsule);
    }
}

TEST(DrawerStyle, ResolutionAndEdgeWords)
{
    using P = VornDrawerPosition;
    const std::optional<QString> none;
    const std::optional<double> noWidth;
    // The edge word is trimmed and read without regard to case, "left" and "start" also mean
    // leading, and an unknown word like "sideways" means trailing. A blank trigger falls back to
    // the name for the visible label. The spoken label prefers the name, so "vorny" with the
    // trigger "Ask Vorny" gives "Open vorny drawer", and the trigger is used only when the name is
    // empty. With both blank, two spaces remain in "Open  drawer".
    const struct {
        QString name;
        std::optional<QString> position;
        std::optional<double> width;
        std::optional<QString> trigger;
        int children;
        // A width counts as authored only when it is above zero: 0 and -3 both give the default
        // 360 with the flag false. An authored 360 has the same width but sets the flag, so the
        // number alone does not tell the two apart.
        VornDrawerStyle style;
    } cases[] = {
        {"vorny", "trailing", 360, "Ask Vorny", 2, {"Ask Vorny", false, P::trailing, "sidebar.trailing", 360, true, "Open vorny drawer", false}},
        {"filters", "leading", noWidth, none, 1, {"filters", true, P::leading, "sidebar.leading", 360, false, "Open filters drawer", false}},
        {"d", "sideways", 0, " \t", 0, {"d", true, P::trailing, "sidebar.trailing", 360, false, "Open d drawer", true}},
        {"", " LEFT ", 500, "Filters", 1, {"Filters", false, P::leading, "sidebar.leading", 500, true, "Open Filters drawer", false}},
        {" ", "\tstart ", -3, "", 1, {"", true, P::leading, "sidebar.leading", 360, false, "Open  drawer", false}},
        {"d", "Leading", noWidth, none, 1, {"d", true, P::leading, "sidebar.leading", 360, false, "Open d drawer", false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornDrawerStyle::resolve(c.name, c.position, c.width, c.trigger, c.children), c.style) << c.name.toStdString();
    for (const char* word : {"right", "end", "", "trailing"})
        EXPECT_EQ(VornDrawerPositions::named(QString::fromUtf8(word)), P::trailing) << word;
    // A missing word gives the same edge as an unknown one, so callers always get a position from
    // named().
    EXPECT_EQ(VornDrawerPositions::named(std::nullopt), P::trailing);
    // fromRaw() is the strict form. It takes only the exact lower case word and returns nothing
    // for others, where named() would accept "Leading".
    EXPECT_EQ(VornDrawerPositions::fromRaw(u"Leading"), std::nullopt);
    EXPECT_EQ(VornDrawerPositions::fromRaw(u"leading"), P::leading);
}

TEST_F(OverlayDocument, TheDrawerOpensItsPanelWithinTheScreenAndPublishesItsGate)
{
    // Read, changed and written back, so the other environment values stay as they were. It is
    // done before the draw so that the drawer is resolved for the mobile size class.
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    environment.sizeClass = VornDocSizeClass::mobile;
    VornDocEnvironment::set(window.get(), environment);
    // The width is more than a signed 32-bit integer can hold, which tests that it is carried as a
    // double until the panel is sized. The class attributes name desktop and tablet, so the mobile
    // window does not pass them.
    drawDocument(QStringLiteral(":::drawer[name=vorny trigger=\"Ask Vorny\" width=4294967295 classes=desktop min-class=tablet]\n"
                                "::callout\nInside the drawer.\n::\n:::\n"));
    auto* drawer = renderer->findChild<DrawerBlockView*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->text(), QStringLiteral("Ask Vorny"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drawer)->text(QAccessible::Name), QStringLiteral("Open vorny drawer"));
    // A refused gate does not disable the launcher. The click below still opens the panel, and the
    // refusal is handed to the children through their environment.
    EXPECT_FALSE(drawer->decision().allowed);
    EXPECT_EQ(drawer->style().width, 4294967295.0);
    QTest::mouseClick(drawer, Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_TRUE(drawer->isPresented());
    QScrollArea* panel = drawer->panel();
    ASSERT_NE(panel, nullptr);
    const int room = drawer->screen()->availableGeometry().width();
    // The panel asks for the smaller of the authored width and the width available on the screen,
    // which here is the screen's.
    EXPECT_EQ(panel->minimumWidth(), room);
    EXPECT_GE(panel->height(), 280);
    QWidget* child = drawer->column()->viewAt(0);
    EXPECT_FALSE(VornDocEnvironment::of(child).classGate.allowed);
    EXPECT_EQ(VornDocEnvironment::of(child).depth, 1);
    // Measured against the scrolled content widget and not the viewport, so the scroll position
    // does not matter. The 16 is the panel's padding on both axes.
    EXPECT_EQ(child->mapTo(panel->widget(), QPoint(0, 0)), QPoint(16, 16));
    QTest::keyClick(drawer->sheetWindow(), Qt::Key_Escape);
    Grab::settleEvents();
    EXPECT_FALSE(drawer->isPresented());
    // A smaller width is the panel's least width as it stands.
    EXPECT_EQ(VornDrawer::panelMinimumWidth(360, room), 360);
    // A width of 1e12 does not fit in an int, so it has to be cut to the 1000 of room before it is
    // turned into a pixel size.
    EXPECT_EQ(VornDrawer::panelMinimumWidth(1e12, 1000), 1000);
}

TEST_F(OverlayDocument, AnOpenDrawerStaysOpenAcrossReparses)
{
    // The details block inside the drawer carries state of its own, so the test can see whether
    // the children are kept and not just the drawer.
    const QString markup = QStringLiteral(":::drawer[name=filters]\n::details[title=More]\nBody\n::\n:::\n");
    drawDocument(markup);
    auto* drawer = renderer->findChild<DrawerBlockView*>();
    ASSERT_NE(drawer, nullptr);
    drawer->present();
    Grab::settleEvents();
    auto* details = drawer->column()->findChild<VornDetails*>();
    ASSERT_NE(details, nullptr);
    details->setExpanded(true);
    // The added paragraph comes after the drawer, so the drawer's own source is unchanged while
    // the whole document is parsed again.
    drawDocument(markup + QStringLiteral("\nAfter.\n"));
    EXPECT_EQ(renderer->findChild<DrawerBlockView*>(), drawer);
    EXPECT_TRUE(drawer->isPresented());
    // The same widget must still be there. A rebuilt one would not have the expanded state that
    // was set by hand above.
    EXPECT_EQ(drawer->column()->findChild<VornDetails*>(), details);
    EXPECT_TRUE(details->isExpanded());
}

TEST(OverlayCatalog, ModalStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    namespace Catalog = VornDocKit::VornBlockCatalog;
    const VornBlockEntry& entry = Catalog::modal();
    // The values in each row are matched by place to the names in the first list, so a new name
    // needs a value in each row.
    expectStateTable(entry, {"label", "usesName", "launcherLabel", "isEmpty"},
                     {{"titled", {"New task", "false", "Open New task", "false"}},
                      {"title falls back to the name", {"create", "true", "Open create", "false"}},
                      {"empty sheet", {"Nothing here", "false", "Open Nothing here", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornModal({.name = "create", .title = "New task"}, VornBlockCatalog::overlayChildren())));
    // Default values and empty values are different inputs. The defaults print the entry's main
    // call, while an empty set reads as each knob being off and leaves just the name and an empty
    // list of children.
    EXPECT_EQ(Catalog::modalKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::modalKnobCode({}), HOST_CODE(VornModal({.name = "create"}, {})));
    const Catalog::ModalKnobProps off = Catalog::modalKnobProps({});
    EXPECT_EQ(off.title, std::nullopt);
    EXPECT_TRUE(off.children.empty());
    EXPECT_EQ(metricWords(entry).size(), 12);
    EXPECT_EQ(metricWords(entry).front(), QStringLiteral("launcherPaddingHorizontal=12 pt"));
    const auto children = Catalog::overlayChildren();
    // Guards the two indexes below, which also fix the order of the children.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].id, QStringLiteral("note"));
    EXPECT_EQ(children[1].id, QStringLiteral("divider"));
    grabGalleryPictures(entry, Catalog::modalExampleWidth, false);
}

TEST(OverlayCatalog, DrawerStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    namespace Catalog = VornDocKit::VornBlockCatalog;
    const VornBlockEntry& entry = Catalog::drawer();
    // The width is 360 in each of these rows, so usesAuthoredWidth is the only value that shows
    // whether it was authored or is the default.
    expectStateTable(entry, {"label", "position", "glyph", "width", "usesAuthoredWidth", "isEmpty"},
                     {{"trailing, authored width", {"Ask Vorny", "trailing", "sidebar.trailing", "360", "true", "false"}},
                      {"leading", {"filters", "leading", "sidebar.leading", "360", "false", "false"}},
                      {"an unknown edge is trailing", {"vorny", "trailing", "sidebar.trailing", "360", "false", "false"}},
                      {"no width — the 360 default", {"vorny", "trailing", "sidebar.trailing", "360", "false", "false"}},
                      {"empty panel", {"Ask Vorny", "trailing", "sidebar.trailing", "360", "false", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDrawer({.name = "vorny", .position = "trailing", .width = 360, .trigger = "Ask Vorny"},
                                                    VornBlockCatalog::overlayChildren())));
    EXPECT_EQ(Catalog::drawerKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Setting only the position drops the width and the trigger but keeps the children, unlike the
    // modal, where empty values drop them too.
    EXPECT_EQ(Catalog::drawerKnobCode({{}, {{"position", "leading"}}}),
              HOST_CODE(VornDrawer({.name = "vorny", .position = "leading"}, VornBlockCatalog::overlayChildren())));
    // A pick that was not set reads as an empty string and not as its default, and it is still
    // printed as an argument.
    EXPECT_EQ(Catalog::drawerKnobCode({}), HOST_CODE(VornDrawer({.name = "vorny", .position = ""}, VornBlockCatalog::overlayChildren())));
    EXPECT_EQ(Catalog::drawerKnobProps({}), (Catalog::DrawerKnobProps{"", std::nullopt, std::nullopt}));
    // The padding of 16 and the minimum height of 280 are also measured on the open panel above,
    // so a change to either has to be made in both tests.
    EXPECT_EQ(metricWords(entry), (QStringList{"launcherPaddingHorizontal=12 pt", "launcherPaddingVertical=7 pt", "padding=16 pt",
                                               "spacing=12 pt", "defaultWidth=360 pt", "macMinHeight=280 pt"}));
    grabGalleryPictures(entry, Catalog::drawerExampleWidth, false);
}

TEST_F(OverlayDocument, SheetAndDrawerPanelPictures)
{
    // Comes before the draw so that the text in the pictures can be laid out with the bundled
    // fonts.
    VornDocFonts::registerBundledFonts();
    drawDocument(QStringLiteral(":::modal[name=create title=\"New task\"]\n::callout\nInside.\n::\n:::\n\n"
                                ":::drawer[name=vorny trigger=\"Ask Vorny\"]\n::callout\nIn the drawer.\n::\n:::\n"));
    auto* modal = renderer->findChild<ModalBlockView*>();
    auto* drawer = renderer->findChild<DrawerBlockView*>();
    ASSERT_TRUE(modal && drawer);
    modal->present();
    Grab::settleEvents();
    grabOnSchemeGround(*modal->sheet(), "vorndockit-modal", "sheet-presented");
    // The modal is shut before the drawer opens, so the two are not presented at the same time.
    modal->dismiss();
    drawer->present();
    Grab::settleEvents();
    grabOnSchemeGround(*drawer->panel(), "vorndockit-drawer", "panel-presented");
    grabOnSchemeGround(*renderer, "vorndockit-drawer", "document-launchers");
}

} // namespace
