/*
 * Sets document environment values on three nested widgets and checks what the innermost one reads
 * back and how many change events reach it. A value comes from the nearest ancestor that set it
 * and falls back to a default where none did. The event count rises only when a set alters
 * something.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;

namespace {

class EnvironmentChanges : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == Platform::ViewKit::Environment::changeEventType()) ++changes;
        return QWidget::event(e);
    }
};

TEST(DocumentEnvironment, DefaultsNearestSetterAndOnlyRealChanges)
{
    // Qt needs its application object before the first QWidget is constructed.
    kitTestApp();
    QWidget root;
    auto* container = new QWidget(&root);
    auto* block = new EnvironmentChanges(container);

    const VornDocEnvironment unset = VornDocEnvironment::of(block);
    EXPECT_EQ(unset.vornTheme, VornTheme::vornSimple());
    EXPECT_EQ(unset.vornChrome, VornChrome::system());
    EXPECT_EQ(unset.colorScheme, std::nullopt);

    VornTheme square = VornTheme::vornSimple();
    square.radiusCard = 0;
    setVornTheme(&root, square);
    EXPECT_EQ(block->changes, 1);
    EXPECT_EQ(VornDocEnvironment::of(block).vornTheme, square);

    // A container copies what it sees with its own override; the block sees both.
    VornDocEnvironment::set(container, VornDocEnvironment::of(container).withChrome(VornChrome::vornDark()));
    EXPECT_EQ(block->changes, 2);
    EXPECT_EQ(VornDocEnvironment::of(block).vornTheme, square);
    EXPECT_EQ(VornDocEnvironment::of(block).vornChrome, VornChrome::vornDark());
    EXPECT_EQ(VornDocEnvironment::of(&root).vornChrome, VornChrome::system());

    // An equal value, set again, changes nothing below.
    setVornTheme(&root, VornTheme(square));
    setVornChrome(container, VornChrome::vornDark());
    EXPECT_EQ(block->changes, 2);

    // The block's own set notifies the block itself: the count goes from 2 to 3 although nothing
    // above it moved.
    VornDocEnvironment::set(block, VornDocEnvironment::of(block).withColorScheme(Scheme::dark));
    EXPECT_EQ(VornDocEnvironment::of(block).scheme(), Scheme::dark);
    EXPECT_EQ(block->changes, 3);
}

} // namespace
