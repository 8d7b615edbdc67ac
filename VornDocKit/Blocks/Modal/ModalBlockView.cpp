/*
 * Adapts a parsed modal block to the VornModal widget. setInputs passes the children through
 * drawn, which pairs them with the content keys of keyedChildren and wraps them in create and
 * update closures that call the registry. registerIn connects the view to that same registry, so
 * nested blocks are dispatched the same way.
 */
#include "VornDocKit/Blocks/Modal/ModalBlockView.h"

#include <QHash>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

ModalBlockView::ModalBlockView(const block::Modal& modal, const VornDocEnvironment& environment,
                               const BlockRegistry& registry, QWidget* parent)
    : VornModal({modal.name, modal.title}, {}, parent), registry_(registry)
{
    // The base starts with no children because drawing them needs registry_, which is set after
    // the base is built.
    setInputs(modal, environment);
}

void ModalBlockView::setInputs(const block::Modal& modal, const VornDocEnvironment& environment)
{
    setChildren(drawn(modal.children, environment.depth, environment, registry_));
    setProps({modal.name, modal.title});
}

std::vector<std::pair<QString, NativeBlock>> ModalBlockView::keyedChildren(const std::vector<NativeBlock>& children)
{
    std::vector<std::pair<QString, NativeBlock>> keyed;
    keyed.reserve(children.size());
    QHash<qint64, int> seen;
    for (const NativeBlock& child : children) {
        const auto hash = qint64(child.hashValue(0));
        // Counts earlier twins so that keys stay unique: hashes 7, 9, 7 give "7#0", "9#0", "7#1".
        // A different block inserted in front changes none of them.
        const int ordinal = seen.value(hash, 0);
        seen.insert(hash, ordinal + 1);
        keyed.emplace_back(QString::number(hash) + u'#' + QString::number(ordinal), child);
    }
    return keyed;
}

std::vector<VornOverlayChild> ModalBlockView::drawn(const std::vector<NativeBlock>& children, int depth,
                                                    const VornDocEnvironment& environment, const BlockRegistry& registry)
{
    VornDocEnvironment inside = environment;
    inside.depth = depth + 1;
    ++inside.dispatchLevel;
    std::vector<VornOverlayChild> drawnChildren;
    drawnChildren.reserve(children.size());
    // The closures hold this pointer beside copies of the child and environment, so they can
    // outlive the parsed list but not the registry.
    const BlockRegistry* from = &registry;
    for (auto& [key, child] : keyedChildren(children)) {
        // The key is the block's content: a kept view holds this very block, and only its surroundings
        // may have changed.
        drawnChildren.push_back({key,
                                 [from, child, inside](QWidget* parent) { return from->create(child, inside, parent); },
                                 [from, child, inside](QWidget* view) {
                                     if (!(VornDocEnvironment::of(view) == inside)) from->update(view, child, inside);
                                 }});
    }
    return drawnChildren;
}

void ModalBlockView::registerIn(BlockRegistry& registry)
{
    // Both closures dereference get_if unchecked and the update casts the view unchecked, so they
    // rely on being called for modal blocks and for views made by the first closure. The registry
    // is captured by reference and must stay in place.
    registry.add(NativeBlock::Case::modal,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new ModalBlockView(*parsed.get_if<block::Modal>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<ModalBlockView*>(view)->setInputs(*parsed.get_if<block::Modal>(), environment);
                  }});
}

VornDocModalSheet::VornDocModalSheet(QString title, const std::vector<NativeBlock>& children, std::function<void()> onClose,
                                     const VornDocEnvironment& environment, QWidget* parent)
    : VornModalSheet(std::move(title), ModalBlockView::drawn(children, environment), std::move(onClose), parent)
{
}

} // namespace VornDocKit
