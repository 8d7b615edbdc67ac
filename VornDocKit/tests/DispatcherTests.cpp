/*
 * Checks how parsed blocks become widgets through a `BlockRegistry` and how a `BlockChildList`
 * keeps those widgets from one sync to the next. The first two tests call the registry directly
 * with one block of each kind. The others sync block lists into a `TestDocument`, whose list has
 * the registry build or update the small test views below. A test container syncs its own children
 * through the same registry, so one call at the top builds the whole nested tree. `kitTestApp()`
 * comes first in each test, because Qt needs its application object before any widget exists.
 */
#include "EveryKind.h"
#include "KitTestApp.h"
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/BlockPlaceholder.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

NativeBlock prose(const QString& text)
{
    block::Markdown payload;
    payload.content = text;
    return NativeBlock(std::move(payload));
}

NativeBlock divider()
{
    return NativeBlock(block::Divider{});
}

NativeBlock section(std::vector<NativeBlock> children)
{
    block::SectionContainer payload;
    payload.children = std::move(children);
    return NativeBlock(std::move(payload));
}

// A leaf that shows its text, counts the payloads pushed into it and keeps a bit of view state.
class TestProse : public QLabel {
public:
    using QLabel::QLabel;
    // No payload carries this flag, so it survives a sync only if the widget itself was kept.
    bool expanded = false;
    // Raised by the registered update callback alone; a view that was only created still reads 0.
    int updates = 0;
    // The environment of the latest create or update, which can lag behind the list's when a sync
    // pushes nothing into this view.
    VornDocEnvironment seen;
};

// A container that sets its children's depth as a container block does and keeps them by position.
class TestContainer : public QWidget {
public:
    // The `raised` level makes blocks inside this container count one dispatch level deeper than
    // the container itself.
    TestContainer(const BlockRegistry& registry, QWidget* parent)
        : QWidget(parent), layout_(new QVBoxLayout(this)), children_(layout_, BlockChildList::Level::raised, 0, registry)
    {
        layout_->setContentsMargins(4, 4, 4, 4);
    }
    void show(const NativeBlock& block, const VornDocEnvironment& environment)
    {
        // Only `depth` is raised here, on a copy, so siblings of this container are unaffected.
        // The dispatch level is left to the child list.
        VornDocEnvironment inside = environment;
        inside.depth = environment.depth + 1;
        // The payload pointer is used unchecked, so this view may be registered for
        // `sectionContainer` alone.
        children_.sync(block.get_if<block::SectionContainer>()->children, inside);
    }
    BlockChildList& children() { return children_; }

private:
    // Has to stay above `children_`: members initialise in declaration order, and the list is
    // built from this pointer.
    QVBoxLayout* layout_;
    BlockChildList children_;
};

// Registers two callbacks per kind: the first creates a view, the second pushes a changed payload
// into a kept one. Kinds not added here, such as the divider, draw as placeholders.
void registerTestViews(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::markdown,
                 {[](const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      auto* view = new TestProse(block.get_if<block::Markdown>()->content, parent);
                      view->seen = environment;
                      return view;
                  },
                  [](QWidget* view, const NativeBlock& block, const VornDocEnvironment& environment) {
                      auto* prose = static_cast<TestProse*>(view);
                      prose->setText(block.get_if<block::Markdown>()->content);
                      prose->seen = environment;
                      ++prose->updates;
                  }});
    registry.add(NativeBlock::Case::sectionContainer,
                 {[&registry](const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      // The registry is captured by reference and used again for nested children,
                      // so it must outlive these views. The tests declare it before the document
                      // for that reason.
                      auto* view = new TestContainer(registry, parent);
                      // Creation fills the container through the same call as an update, which is
                      // where the recursion into nested blocks happens.
                      view->show(block, environment);
                      return view;
                  },
                  [](QWidget* view, const NativeBlock& block, const VornDocEnvironment& environment) {
                      static_cast<TestContainer*>(view)->show(block, environment);
                  }});
}

