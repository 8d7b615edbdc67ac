/*
 * Checks how tab-content, panel and panel-slot containers turn authored values into styles, and
 * how those styles then show on real widgets. The first tests are plain tables that call the
 * static resolvers and need no window. The rest draw markup through a document window, or create
 * one block through the registry, and then look widgets up by type or object name. A size class is
 * written into the window's environment before the markup is drawn, and what the containers pass
 * down is read back from the environment of the prose widget inside them.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Panel/PanelBlockView.h"
#include "VornDocKit/Blocks/PanelSlot/PanelSlotBlockView.h"
#include "VornDocKit/Blocks/TabContent/TabContentBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// Resolving trims spaces and tabs from the tab name but keeps a line break, so " drafts\t" becomes
// "drafts" while "line\n" stays as it is. A blank gate reads "allow".
TEST(TabContentStyle, CapsCentringAndRecordedGates)
{
    const std::optional<double> none;
    // Each row holds the five inputs and then the whole style expected. A cap that is absent, zero
    // or negative counts as no cap, and without a cap there is nothing to centre: "board" with 0
    // and centring asked for resolves to no cap and not centred.
    const struct {
        QString tab;
        std::optional<double> cap;
        bool centred;
        int children;
        QString gate;
        VornTabContentStyle style;
    } cases[] = {
        {"inbox", 880, true, 2, "allow", {880, true, false, "inbox", false, "allow"}},
        {"sent", 360, false, 1, "", {360, false, false, "sent", false, "allow"}},
        {"board", none, true, 1, "", {none, false, true, "board", false, "allow"}},
        {"board", 0, true, 1, "", {none, false, true, "board", false, "allow"}},
        {" drafts\t", 360, false, 0, "  ", {360, false, false, "drafts", true, "allow"}},
        {"board", 880, true, 1, "deny classes=desktop min=tablet", {880, true, false, "board", false, "deny classes=desktop min=tablet"}},
        {"line\n", -4, false, 1, "\tallow ", {none, false, true, "line\n", false, "allow"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornTabContentStyle::resolve(c.tab, c.cap, c.centred, c.children, c.gate), c.style) << c.tab.toStdString();
}

// Position words are matched without regard to case or surrounding spaces and tabs, and have
// synonyms: "Trailing" and " end\t" give right, "START" gives left. An unknown word such as "top"
// falls back to bottom, just as no word at all does.
TEST(PanelStyle, PositionsHeightsAndReadings)
{
    using P = VornPanelPosition;
    const std::optional<QString> none;
    const std::optional<double> noHeight;
    // A height of 0 or NaN is dropped as if none were given, which also sets the flag after the
    // height. The last row is the one with a host body and no children, and the one that turns on
    // both flags before the gate.
    const struct {
        std::optional<QString> position;
        bool resizable;
        std::optional<double> height;
        bool host;
        int children;
        QString gate;
        VornPanelStyle style;
    } cases[] = {
        {"bottom", false, noHeight, false, 2, "", {P::bottom, false, noHeight, true, false, false, "allow", "bottom"}},
        {"right", false, noHeight, false, 1, "", {P::right, false, noHeight, true, false, false, "allow", "right"}},
        {"left", false, noHeight, false, 1, "", {P::left, false, noHeight, true, false, false, "allow", "left"}},
        {"Trailing", false, noHeight, false, 1, "", {P::right, false, noHeight, true, false, false, "allow", "right"}},
        {" end\t", false, noHeight, false, 1, "", {P::right, false, noHeight, true, false, false, "allow", "right"}},
        {"START", false, noHeight, false, 1, "", {P::left, false, noHeight, true, false, false, "allow", "left"}},
        {"top", false, noHeight, false, 1, "", {P::bottom, false, noHeight, true, false, false, "allow", "bottom"}},
        {none, false, noHeight, false, 1, "", {P::bottom, false, noHeight, true, false, false, "allow", "bottom"}},
        {"right", true, 140, false, 1, "", {P::right, true, 140, false, false, false, "allow", "right, resizable"}},
        {"bottom", false, 0, false, 1, "", {P::bottom, false, noHeight, true, false, false, "allow", "bottom"}},
        {"bottom", false, std::nan(""), true, 0, " deny classes=desktop min=tablet ",
         {P::bottom, false, noHeight, true, true, true, "deny classes=desktop min=tablet", "bottom"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornPanelStyle::resolve(c.position, c.resizable, c.height, c.host, c.children, c.gate), c.style)
            << c.position.value_or("(none)").toStdString();
    // The words are compared as a list, so the order of allCases is checked along with the
    // spelling.
    QStringList words;
    for (const P position : VornPanelPositions::allCases) words << VornPanelPositions::authoredWord(position);
    EXPECT_EQ(words, (QStringList{"bottom", "right", "left"}));
    // The raw lookup is strict where resolve is lenient: a capital letter is enough to find
    // nothing.
    EXPECT_EQ(VornPanelPositions::fromRaw(u"Right"), std::nullopt);
    EXPECT_TRUE(VornPanelPositions::isSideColumn(P::left));
    EXPECT_FALSE(VornPanelPositions::isSideColumn(P::bottom));
}

// An empty kind keeps its separator, so the identifier ends in a dot. The drawn navigator slot
// further down is found by that very name.
TEST(PanelSlot, Identifiers)
{
    const struct {
        const char* role;
        const char* kind;
        const char* identifier;
    } cases[] = {{"work", "desk", "vorndoc.panel-slot.work.desk"},
                 {"navigator", "", "vorndoc.panel-slot.navigator."},
                 {"navigator", "files", "vorndoc.panel-slot.navigator.files"}};
    for (const auto& c : cases)
        EXPECT_EQ(PanelSlotBlockView::identifier(c.role, c.kind), QString::fromUtf8(c.identifier));
}

class PanelDocument : public KitDocumentWindow {
protected:
    PanelDocument() : KitDocumentWindow(1000, 900) {}

    // Changes the size class alone: the window's environment is taken as a local value, altered
    // and set again, so its other values carry over. Events are settled before returning, so a
    // draw that follows starts from the new class.
    void setSizeClass(VornDocSizeClass sizeClass)
    {
        VornDocEnvironment environment = VornDocEnvironment::of(window.get());
        environment.sizeClass = sizeClass;
        VornDocEnvironment::set(window.get(), environment);
        Platform::ViewKit::Testing::settleEvents();
    }
    // The first prose widget below the renderer, or null when there is none. It is looked up anew
    // on each call, so a test that draws several documents doesn't hold on to a widget from an
    // earlier one.
    QWidget* probe() const { return renderer->findChild<QWidget*>(QStringLiteral("vorndoc.markdown")); }
};

// A denied gate doesn't hide anything here: the prose stays visible and merely finds the verdict
// in its environment.
TEST_F(PanelDocument, GatedContainersPublishTheirVerdictAndDrawAnyway)
{
    const QString gate = QStringLiteral("classes=desktop min-class=tablet");
    const QStringList documents{
        QStringLiteral("::panel[%1]\nProbe.\n::\n").arg(gate),
        QStringLiteral("::panel-slot[role=work %1]\nProbe.\n::\n").arg(gate),
        QStringLiteral("::tab-content[tab=inbox %1]\nProbe.\n::\n").arg(gate),
    };
    // Both conditions of the gate must hold. Tablet meets the minimum class but is still denied,
    // because the classes list names only desktop.
    const struct {
        VornDocSizeClass sizeClass;
        bool allowed;
        const char* descriptor;
    } classes[] = {{VornDocSizeClass::mobile, false, "deny classes=desktop min=tablet"},
                   {VornDocSizeClass::tablet, false, "deny classes=desktop min=tablet"},
                   {VornDocSizeClass::desktop, true, "allow classes=desktop min=tablet"}};
    for (const QString& markup : documents) {
        for (const auto& c : classes) {
            SCOPED_TRACE(markup.toStdString() + " " + SizeClass::token(c.sizeClass).toStdString());
            setSizeClass(c.sizeClass);
            drawDocument(markup);
            ASSERT_NE(probe(), nullptr);
            EXPECT_TRUE(probe()->isVisible());
            const VornDocGateDecision seen = VornDocEnvironment::of(probe()).classGate;
            EXPECT_EQ(seen.allowed, c.allowed);
            EXPECT_EQ(seen.descriptor(), QString::fromUtf8(c.descriptor));
            EXPECT_EQ(VornDocEnvironment::of(probe()).depth, 1);
            // Each document holds one kind of container, so at most one of these two branches
            // runs. For a panel slot neither does, and its gate is checked through the environment
            // alone.
            if (auto* panel = renderer->findChild<PanelBlockView*>()) {
                EXPECT_EQ(panel->style().gate, QString::fromUtf8(c.descriptor));
            }
            if (auto* pane = renderer->findChild<TabContentBlockView*>()) {
                EXPECT_EQ(pane->style().gate, QString::fromUtf8(c.descriptor));
            }
        }
    }
}

// The three width slots belong to mobile, tablet and desktop in that order. The 0 for tablet means
// no cap, which also switches off the centring the markup asks for.
TEST_F(PanelDocument, TabContentColumnsPerSizeClass)
{
    const QString markup =
        QStringLiteral("::tab-content[tab=inbox width=\"880 0 1200\" align=\" Center \"]\nProbe.\n::\n");
    const struct {
        VornDocSizeClass sizeClass;
        std::optional<double> cap;
        bool centred;
    } cases[] = {{VornDocSizeClass::mobile, 880, true}, {VornDocSizeClass::tablet, std::nullopt, false},
                 {VornDocSizeClass::desktop, 1200, true}};
    for (const auto& c : cases) {
        setSizeClass(c.sizeClass);
        drawDocument(markup);
        auto* pane = renderer->findChild<TabContentBlockView*>();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->style().maxWidth, c.cap);
        EXPECT_EQ(pane->style().isCentered, c.centred);
        EXPECT_EQ(pane->header()->text(), QStringLiteral("INBOX"));
        const int column = pane->column()->width();
        // The cap is an upper bound, never a minimum. In a pane 1000 wide, a cap of 880 gives a
        // column of 880 starting at x = 60, while a cap of 1200 gives the full 1000 starting at 0.
        EXPECT_EQ(column, c.cap ? std::min<int>(int(*c.cap), pane->width()) : pane->width());
        if (c.centred) {
            EXPECT_EQ(pane->column()->x(), (pane->width() - column) / 2);
        }
    }
}

// 4294967295 is beyond a 32-bit signed int, so sizes have to be limited before they become widget
// pixels. The style keeps the authored number as a double, and only the widget's maximum height
// stops at Qt's own limit.
TEST_F(PanelDocument, TabContentWidthSlotsAndPanelHeightsOfTheLargestNumberDraw)
{
    setSizeClass(VornDocSizeClass::desktop);
    drawDocument(QStringLiteral("::tab-content[tab=huge width=4294967295 align=center]\nProbe.\n::\n\n"
                                "::panel[height=4294967295]\nTall.\n::\n"));
    auto* pane = renderer->findChild<TabContentBlockView*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->column()->width(), pane->width());
    auto* panel = renderer->findChild<PanelBlockView*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->style().height, 4294967295.0);
    EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(PanelDocument, PanelCardGeometryFillAndReading)
{
    drawDocument(QStringLiteral("::panel[position=right resizable=true height=140]\nOne.\n::\n\n::panel\n::\n"));
    const QList<PanelBlockView*> panels = renderer->findChildren<PanelBlockView*>();
    ASSERT_EQ(panels.size(), 2);
    PanelBlockView* sized = panels[0];
    EXPECT_EQ(sized->height(), 140);
    // The card takes the full width of the renderer even though its position is right.
    EXPECT_EQ(sized->width(), renderer->width());
    const QWidget* child = sized->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"));
    EXPECT_EQ(child->geometry().topLeft(), QPoint(12, 12));
    // An empty card is only its padding tall.
    EXPECT_EQ(panels[1]->height(), 24);
    EXPECT_TRUE(panels[1]->style().isEmpty);
    // The card colour is resolved for the same widget so that both alphas come from one
    // appearance. The fill carries 0.6 of that alpha, and the tolerance absorbs colour rounding.
    EXPECT_NEAR(sized->fill().alphaF(),
                VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(sized).alphaF() * 0.6, 0.01);
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(sized);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->text(QAccessible::Name), QStringLiteral("Panel"));
    EXPECT_EQ(reading->text(QAccessible::Value), QStringLiteral("right, resizable"));
}

TEST_F(PanelDocument, AHostBodyFillsThePanelUnderItsChildren)
{
    // With a column 600 tall and no layout margins, a panel that fills it must measure exactly
    // 600.
    QWidget column;
    column.resize(400, 600);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    VornDocEnvironment environment;
    // Counts how often the factory runs, which shows whether an update kept the host's widget or
    // built another.
    int made = 0;
    environment.host.panelBody = HostViewFactory([&made](QWidget* parent) -> QWidget* {
        ++made;
        auto* body = new QLabel(QStringLiteral("Host surface"), parent);
        body->setObjectName(QStringLiteral("host.body"));
        return body;
    });
    block::Panel payload;
    payload.position = QStringLiteral("bottom");
    block::Markdown prose;
    prose.content = QStringLiteral("Authored.");
    payload.children.push_back(NativeBlock(prose));
    QWidget* view = registry.create(NativeBlock(payload), environment, &column);
    layout->addWidget(view);
    column.show();
    Platform::ViewKit::Testing::settleEvents();
    // The cast is unchecked and relies on the registry making a PanelBlockView for a Panel
    // payload.
    auto* panel = static_cast<PanelBlockView*>(view);
    EXPECT_TRUE(panel->style().fillsColumn);
    EXPECT_EQ(panel->height(), 600);
    const QWidget* body = panel->findChild<QWidget*>(QStringLiteral("host.body"));
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->y(), panel->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"))->geometry().bottom());
    // The same host value again keeps the surface.
    registry.update(view, NativeBlock(payload), environment);
    EXPECT_EQ(made, 1);
    // With a fixed height the card is that tall, host body or not.
    payload.height = 200;
    registry.update(view, NativeBlock(payload), environment);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(panel->height(), 200);
}

// Neither slot names a kind, yet work is found under "desk" and navigator under an empty kind, so
// the default depends on the role. Unlike a panel, a slot adds no padding: its child starts at 0,
// 0 and an empty slot has no height.
TEST_F(PanelDocument, SlotsDrawAPlainColumnNamedByTheirIdentity)
{
    drawDocument(QStringLiteral("::panel-slot[role=work pinned=true parks=true]\nProbe.\n::\n\n::panel-slot[role=navigator]\n::\n"));
    const QWidget* work = renderer->findChild<QWidget*>(QStringLiteral("vorndoc.panel-slot.work.desk"));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->findChild<QWidget*>(QStringLiteral("vorndoc.markdown"))->geometry().topLeft(), QPoint(0, 0));
    const QWidget* navigator = renderer->findChild<QWidget*>(QStringLiteral("vorndoc.panel-slot.navigator."));
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->height(), 0);
}

TEST_F(PanelDocument, ChainsOfPanesPanelsAndSlotsRaiseTheDepthWithoutLimit)
{
    for (const QString& directive : {QStringLiteral("panel"), QStringLiteral("panel-slot"), QStringLiteral("tab-content[tab=t]")}) {
        SCOPED_TRACE(directive.toStdString());
        QString open;
        QString close;
        const int count = 30;
        for (int i = 0; i < count; ++i) {
            // Fences shrink inwards, from 31 colons for the outermost container to 2 for the
            // innermost, so each closing fence matches its own opening. Closings are prepended to
            // put the innermost first.
            const QString fence(count - i + 1, u':');
            open += fence + directive + u'\n';
            close = fence + u'\n' + close;
        }
        drawDocument(open + QStringLiteral("Deepest.\n") + close);
        ASSERT_NE(probe(), nullptr);
        EXPECT_EQ(VornDocEnvironment::of(probe()).depth, count);
    }
}

// Drawing a longer text that starts with the same markup must keep the existing form field, or
// what a person has typed would be lost.
TEST_F(PanelDocument, TypedValuesInAPanelSurviveGrowingReparses)
{
    const QString markup = QStringLiteral(":::panel\n::form\n- title text \"Title\"\n::\n:::\n");
    setHost([](VornDocHostValues& host) { host.formSubmit = HostCallback<const VornDocFormSubmission&>([](const auto&) {}); });
    drawDocument(markup);
    auto* field = renderer->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("typed"));
    drawDocument(markup + QStringLiteral("\nMore below.\n"));
    // Comparing pointers shows that it is the same widget and not a new one with the text copied
    // over. It is an assertion because the old pointer is used on the next line.
    ASSERT_EQ(renderer->findChild<QLineEdit*>(), field);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

} // namespace
