// The painted-view base through a small view of its own: a wrapping title that reads as text, a row of
// pressable buttons and a drawn rule that is never read.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

class ButtonsView final : public VornDocPaintedView {
public:
    static constexpr int margin = 8;
    static constexpr int buttonHeight = 24;
    static inline const QColor buttonFill{0x20, 0x60, 0xc0};

    QString title = QStringLiteral("Every painted part stays a part a person can read and press");
    QStringList buttons{QStringLiteral("Open"), QStringLiteral("Share"), QStringLiteral("Delete")};
    mutable int layOuts = 0;
    mutable std::vector<qsizetype> painted;
    std::vector<qsizetype> presses;

    // A real widget the view holds, on a box after the first `heldAfter` buttons (after them all when -1).
    QWidget* held = nullptr;
    int heldAfter = -1;
    static constexpr int heldPart = 7;
    // A second held widget, on a box right under the first.
    QWidget* alsoHeld = nullptr;
    static constexpr int alsoHeldPart = 8;

    // Items in drawing order: 0 the title, 1 the rule, then the buttons (and the held widget's box).
    static qsizetype button(qsizetype index) { return 2 + index; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override
    {
        ++layOuts;
        auto layout = std::make_unique<VornDocPaintedLayout>();
        const double inner = width - 2 * margin;
        double titleHeight = 0;
        VornDocPaintedItem& heading = layout->items.emplace_back();
        heading.text = &layout->wrapText(title, font(), inner, &titleHeight);
        heading.rect = QRectF(margin, margin, inner, titleHeight);
        heading.ink = Qt::black;
        heading.role = QAccessible::StaticText;
        heading.name = title;
        double y = margin + titleHeight + margin;
        VornDocPaintedItem& rule = layout->items.emplace_back();
        rule.rect = QRectF(margin, y, inner, 1);
        rule.fill = Qt::gray;
        y += 1 + margin;
        const auto hold = [&] {
            VornDocPaintedItem& box = layout->items.emplace_back();
            box.rect = QRectF(margin, y, inner, buttonHeight);
            box.part = heldPart;
            box.widget = held;
            y += buttonHeight + margin;
            if (!alsoHeld) return;
            VornDocPaintedItem& second = layout->items.emplace_back();
            second.rect = QRectF(margin, y, inner, buttonHeight);
            second.part = alsoHeldPart;
            second.widget = alsoHeld;
            y += buttonHeight + margin;
        };
        for (qsizetype index = 0; index < buttons.size(); ++index) {
            const QString& name = buttons[index];
            if (held && heldAfter == index) hold();
            VornDocPaintedItem& button = layout->items.emplace_back();
            button.rect = QRectF(margin, y, inner, buttonHeight);
            button.fill = buttonFill;
            button.radius = 4;
            button.role = QAccessible::Button;
            button.name = name;
            button.description = QStringLiteral("Presses ") + name;
            button.pressable = true;
            y += buttonHeight + margin;
        }
        if (held && (heldAfter < 0 || heldAfter >= buttons.size())) hold();
        layout->height = int(std::ceil(y));
        return layout;
    }
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override
    {
        painted.push_back(index);
        VornDocPaintedView::paintItem(painter, layout, index, state);
    }
    void pressItem(const VornDocPaintedLayout&, qsizetype index) override { presses.push_back(index); }
    void placeWidgets(const VornDocPaintedLayout& layout) override
    {
        for (const VornDocPaintedItem& item : layout.items)
            if (QWidget* widget = item.part == heldPart ? held : item.part == alsoHeldPart ? alsoHeld : nullptr)
                widget->setGeometry(item.rect.toRect());
    }
};

class PaintedView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kitTestApp();
        VornDocFonts::registerBundledFonts();
    }

    // The view between two fields, in a shown window, so focus has somewhere to come from and go to.
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        view = new ButtonsView;
        // A field made with the view (as a kind makes its own), hidden until a test lets the view hold it.
        heldField = new QLineEdit(view);
        heldField->setObjectName(QStringLiteral("held"));
        heldField->hide();
        view->setParent(&window);
        after = new QLineEdit(&window);
        column->addWidget(before);
        column->addWidget(view);
        column->addWidget(after);
        column->addStretch();
        window.resize(320, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Platform::ViewKit::Testing::settleEvents();
    }

    QPoint centre(qsizetype item) const { return view->laidOut().items[size_t(item)].rect.center().toPoint(); }

    QWidget window;
    QLineEdit* before = nullptr;
    ButtonsView* view = nullptr;
    QLineEdit* heldField = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(PaintedView, LaysOutOncePerWidthAndKeepsTheLastFour)
{
    // A narrower width wraps the title into more lines.
    EXPECT_GT(view->heightForWidth(120), view->heightForWidth(400));
    EXPECT_EQ(view->sizeHint(), QSize(view->width(), view->heightForWidth(view->width())));
    EXPECT_EQ(view->height(), view->heightForWidth(view->width()));

    const int made = view->layOuts;
    for (int width : {120, 400, 120, 400, 200}) view->heightForWidth(width);
    EXPECT_EQ(view->layOuts, made + 1) << "120 and 400 were kept";
    for (int width : {101, 102, 103, 104}) view->heightForWidth(width);
    const int four = view->layOuts;
    view->heightForWidth(101);
    EXPECT_EQ(view->layOuts, four) << "the last four widths are kept";
    view->heightForWidth(120);
    EXPECT_EQ(view->layOuts, four + 1) << "an older width is laid out anew";

    // New contents drop every kept layout: a longer title is measured, not the old one's height reused.
    const int shortHeight = view->heightForWidth(120);
    view->title += QStringLiteral(" and goes on long enough to wrap into a few more lines at this width");
    view->contentsChanged();
    EXPECT_GT(view->heightForWidth(120), shortHeight);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(view->height(), view->heightForWidth(view->width())) << "the window's layout took the new height";
}