// A top-level list as a renderer keeps one.
struct TestDocument {
    // The `kept` level adds nothing, so top-level blocks sit at dispatch level 0 and the first
    // container's children at 1.
    explicit TestDocument(const BlockRegistry& registry)
        : layout(new QVBoxLayout(&root)), children(layout, BlockChildList::Level::kept, 0, registry)
    {
    }
    // Declared first because the layout is installed on it and the list is then built on that
    // layout. It also goes last, after the list that refers to its contents.
    QWidget root;
    QVBoxLayout* layout;
    BlockChildList children;
};

TEST(BlockDispatcher, EveryKindWithoutAViewDrawsAPlaceholderNamingIt)
{
    kitTestApp();
    // Nothing is registered, so each `create` below has to fall back to a placeholder.
    BlockRegistry empty;
    QWidget parent;
    QSet<QString> names;
    const std::vector<NativeBlock> blocks = oneBlockOfEveryKind();
    // A new block kind changes this count, the other 132s in these tests and possibly the indexes
    // checked at the end.
    ASSERT_EQ(blocks.size(), 132u);
    for (const NativeBlock& block : blocks) {
        const QString kind = blockKindName(block.kind());
        QWidget* view = empty.create(block, {}, &parent);
        EXPECT_EQ(view->objectName(), "vorndoc.placeholder." + kind);
        ASSERT_NE(dynamic_cast<BlockPlaceholder*>(view), nullptr);
        EXPECT_EQ(static_cast<BlockPlaceholder*>(view)->text(), kind);
        names << kind;
    }
    // The set drops duplicates, so a full count shows that no two kinds share a name.
    EXPECT_EQ(names.size(), 132);
    // A few by their place in case order.
    EXPECT_EQ(blockKindName(blocks[0].kind()), "markdown");
    EXPECT_EQ(blockKindName(blocks[3].kind()), "dataTable");
    EXPECT_EQ(blockKindName(blocks[90].kind()), "chatInput");
    EXPECT_EQ(blockKindName(blocks[109].kind()), "infraEnv");
    EXPECT_EQ(blockKindName(blocks[131].kind()), "notes");
}

TEST(BlockDispatcher, ARegisteredKindGetsItsOwnViewAndNothingAroundIt)
{
    kitTestApp();
    BlockRegistry recording;
    QList<NativeBlock::Case> made;
    for (const NativeBlock& block : oneBlockOfEveryKind())
        recording.add(block.kind(), {[&made](const NativeBlock& b, const VornDocEnvironment&, QWidget* parent) {
                                         made << b.kind();
                                         return new QWidget(parent);
                                     },
                                     {}});
    QWidget parent;
    for (const NativeBlock& block : oneBlockOfEveryKind()) {
        QWidget* view = recording.create(block, {}, &parent);
        EXPECT_EQ(view->objectName(), "vorndoc." + blockKindName(block.kind()));
        // The view hangs directly on the given parent, with no wrapper widget between them.
        EXPECT_EQ(view->parentWidget(), &parent);
    }
    ASSERT_EQ(made.size(), 132);
    // Case values start at 1 and follow the list's order: `made[0]` is 1 and `made[131]` is 132.
    for (int i = 0; i < 132; ++i) EXPECT_EQ(static_cast<int>(made[i]), i + 1);
}

