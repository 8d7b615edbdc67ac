/*
 * Adapts the parsed command block to the general palette widget. Items and routes are both derived
 * from the same command list and joined by position, so a chosen item's id finds its route. New
 * inputs pass through setInputs(), which rebuilds the props only on a real change.
 */
#include "VornDocKit/Blocks/CommandPalette/CommandPaletteBlockView.h"

#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base is initialized before the members, so propsFor() reads both arguments before they are
// moved from.
CommandPaletteBlockView::CommandPaletteBlockView(std::optional<QString> trigger, std::vector<VorndocRender::NativeCommandItem> items,
                                                 QWidget* parent)
    : VornCommandPalette(propsFor(trigger, items), parent), trigger_(std::move(trigger)), commands_(std::move(items))
{
    setObjectName(QStringLiteral("vorndoc.commandPalette"));
}

void CommandPaletteBlockView::setInputs(std::optional<QString> trigger, std::vector<VorndocRender::NativeCommandItem> items)
{
    // Unchanged inputs stop here, because setProps() would delete and rebuild the chip.
    if (trigger == trigger_ && items == commands_) return;
    trigger_ = std::move(trigger);
    commands_ = std::move(items);
    setProps(propsFor(trigger_, commands_));
}

QList<VornCommandItem> CommandPaletteBlockView::items(const std::vector<VorndocRender::NativeCommandItem>& commands)
{
    QList<VornCommandItem> out;
    out.reserve(static_cast<qsizetype>(commands.size()));
    for (size_t n = 0; n < commands.size(); ++n) {
        const auto& command = commands[n];
        std::optional<QString> action;
        if (command.action) action = VornCommandPaletteStyle::descriptor(command.action->verb, command.action->target);
        // The id must be formed exactly as in routes(): the third command is "2" in both.
        out << VornCommandItem{QString::number(n), command.label, command.description, action, command.icon, command.group};
    }
    return out;
}

QHash<QString, QString> CommandPaletteBlockView::routes(const std::vector<VorndocRender::NativeCommandItem>& commands)
{
    QHash<QString, QString> out;
    for (size_t n = 0; n < commands.size(); ++n)
        if (const auto& action = commands[n].action; action && action->raw.startsWith(u'/')) out.insert(QString::number(n), action->raw);
    return out;
}

VornCommandPalette::Props CommandPaletteBlockView::propsFor(const std::optional<QString>& trigger,
                                                            const std::vector<VorndocRender::NativeCommandItem>& commands)
{
    const QHash<QString, QString> routed = routes(commands);
    // The handler holds its own copy of the routes, so it does not depend on this call's locals. A
    // handler is set even when no command has a route, and a choice without one falls through with
    // no effect.
    return {items(commands), trigger, QString(), VornCommandPaletteStyle::Presentation::sheet, [routed](const VornCommandItem& item) {
                if (const auto route = routed.constFind(item.id); route != routed.constEnd()) emit VornDocNavigator::shared().navigate(*route);
            }};
}

void CommandPaletteBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::commandPalette,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* palette = parsed.get_if<block::CommandPalette>();
                      return new CommandPaletteBlockView(palette->trigger, palette->items, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* palette = parsed.get_if<block::CommandPalette>();
                      // The cast is unchecked, so this function must be given a view made by the
                      // one above.
                      static_cast<CommandPaletteBlockView*>(view)->setInputs(palette->trigger, palette->items);
                  }});
}

} // namespace VornDocKit
