/*
 * Derives the name of a kind's view from the kind's own name, and reduces an action to its source
 * text.
 */
#include "VornDocKit/Renderer/BlockViewArguments.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

using Case = VorndocRender::NativeBlock::Case;

// Kinds outside the switch get their name with a capital first letter plus "BlockView":
// "dataTable" becomes "DataTableBlockView". A number that is no known kind comes out as
// "UnknownBlockView".
QString blockViewName(Case kind)
{
    switch (kind) {
    case Case::markdown: return QStringLiteral("MarkdownBlockView");
    case Case::chatInput: return QStringLiteral("RoutedChatInputBlockView");
    case Case::editor: return QStringLiteral("EditorMountBlockView");
    case Case::infraEnv: return QStringLiteral("EnvGroupBlockView");
    case Case::health: return QStringLiteral("HealthCheckBlockView");
    case Case::smoke: return QStringLiteral("SmokeChecksBlockView");
    default: break;
    }
    QString name = blockKindName(kind);
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name + QStringLiteral("BlockView");
}

std::optional<QString> flattenedAction(const std::optional<VorndocRender::NativeAction>& action)
{
    if (!action) return std::nullopt;
    // Only the written text is kept, so a view that needs the action's parts has to parse them
    // again.
    return action->raw;
}

} // namespace VornDocKit