TEST(BlockChildList, KeepsChildrenByPositionAndKind)
{
    kitTestApp();
    BlockRegistry registry;
    registerTestViews(registry);
    TestDocument document(registry);

    document.children.sync({prose("a"), prose("b"), divider()}, {});
    auto* first = static_cast<TestProse*>(document.children.widgetAt(0));
    auto* second = static_cast<TestProse*>(document.children.widgetAt(1));
    QWidget* third = document.children.widgetAt(2);
    EXPECT_EQ(third->objectName(), "vorndoc.placeholder.divider");
    first->expanded = true;

    // Equal payloads push nothing; a changed one is pushed into the kept widget; a kind change at one
    // index replaces only that widget; a new block is added at the end.
    document.children.sync({prose("a"), prose("b2"), prose("c"), prose("d")}, {});
    EXPECT_EQ(document.children.widgetAt(0), first);
    EXPECT_EQ(first->updates, 0);
    EXPECT_TRUE(first->expanded);
    EXPECT_EQ(document.children.widgetAt(1), second);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(second->text(), "b2");
    // Index 2 went from divider to markdown, and a widget of one kind can't take the payload of
    // another.
    EXPECT_NE(document.children.widgetAt(2), third);
    EXPECT_EQ(document.children.widgetAt(2)->objectName(), "vorndoc.markdown");
    ASSERT_EQ(document.children.count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(document.layout->itemAt(i)->widget(), document.children.widgetAt(i));

    // The three surplus widgets must have left both the layout and the root when `sync` returns,
    // as no events are processed before the checks.
    document.children.sync({prose("a")}, {});
    EXPECT_EQ(document.children.count(), 1);
    EXPECT_EQ(document.layout->count(), 1);
    EXPECT_EQ(document.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
}

// Wraps the leaf from the inside out: 2 containers give section(section(leaf)), and 0 give back
// the leaf itself.
NativeBlock nested(int containers, NativeBlock leaf)
{
    for (int i = 0; i < containers; ++i) {
        // Filled with `push_back` because a braced list would copy its element, and with it the
        // whole tree built so far, on each pass.
        std::vector<NativeBlock> children;
        children.push_back(std::move(leaf));
        leaf = section(std::move(children));
    }
    return leaf;
}

TEST(BlockChildList, AHostCallbackReachesABlockSixDeepAndFollowsAChange)
{
    kitTestApp();
    BlockRegistry registry;
    registerTestViews(registry);
    TestDocument document(registry);

    QStringList heard;
    VornDocEnvironment environment;
    environment.host.toolbarInvoke = std::function<void(const QString&)>([&](const QString& a) { heard << "one:" + a; });
    document.children.sync({nested(6, prose("deep"))}, environment);
    auto* leaf = document.root.findChild<TestProse*>(QStringLiteral("vorndoc.markdown"));
    ASSERT_NE(leaf, nullptr);
    // The outermost container is at level 0 and each of the six raises its children by one, so the
    // leaf sees 6.
    EXPECT_EQ(leaf->seen.dispatchLevel, 6);
    EXPECT_EQ(leaf->seen.depth, 6);
    EXPECT_EQ(VornDocEnvironment::of(leaf).dispatchLevel, 6);
    leaf->seen.host.toolbarInvoke(QStringLiteral("/a"));
    leaf->expanded = true;

    // A new callback on the renderer reaches the same kept leaf.
    environment.host.toolbarInvoke = std::function<void(const QString&)>([&](const QString& a) { heard << "two:" + a; });
    // The blocks equal the earlier ones and only the callback differs, so the environment must
    // travel down even when no payload changed.
    document.children.sync({nested(6, prose("deep"))}, environment);
    EXPECT_EQ(document.root.findChild<TestProse*>(QStringLiteral("vorndoc.markdown")), leaf);
    EXPECT_TRUE(leaf->expanded);
    // Looked up from the widget, not read from `seen`, which is refreshed only if the update
    // callback runs.
    VornDocEnvironment::of(leaf).host.toolbarInvoke(QStringLiteral("/b"));
    EXPECT_EQ(heard, (QStringList{"one:/a", "two:/b"}));
}

TEST(BlockChildList, FiveThousandNestedContainersStopAtTheLevelCap)
{
    kitTestApp();
    BlockRegistry registry;
    registerTestViews(registry);
    TestDocument document(registry);

    document.children.sync({nested(5000, prose("bottom"))}, {});
    // The test views carry no meta-object of their own: find them by the names the dispatcher gives.
    EXPECT_EQ(document.root.findChildren<QWidget*>(QStringLiteral("vorndoc.sectionContainer")).size(),
              maxDispatchLevel);
    const QList<QWidget*> tooDeep = document.root.findChildren<QWidget*>(QStringLiteral("vorndoc.nestedTooDeep"));
    ASSERT_EQ(tooDeep.size(), 1);
    EXPECT_EQ(VornDocEnvironment::of(tooDeep[0]).dispatchLevel, maxDispatchLevel);
    EXPECT_EQ(document.root.findChild<QWidget*>(QStringLiteral("vorndoc.markdown")), nullptr);
}

} // namespace
