/*
 * Shows a parsed app block as a manifest with its child blocks listed beneath. Construction and
 * later updates both pass the children through syncChildren(), which hands the list those to be
 * shown, and registerIn() gives the registry one function to make the view and one to update it.
 */
#include "VornDocKit/Blocks/App/AppBlockView.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base is constructed before list_, which needs the layout that childrenLayout() returns.
AppBlockView::AppBlockView(const block::App& app, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornAppManifest(props(app), Unbuilt{}, parent), list_(childrenLayout(), BlockChildList::Level::raised, 0, registry)
{
    syncChildren(app, environment);
    childrenChanged();
}

bool AppBlockView::syncChildren(const block::App& app, const VornDocEnvironment& environment)
{
    VornDocEnvironment inside = environment;
    inside.depth = environment.depth + 1;
    const int before = list_.count();
    // The parser hands the body's leading prose over as prose blocks too; the head already shows it as the
    // subtitle, so the band starts at the first block the manifest declares rather than saying it twice.
    std::size_t first = 0;
    // With leading prose, the children markdown, markdown, image, markdown give first = 2, so
    // later markdown stays. If all are markdown, the list gets none.
    if (VornAppManifestStyle::leadingProse(app.content))
        while (first < app.children.size() && app.children[first].kind() == NativeBlock::Case::markdown) ++first;
    if (first == 0) list_.sync(app.children, inside);
    else list_.sync(std::vector<NativeBlock>(app.children.begin() + std::ptrdiff_t(first), app.children.end()), inside);
    // Reports a change in number only; children replaced one for one return false.
    return before != list_.count();
}

void AppBlockView::setInputs(const block::App& app, const VornDocEnvironment& environment)
{
    const bool countChanged = syncChildren(app, environment);
    const Props next = props(app);
    // Children are already synced here, so either call meets the new list. Equal props and an
    // equal count call neither.
    if (next != VornAppManifest::props()) setProps(next);
    else if (countChanged) childrenChanged();
}

void AppBlockView::registerIn(BlockRegistry& registry)
{
    // The maker keeps a reference to the registry, which must therefore outlive it. Both functions
    // dereference the app block unchecked, and the updater also casts its view unchecked, so they
    // accept only app blocks and views made here.
    registry.add(NativeBlock::Case::app,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new AppBlockView(*parsed.get_if<block::App>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<AppBlockView*>(view)->setInputs(*parsed.get_if<block::App>(), environment);
                  }});
}

} // namespace VornDocKit
