#include "Platform/ViewKit/Environment.h"
#include "TestApp.h"

#include <QWidget>
#include <gtest/gtest.h>

using Platform::ViewKit::Environment;

namespace {

class ChangeCounter : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == Environment::changeEventType()) ++changes;
        return QWidget::event(e);
    }
};

TEST(Environment, NearestSetterWinsAndDefaultsApplyWithoutOne) {
    testApp();
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    EXPECT_EQ(Environment::value(leaf, "size", 7), 7);

    Environment::set(&root, "size", 1);
    EXPECT_EQ(Environment::value(leaf, "size", 7), 1);
    Environment::set(middle, "size", 2);
    EXPECT_EQ(Environment::value(leaf, "size", 7), 2);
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
    Environment::deferChanges(deferring, {});
    Environment::set(&root, "tint", QStringLiteral("blue"));
    EXPECT_EQ(deferring->changes, 3);
    EXPECT_EQ(deferred, 1);
}

}  // namespace