TEST_F(PaintedView, PaintsOnlyTheItemsCrossingTheExposedRectangle)
{
    const QRect second = view->laidOut().items[size_t(ButtonsView::button(1))].rect.toAlignedRect();
    QImage picture(view->size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    view->painted.clear();
    // The exposed part lands where it stands in the view.
    const QRect exposed = second.adjusted(4, 4, -4, -4);
    view->render(&picture, exposed.topLeft(), QRegion(exposed), QWidget::DrawChildren);
    EXPECT_EQ(view->painted, std::vector<qsizetype>{ButtonsView::button(1)});
    EXPECT_EQ(picture.pixelColor(second.center()), ButtonsView::buttonFill);
    EXPECT_EQ(picture.pixelColor(centre(ButtonsView::button(0))), QColor(Qt::white)) << "the first button was not drawn";

    view->painted.clear();
    picture.fill(Qt::white);
    view->render(&picture);
    EXPECT_EQ(view->painted.size(), view->laidOut().items.size());
    for (qsizetype index = 0; index < 3; ++index) EXPECT_EQ(picture.pixelColor(centre(ButtonsView::button(index))), ButtonsView::buttonFill);
}

TEST_F(PaintedView, PressesHoverAndThePointingHand)
{
    QTest::mouseMove(view, centre(ButtonsView::button(1)));
    EXPECT_EQ(view->hoveredItem(), ButtonsView::button(1));
    EXPECT_TRUE(view->handShown());
    QTest::mouseMove(view, centre(0));
    EXPECT_EQ(view->hoveredItem(), -1) << "the title is not pressable";
    EXPECT_FALSE(view->handShown());

    QTest::mouseClick(view, Qt::LeftButton, {}, centre(ButtonsView::button(2)));
    EXPECT_EQ(view->presses, std::vector<qsizetype>{ButtonsView::button(2)});
    // A press let go over another button, or outside any, presses nothing.
    QTest::mousePress(view, Qt::LeftButton, {}, centre(ButtonsView::button(0)));
    EXPECT_EQ(view->pressedItem(), ButtonsView::button(0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(ButtonsView::button(1)));
    QTest::mousePress(view, Qt::LeftButton, {}, centre(ButtonsView::button(0)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(0));
    QTest::mouseClick(view, Qt::RightButton, {}, centre(ButtonsView::button(0)));
    EXPECT_EQ(view->presses, std::vector<qsizetype>{ButtonsView::button(2)});
    EXPECT_EQ(view->pressedItem(), -1);

    // A disabled view promises nothing.
    view->setEnabled(false);
    QTest::mouseMove(view, centre(ButtonsView::button(1)));
    EXPECT_FALSE(view->handShown());
    QTest::mouseClick(view, Qt::LeftButton, {}, centre(ButtonsView::button(1)));
    EXPECT_EQ(view->presses.size(), 1u);
}

TEST_F(PaintedView, FocusAWindowLeavesWearsNoRingUntilTheKeyboardMovesIt)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(0)) << "Space still presses the first button";
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const auto ringAt = [&](qsizetype item) {
        const QRectF box = view->laidOut().items[size_t(item)].rect;
        return view->grab().toImage().pixelColor(QPointF(box.center().x(), box.top() - 1).toPoint());
    };
    EXPECT_NE(ringAt(ButtonsView::button(0)), highlight) << "a window opening shows no ring";
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(1));
    EXPECT_EQ(ringAt(ButtonsView::button(1)), highlight) << "the keyboard's move does";
}

