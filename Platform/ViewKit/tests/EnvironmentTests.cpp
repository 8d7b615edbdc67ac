/*
 * Exercises Environment on small trees of real widgets: values set on one widget are looked up
 * from its descendants, and change events are counted as they arrive. One helper widget tallies
 * those events, and another reads its value only while painting, which ties a change to what is
 * drawn. Each test builds its own tree under a stack-allocated root or scroll area, which deletes
 * the children when the test ends.
 */
#include "Platform/ViewKit/Environment.h"
#include "TestApp.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using Platform::ViewKit::Environment;

namespace {

class ChangeCounter : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* e) override {
        // Counts before handing the event on, so the base class still handles it as usual.
        if (e->type() == Environment::changeEventType()) ++changes;
        return QWidget::event(e);
    }
};

TEST(Environment, NearestSetterWinsAndDefaultsApplyWithoutOne) {
    testApp();
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    // Nothing is set yet, so the caller's fallback of 7 comes back; later reads keep passing 7 so
    // that a missed lookup would show.
    EXPECT_EQ(Environment::value(leaf, "size", 7), 7);

    Environment::set(&root, "size", 1);
    EXPECT_EQ(Environment::value(leaf, "size", 7), 1);
    Environment::set(middle, "size", 2);
    EXPECT_EQ(Environment::value(leaf, "size", 7), 2);
    // A lookup goes upwards only: the 2 set on the child leaves the root's own 1 untouched.
    EXPECT_EQ(Environment::value(&root, "size", 7), 1);

    Environment::remove(middle, "size");
    EXPECT_EQ(Environment::value(leaf, "size", 7), 1);
}

TEST(Environment, OnlyARealChangeNotifiesTheSubtree) {
    testApp();
    QWidget root;
    auto* child = new ChangeCounter(&root);
    auto* grandChild = new ChangeCounter(child);
    Environment::set(&root, "tint", QStringLiteral("green"));
    EXPECT_EQ(child->changes, 1);
    EXPECT_EQ(grandChild->changes, 1);
    // An equal value sends no event, so the count stays at 1 until the value differs.
    Environment::set(&root, "tint", QStringLiteral("green"));
    EXPECT_EQ(grandChild->changes, 1);
    Environment::set(&root, "tint", QStringLiteral("red"));
    EXPECT_EQ(grandChild->changes, 2);
}

TEST(Environment, ASubtreeThatDefersHearsThroughItsOwnerAndWhenTold) {
    testApp();
    QWidget root;
    auto* near = new ChangeCounter(&root);
    auto* deferring = new ChangeCounter(&root);
    auto* below = new ChangeCounter(deferring);
    int deferred = 0;
    Environment::deferChanges(deferring, [&] { ++deferred; });
    Environment::set(&root, "tint", QStringLiteral("green"));
    EXPECT_EQ(near->changes, 1);
    EXPECT_EQ(deferring->changes + below->changes, 0) << "the walk went into the subtree that defers";
    EXPECT_EQ(deferred, 1);
    EXPECT_EQ(Environment::value(below, "tint", QString()), QStringLiteral("green")) << "the value reads through at once";
    Environment::notify(deferring);
    EXPECT_EQ(deferring->changes, 1);
    EXPECT_EQ(below->changes, 1);
    // A change made inside it is its own, and told at once.
    Environment::set(deferring, "tint", QStringLiteral("red"));
    EXPECT_EQ(below->changes, 2);
    // An empty callback ends the deferral, so the next change on the root walks into this subtree
    // again.
    Environment::deferChanges(deferring, {});
    Environment::set(&root, "tint", QStringLiteral("blue"));
    // Three events: the explicit notify, its own set to red, and now blue on the root, which
    // arrives even though red is set here. The callback count stays at 1 through the last two.
    EXPECT_EQ(deferring->changes, 3);
    EXPECT_EQ(deferred, 1);
}

}  // namespace

namespace {

// A row that paints the value it reads at paint time, as a view resolving its colours then does.
class PaintedRow : public QWidget {
public:
    // The fixed height keeps the resizable scroll area from squeezing the rows to fit: 400 rows
    // need at least 16,000 px against a 300 px window.
    explicit PaintedRow(QWidget* parent) : QWidget(parent) { setFixedHeight(40); }
    int paints = 0;
    int seen = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        seen = Environment::value(this, "shade", 0);
        // The modulo keeps the hue within 0 to 359: shade 1 gives 40, shade 2 gives 80.
        QPainter(this).fillRect(rect(), QColor::fromHsv(seen * 40 % 360, 120, 200));
    }
};

}  // namespace

// A value told to a long column repaints the rows that show in the window at once; the rows past its
// edge are not asked to repaint (they have no pixels on screen) and read the new value as they scroll in.
TEST(Environment, AChangeRepaintsTheRowsInTheWindowAndTheOthersAsTheyScrollIn) {
    testApp();
    QScrollArea window;
    window.resize(260, 300);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    std::vector<PaintedRow*> rows;
    for (int i = 0; i < 400; ++i) rows.push_back(new PaintedRow(content));
    for (PaintedRow* row : rows) column->addWidget(row);
    window.setWidget(content);
    window.setWidgetResizable(true);
    Environment::set(content, "shade", 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.front()->paints > 0; }));
    // Clears the paints from first showing, so later counts belong to the change alone.
    for (PaintedRow* row : rows) row->paints = 0;

    Environment::set(content, "shade", 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.front()->paints > 0; }));
    // Delivers paints still pending, so a late one to a distant row is counted before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.front()->seen, 2);
    int paintedFarAway = 0;
    // Row 50 starts at least 2,000 px down, well beyond the window.
    for (std::size_t i = 50; i < rows.size(); ++i) paintedFarAway += rows[i]->paints;
    EXPECT_EQ(paintedFarAway, 0) << "rows far past the window's edge were painted";

    window.verticalScrollBar()->setValue(rows[300]->y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows[300]->paints > 0; }));
    EXPECT_EQ(rows[300]->seen, 2);
}
