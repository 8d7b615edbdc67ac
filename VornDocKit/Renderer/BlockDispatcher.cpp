/*
 * Turns a parsed block into a widget and later pushes new payloads into that widget. Both paths
 * look the kind up through `find`, which tries the registry's own slots first and then its base,
 * so a small registry can override single kinds of the shared one. `create` has to come first for
 * a view: it gives the widget its name and its environment, and `update` relies on the view having
 * been made for the same kind. The kind's number indexes the name tables and the slots alike.
 */
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include "VornDocKit/Blocks/BlockViews.h"
#include "VornDocKit/Renderer/BlockPlaceholder.h"

#include <QWidget>

namespace VornDocKit {

using VorndocRender::NativeBlock;

QString blockKindName(NativeBlock::Case kind)
{
    // The order is the contract: entry n - 1 names the case numbered n, so the case with value 4
    // reads names[3], "dataTable". A kind inserted in the middle shifts all names after it, and
    // the table must grow together with blockKindCount.
    static constexpr const char16_t* names[blockKindCount] = {
         u"markdown", u"callout", u"code", u"dataTable", u"tasks", u"decision", u"metric", u"summary", u"figure",
         u"video", u"tabs", u"columns", u"quote", u"cta", u"testimonial", u"faq", u"details", u"divider", u"hero",
         u"features", u"steps", u"stats", u"comparison", u"toc", u"beforeAfter", u"pipeline", u"form", u"gallery",
         u"sectionContainer", u"appShell", u"panelSlot", u"preset", u"sidebar", u"panel", u"tabBar", u"tabContent",
         u"toolbar", u"drawer", u"modal", u"commandPalette", u"codeEditor", u"blockEditor", u"terminal",
         u"navTree", u"badge", u"suggestionChips", u"chatThread", u"chatInputSimple", u"chipInput", u"progress",
         u"logStream", u"problemList", u"list", u"board", u"filterBar", u"search", u"recipientPicker", u"qr",
         u"site", u"page", u"nav", u"heroImage", u"footer", u"embed", u"pricingTable", u"productCard", u"chart",
         u"row", u"infoCard", u"diagram", u"banner", u"cite", u"bibliography", u"gate", u"productGrid",
         u"postGrid", u"slide", u"splitPane", u"style", u"dropdownSelect", u"segmentedControl", u"route",
         u"action", u"model", u"app", u"logo", u"auth", u"appDeploy", u"booking", u"schema", u"chatInput",
         u"store", u"appEnv", u"binding", u"picker", u"when", u"compute", u"flow", u"schedule", u"build", u"cicd",
         u"concurrency", u"crates", u"dashboard", u"infraDatabase", u"deploy", u"deployUrls", u"domains",
         u"editor", u"infraEnv", u"feed", u"health", u"hours", u"marquee", u"carousel", u"smoke", u"use",
         u"volumes", u"related", u"turn", u"timeline", u"output", u"aiGenerated", u"alternatives", u"aiContext",
         u"countdown", u"css", u"footnote", u"kernel", u"logoCloud", u"subscribe", u"notes",
    };
    const int number = static_cast<int>(kind);
    // The value may come from outside the known range, 0 included, and is checked before it
    // indexes the table.
    if (number < 1 || number > blockKindCount) return QStringLiteral("unknown");
    return QString::fromUtf16(names[number - 1]);
}

const QString& blockCellName(NativeBlock::Case kind)
{
    // Every kept view is checked against its name at each re-parse: the names are not built again.
    static const std::array<QString, blockKindCount + 1> names = [] {
        std::array<QString, blockKindCount + 1> built;
        // Starts at 0 on purpose: blockKindName(0) gives "unknown", so slot 0 holds
        // "vorndoc.unknown", which the look-up below uses for numbers out of range.
        for (int number = 0; number <= blockKindCount; ++number)
            built[std::size_t(number)] = QStringLiteral("vorndoc.") + blockKindName(NativeBlock::Case(number));
        return built;
    }();
    const int number = static_cast<int>(kind);
    return names[number >= 1 && number <= blockKindCount ? std::size_t(number) : 0];
}

BlockRegistry& BlockRegistry::shared()
{
    // Filled inside the static's initializer, so the first caller gets a registry that already has
    // its views. registerBlockViews must work on the `kit` it is handed; calling shared() from
    // there would re-enter this initialization.
    static BlockRegistry& registry = []() -> BlockRegistry& {
        static BlockRegistry kit;
        registerBlockViews(kit);
        return kit;
    }();
    return registry;
}

void BlockRegistry::add(NativeBlock::Case kind, BlockViewKind view)
{
    // Replaces an earlier registration of the kind. Slots are indexed by the case number itself,
    // without the - 1 of the name table, and `at` throws for a number past the last slot.
    kinds_.at(static_cast<std::size_t>(kind)) = std::move(view);
}

void BlockRegistry::remove(NativeBlock::Case kind)
{
    // Clears this registry's own slot only; a view the base has for the kind shows through again.
    kinds_.at(static_cast<std::size_t>(kind)).reset();
}

const BlockViewKind* BlockRegistry::find(NativeBlock::Case kind) const
{
    // The result points into a slot of this registry or of a base, so don't hold it across an
    // `add` or `remove` of that kind.
    const auto index = static_cast<std::size_t>(kind);
    if (index < kinds_.size() && kinds_[index]) return &*kinds_[index];
    return base_ ? base_->find(kind) : nullptr;
}

QWidget* BlockRegistry::create(const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) const
{
    const QString kind = blockKindName(block.kind());
    QWidget* view = nullptr;
    // Tested before the look-up, so that the limit also holds for registered containers: a block
    // at level 63 is still built, one at 64 becomes the card and its children are not visited.
    if (environment.dispatchLevel >= maxDispatchLevel) {
        view = new BlockPlaceholder(QStringLiteral("nested too deep"), parent);
        view->setObjectName(QStringLiteral("vorndoc.nestedTooDeep"));
    } else if (const BlockViewKind* registered = find(block.kind()); registered && !block.empty()) {
        view = registered->create(block, environment, parent);
        view->setObjectName(blockCellName(block.kind()));
    } else {
        view = new BlockPlaceholder(kind, parent);
        view->setObjectName(QStringLiteral("vorndoc.placeholder.") + kind);
    }
    // Set after the factory has run: a factory must read the `environment` it is passed, not look
    // it up on its new widget.
    VornDocEnvironment::set(view, environment);
    return view;
}

bool BlockRegistry::update(QWidget* view, const NativeBlock& block, const VornDocEnvironment& environment,
                           bool environmentChanged) const
{
    // Comes before the payload, so that the kind's update function finds the new environment on
    // the widget too.
    if (environmentChanged) VornDocEnvironment::set(view, environment);
    // Placeholders and the too-deep card hold nothing of the payload.
    if (qobject_cast<const BlockPlaceholder*>(view)) return true;
    // A false result leaves the old view in place with its old payload; replacing it is up to the
    // caller.
    const BlockViewKind* registered = find(block.kind());
    if (!registered || !registered->update) return false;
    registered->update(view, block, environment);
    return true;
}

} // namespace VornDocKit