TEST_F(PaintedView, TabWalksThePressableItemsAndSpaceOrReturnPresses)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(before->hasFocus());
    ASSERT_EQ(view->focusPolicy(), Qt::TabFocus);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(0));
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(1));

    // The ring: the highlight colour just outside the focused button, nothing around the others.
    const QImage picture = view->grab().toImage();
    const QRectF focused = view->laidOut().items[size_t(ButtonsView::button(1))].rect;
    const QRectF other = view->laidOut().items[size_t(ButtonsView::button(2))].rect;
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const auto ringAt = [&](const QRectF& box) { return picture.pixelColor(QPointF(box.center().x(), box.top() - 1).toPoint()); };
    EXPECT_EQ(ringAt(focused), highlight);
    EXPECT_NE(ringAt(other), highlight);
    Platform::ViewKit::Testing::grabBothAppearances(*view, "vorndockit-painted-view", "focused-second-button");

    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->presses, (std::vector<qsizetype>{ButtonsView::button(1), ButtonsView::button(1)}));
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "past its last button, Tab leaves the view";
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(2)) << "Backtab comes back onto the last button";
    QTest::keyClick(view, Qt::Key_Backtab);
    QTest::keyClick(view, Qt::Key_Backtab);
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());

    // Without a pressable item the view is no tab stop.
    view->buttons.clear();
    view->contentsChanged();
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

// A field the view holds between its buttons takes its turn in the Tab walk where it is drawn, both ways,
// whichever way Qt's chain (the view first, then every widget it holds) brings the focus in.
TEST_F(PaintedView, TabWalksHeldWidgetsInDrawingOrder)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* field = heldField;
    field->show();
    view->held = field;
    const auto where = [&]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        if (focus == view && view->focusedItem() >= 0) return QStringLiteral("view:") + view->laidOut().items[size_t(view->focusedItem())].name;
        return focus ? focus->objectName() : QStringLiteral("none");
    };
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    const struct {
        int heldAfter;
        QStringList forward;
    } cases[] = {
        {1, {"view:Open", "held", "view:Share", "view:Delete", "after"}},
        {0, {"held", "view:Open", "view:Share", "view:Delete", "after"}},
        {3, {"view:Open", "view:Share", "view:Delete", "held", "after"}},
    };
    for (const auto& c : cases) {
        view->heldAfter = c.heldAfter;
        view->contentsChanged();
        before->setFocus(Qt::OtherFocusReason);
        QStringList walked;
        for (qsizetype step = 0; step < c.forward.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << where();
        }
        EXPECT_EQ(walked.join(" ").toStdString(), c.forward.join(" ").toStdString()) << "held after " << c.heldAfter;
        QStringList back;
        for (qsizetype step = 0; step < c.forward.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back << where();
        }
        QStringList expected(c.forward.rbegin() + 1, c.forward.rend());
        expected << "before";
        EXPECT_EQ(back.join(" ").toStdString(), expected.join(" ").toStdString()) << "held after " << c.heldAfter;
    }
    // A field that takes no Tab is passed over, and the ring shows on the view's item the walk reached.
    view->heldAfter = 1;
    view->contentsChanged();
    field->setEnabled(false);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(where(), "view:Share");
    const QRectF share = view->laidOut().items[size_t(view->focusedItem())].rect;
    EXPECT_EQ(view->grab().toImage().pixelColor(QPointF(share.center().x(), share.top() - 1).toPoint()), view->palette().color(QPalette::Highlight));
}

