/*
 * Follows a recipient picker from its mode words and resolved style, through markup drawn in a
 * window, to the route its submit button sends. RecipientPickerBlockView adapts block attributes
 * to a VornRecipientPicker and wires a submit only when the action is a route; the click then
 * comes out of the shared VornDocNavigator. Because that navigator is shared, tests listen on it
 * for just as long as they need and let events settle before they count what was heard. The names
 * typed into the chip field stay in the view.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Badge/VornBadge.h"
#include "VornDocKit/Blocks/ChipInput/VornChipInput.h"
#include "VornDocKit/Blocks/RecipientPicker/RecipientPickerBlockView.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using PickerStyle = VornRecipientPickerStyle;

namespace {

TEST(RecipientPickerStyle, ModesWordsAndTheSpokenHead)
{
    // from() trims, ignores case and falls back to single for unknown, null or absent words.
    const std::pair<std::optional<QString>, VornRecipientMode> words[] = {
        {"multi", VornRecipientMode::multi},   {" Multi ", VornRecipientMode::multi}, {"single", VornRecipientMode::single},
        {"everything", VornRecipientMode::single}, {QString(), VornRecipientMode::single}, {std::nullopt, VornRecipientMode::single}};
    for (const auto& [word, mode] : words) {
        EXPECT_EQ(VornRecipientModes::from(word), mode) << word.value_or("nil").toStdString();
        EXPECT_EQ(RecipientPickerBlockView::isMultiMode(word), mode == VornRecipientMode::multi);
    }
    // fromRaw() is the strict form: one leading space is enough to get no mode at all, where
    // from() would accept the word.
    EXPECT_EQ(VornRecipientModes::fromRaw(u" multi"), std::nullopt);
    EXPECT_EQ(VornRecipientModes::fromRaw(u"multi"), VornRecipientMode::multi);

    // Source and action are trimmed before they are stored, and the spoken head is built from the
    // trimmed source.
    const PickerStyle multi = PickerStyle::resolve(VornRecipientMode::multi, " contacts ", " /messages/new ", true);
    EXPECT_EQ(multi, (PickerStyle{VornRecipientMode::multi, true, "Recipients", "multi", "Add people…", "Add", "contacts", true,
                                  "/messages/new", true, "Recipients. contacts"}));
    EXPECT_TRUE(multi.canSubmit());
    // A source of two spaces counts as absent, so the head says "no source". The action "send" is
    // still recorded although nothing can be submitted.
    const PickerStyle single = PickerStyle::resolve(VornRecipientMode::single, "  ", "send", false);
    EXPECT_EQ(single, (PickerStyle{VornRecipientMode::single, false, "Recipient", "single", "Choose someone…", "Done", std::nullopt, false,
                                   "send", false, "Recipient. no source"}));
    EXPECT_FALSE(single.canSubmit());

    // Each row loses 0.08 from 0.5 and stops at zero: row 6 gives 0.5 - 0.48 = 0.02, and row 7
    // would give -0.06, so it reads 0. The subtraction is not exact in doubles, hence the
    // tolerance.
    const std::pair<int, double> fractions[] = {{0, 0.5}, {1, 0.42}, {2, 0.34}, {6, 0.02}, {7, 0}, {40, 0}};
    for (const auto& [at, fraction] : fractions) EXPECT_NEAR(PickerStyle::rowWidthFraction(at), fraction, 1e-9) << at;

    EXPECT_TRUE(RecipientPickerBlockView::activation(" /messages/new "));
    EXPECT_FALSE(RecipientPickerBlockView::activation("send"));
    EXPECT_FALSE(RecipientPickerBlockView::activation(std::nullopt));
}

class RecipientPickerDocument : public KitDocumentWindow {
protected:
    RecipientPickerDocument() : KitDocumentWindow(440, 900) {}
    // The pickers come back in document order. They belong to the drawn document, so fetch them
    // again after the renderer shows something else.
    QList<VornRecipientPicker*> draw(const QString& markup)
    {
        drawDocument(markup);
        QList<VornRecipientPicker*> pickers;
        for (auto* view : renderer->findChildren<RecipientPickerBlockView*>(QStringLiteral("vorndoc.recipientPicker")))
            pickers << view->picker();
        return pickers;
    }
};

// The first picker has a source, a mode and a route padded with spaces; the second has only an
// action that is no route. The tests index them as 0 and 1.
const QString pickers = QStringLiteral("::recipient-picker[source=contacts mode=multi on-submit=\" /messages/new \"]\n::\n\n"
                                       "::recipient-picker[on-submit=send]\n::\n");

TEST_F(RecipientPickerDocument, ARoutedSubmitPostsItsRouteAndTheRestIsInert)
{
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    const QList<VornRecipientPicker*> drawn = draw(pickers);
    ASSERT_EQ(drawn.size(), 2);
    VornRecipientPicker* routed = drawn[0];
    EXPECT_EQ(routed->heading()->text(), QStringLiteral("Recipients"));
    // Plain text format keeps the label from reading tags as rich text.
    EXPECT_EQ(routed->heading()->textFormat(), Qt::PlainText);
    EXPECT_EQ(routed->modeChip()->props().text, QStringLiteral("multi"));
    EXPECT_TRUE(routed->sourceText()->isVisible());
    EXPECT_EQ(routed->sourceText()->text(), QStringLiteral("contacts"));
    // The props already hold the route without the spaces written in the markup. A block view
    // built directly from a padded string keeps the padding in its props, so here the trim happens
    // earlier.
    EXPECT_EQ(routed->props().onSubmitAction, QStringLiteral("/messages/new"));
    EXPECT_EQ(routed->style().action, QStringLiteral("/messages/new"));
    EXPECT_EQ(routed->chipField()->field()->placeholderText(), QStringLiteral("Add people…"));
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(routed->head());
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("Recipients. contacts"));
    // No children: the head is read as one element, not as heading, chip and source in turn.
    EXPECT_EQ(head->childCount(), 0);
    QAccessibleInterface* submit = QAccessible::queryAccessibleInterface(routed->submitButton());
    EXPECT_EQ(submit->text(QAccessible::Name), QStringLiteral("Add"));
    EXPECT_EQ(submit->text(QAccessible::Description), QStringLiteral("Hands the chosen recipients to the host this block is wired to"));
    EXPECT_TRUE(routed->submitButton()->isEnabled());

    // Geometry: 14 around, 10 between the parts, the registry's name at the head's trailing end, the
    // skeleton rows 40 high and 6 apart with bars of half, 0.42 and 0.34 of the room beside the circle.
    EXPECT_EQ(routed->head()->pos(), QPoint(14, 14));
    // QRect::bottom() is the last row inside the rectangle, so the free space to the next widget
    // is y - bottom - 1.
    EXPECT_EQ(routed->chipField()->y() - routed->head()->geometry().bottom() - 1, 10);
    EXPECT_EQ(routed->sourceText()->geometry().right(), routed->head()->width() - 1);
    const QList<QWidget*> rows = routed->skeletonRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->y() - routed->chipField()->geometry().bottom() - 1, 10);
    for (QWidget* row : rows) {
        EXPECT_EQ(row->height(), 40);
        EXPECT_EQ(row->x(), 14);
        EXPECT_EQ(row->width(), routed->width() - 28);
        // The skeleton rows are placeholders without data, so assistive technology is told to pass
        // over them.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(row)->state().invisible);
    }
    EXPECT_EQ(rows[1]->y() - rows[0]->geometry().bottom() - 1, 6);
    // 11 is one step past the last pixel row plus the gap of 10.
    EXPECT_EQ(routed->submitButton()->pos(), QPoint(14, rows[2]->geometry().bottom() + 11));
    EXPECT_EQ(routed->height() - routed->submitButton()->geometry().bottom() - 1, 14);
    grabOnSchemeGround(*window, "vorndockit-recipient-picker", "document");

    // The chip field takes any number of entries in either mode; none of them reaches the host.
    VornRecipientPicker* recorded = drawn[1];
    // The third name repeats the first in another case. Clearing after Return starts each entry
    // from an empty field, whether or not the last one was accepted.
    for (const QString& name : {QStringLiteral("Pellor"), QStringLiteral("Mirae"), QStringLiteral("pellor")}) {
        QTest::keyClicks(recorded->chipField()->field(), name);
        QTest::keyClick(recorded->chipField()->field(), Qt::Key_Return);
        recorded->chipField()->field()->clear();
    }
    // Duplicates are matched without regard to case, and the first spelling stays.
    EXPECT_EQ(recorded->chipField()->committed(), (QStringList{"Pellor", "Mirae"}));

    QTest::mouseClick(routed->submitButton(), Qt::LeftButton);
    QTest::mouseClick(routed->submitButton(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[0], (QList<QVariant>{QStringLiteral("/messages/new")}));
    // Two clicks send the route twice; repeats are not merged.
    EXPECT_EQ(navigations[1], navigations[0]);

    // Not a route: recorded, disabled, single.
    EXPECT_EQ(recorded->style().action, QStringLiteral("send"));
    EXPECT_FALSE(recorded->submitButton()->isEnabled());
    EXPECT_EQ(recorded->heading()->text(), QStringLiteral("Recipient"));
    EXPECT_FALSE(recorded->sourceText()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(recorded->head())->text(QAccessible::Name), QStringLiteral("Recipient. no source"));
    QTest::mouseClick(recorded->submitButton(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    // The spy counts from the start of the test, so 2 still means the two clicks on the routed
    // picker.
    EXPECT_EQ(navigations.size(), 2);

    // An unchanged re-parse keeps what the reader typed.
    EXPECT_EQ(draw(pickers)[1]->chipField()->committed(), (QStringList{"Pellor", "Mirae"}));
}

// The listener replaces the whole document in answer to the click, which removes the picker that
// was clicked. The route must be heard once and no picker may be left.
TEST_F(RecipientPickerDocument, AHostMayReplaceTheDocumentWhenItHearsTheRoute)
{
    const QList<VornRecipientPicker*> drawn = draw(pickers);
    int heard = 0;
    const auto connection = QObject::connect(&VornDocNavigator::shared(), &VornDocNavigator::navigate, window.get(), [&](const QString&) {
        ++heard;
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("# New message\n")));
    });
    QTest::mouseClick(drawn[0]->submitButton(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    // The navigator outlives this test and the lambda holds heard by reference, so the connection
    // has to end here.
    QObject::disconnect(connection);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(renderer->findChild<RecipientPickerBlockView*>(), nullptr);
}

TEST(RecipientPickerView, OnlyACallbackWiresTheSubmit)
{
    kitTestApp();
    int submitted = 0;
    VornRecipientPicker wired({.onSubmit = [&] { ++submitted; }});
    wired.resize(360, wired.sizeHint().height());
    wired.show();
    EXPECT_TRUE(wired.submitButton()->isEnabled());
    QTest::mouseClick(wired.submitButton(), Qt::LeftButton);
    EXPECT_EQ(submitted, 1);
    // An action alone is only recorded: even a proper route leaves the button disabled while no
    // callback is given.
    VornRecipientPicker recorded({.onSubmitAction = "/messages/new"});
    EXPECT_FALSE(recorded.submitButton()->isEnabled());
    EXPECT_EQ(recorded.style().action, QStringLiteral("/messages/new"));

    // The adapter supplies the callback for a route, which is why the same action enables the
    // button here. Props keep the padded text; the resolved style holds the trimmed one.
    const RecipientPickerBlockView adapter(QString(), QStringLiteral(" Multi "), QStringLiteral(" /messages/new "));
    EXPECT_EQ(adapter.picker()->props().onSubmitAction, QStringLiteral(" /messages/new "));
    EXPECT_EQ(adapter.picker()->style().action, QStringLiteral("/messages/new"));
    EXPECT_TRUE(adapter.picker()->style().isMulti);
    EXPECT_TRUE(adapter.picker()->submitButton()->isEnabled());

    // The bare picker draws the whole card: heading, chip, prompt, three rows and a disabled Done.
    VornRecipientPicker bare;
    EXPECT_EQ(bare.heading()->text(), QStringLiteral("Recipient"));
    EXPECT_EQ(bare.modeChip()->props().text, QStringLiteral("single"));
    EXPECT_EQ(bare.chipField()->field()->placeholderText(), QStringLiteral("Choose someone…"));
    EXPECT_EQ(bare.skeletonRows().size(), 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bare.submitButton())->text(QAccessible::Name), QStringLiteral("Done"));
    EXPECT_FALSE(bare.submitButton()->isEnabled());
}

} // namespace