TEST_F(PaintedView, ReadsItsItemsAsChildrenAndFollowsNewContents)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Grouping);
    ASSERT_EQ(reader->childCount(), 4) << "the title and three buttons; the rule is drawn only";
    EXPECT_EQ(reader->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), view->title);
    EXPECT_TRUE(reader->child(0)->state().readOnly);
    QAccessibleInterface* share = reader->child(2);
    EXPECT_EQ(share->role(), QAccessible::Button);
    EXPECT_EQ(share->text(QAccessible::Name), QStringLiteral("Share"));
    EXPECT_EQ(share->text(QAccessible::Description), QStringLiteral("Presses Share"));
    EXPECT_EQ(share->parent(), reader);
    EXPECT_EQ(reader->indexOfChild(share), 2);
    EXPECT_TRUE(share->state().focusable);
    const QRect box = view->laidOut().items[size_t(ButtonsView::button(1))].rect.toAlignedRect();
    EXPECT_EQ(share->rect(), QRect(view->mapToGlobal(box.topLeft()), box.size()));
    EXPECT_EQ(reader->childAt(share->rect().center().x(), share->rect().center().y()), share);

    QAccessibleActionInterface* actions = share->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(view->presses, std::vector<qsizetype>{ButtonsView::button(1)});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(view->focusedItem(), ButtonsView::button(1));
    EXPECT_TRUE(share->state().focused);
    EXPECT_EQ(reader->child(0)->actionInterface(), nullptr) << "a text has nothing to press";

    // New contents: the readers made for the old ones go, and the new parts are read.
    const QAccessible::Id deleteId = QAccessible::uniqueId(reader->child(3));
    view->buttons = QStringList{QStringLiteral("Keep")};
    view->contentsChanged();
    ASSERT_EQ(reader->childCount(), 2);
    EXPECT_EQ(QAccessible::accessibleInterface(deleteId), nullptr);
    EXPECT_EQ(reader->child(1)->text(QAccessible::Name), QStringLiteral("Keep"));
    EXPECT_EQ(reader->child(2), nullptr);
}

// A widget the view holds sits on its box at every size and after every new contents, even ones that leave
// the view's size as it was.
class PaintedViewHolding : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        kitTestApp();
        VornDocFonts::registerBundledFonts();
    }

    // The view holding a field of its own, shown at 300 x 400.
    QLineEdit* holdAndShow()
    {
        auto* field = new QLineEdit(&view);
        view.held = field;
        view.contentsChanged();
        view.resize(300, 400);
        view.show();
        [this] { ASSERT_TRUE(QTest::qWaitForWindowExposed(&view)); }();
        return field;
    }

    ButtonsView view;
};

TEST_F(PaintedViewHolding, HeldWidgetsFollowTheLayout)
{
    QLineEdit* field = holdAndShow();
    ASSERT_FALSE(HasFatalFailure());
    const auto box = [&] { return view.laidOut().items.back().rect.toRect(); };
    EXPECT_EQ(field->geometry(), box());
    view.buttons.removeLast();
    view.contentsChanged();
    EXPECT_EQ(view.size(), QSize(300, 400));
    EXPECT_EQ(field->geometry(), box()) << "one button fewer moves the field up";
    view.resize(200, 400);
    EXPECT_EQ(field->geometry(), box());
}

// A window whose only Tab stops are two fields a view holds (the view has nothing to press): Tab from the
// last goes round to the first, and Backtab from the first to the last, instead of the walk chasing the
// two round the chain for ever.
TEST_F(PaintedViewHolding, TabGoesRoundTheHeldWidgetsWhenNothingElseTakesIt)
{
    auto* second = new QLineEdit(&view);
    view.alsoHeld = second;
    view.buttons.clear();
    QLineEdit* first = holdAndShow();
    ASSERT_FALSE(HasFatalFailure());
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus) << "nothing of its own to press";
    second->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// A held widget the new contents stop naming goes out of sight instead of staying drawn where its box
// was, and comes back on its new box when named again; a reader finds it among the view's parts
// wherever it sits below the view.
TEST_F(PaintedViewHolding, AWidgetNoLongerNamedIsPutAwayAndReadWhereverItSits)
{
    QLineEdit* field = holdAndShow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(field->isVisible());
    view.held = nullptr;
    view.contentsChanged();
    EXPECT_FALSE(field->isVisible()) << "the layout no longer names it";
    view.buttons.removeLast();
    view.held = field;
    view.contentsChanged();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->geometry(), view.laidOut().items.back().rect.toRect());

    // Held inside a frame of the view's own.
    auto* frame = new QWidget(&view);
    frame->setGeometry(view.rect());
    auto* card = new QLineEdit(frame);
    view.held = card;
    view.contentsChanged();
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(reading);
    int found = -1;
    for (int index = 0; index < reading->childCount(); ++index)
        if (QAccessibleInterface* child = reading->child(index); child && child->object() == card) found = index;
    ASSERT_GE(found, 0);
    EXPECT_EQ(reading->indexOfChild(reading->child(found)), found);
    EXPECT_EQ(reading->indexOfChild(QAccessible::queryAccessibleInterface(frame)), -1) << "a widget it does not hold";
}

} // namespace
