/*
 * Adapts a parsed qr block to the VornQr widget, which fills this view without margins.
 * Construction and later updates turn the mode and the on-resolve text into widget props by the
 * same path, so the plate's look and its click action stay in step. A click emits the route
 * through the shared navigator.
 */
#include "VornDocKit/Blocks/Qr/QrBlockView.h"

#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornQr::Props qrProps(const QString& mode, const std::optional<QString>& onResolve)
{
    return {QrBlockView::isScanMode(mode) ? VornQrMode::scan : VornQrMode::show, onResolve, QrBlockView::activation(mode, onResolve)};
}

std::optional<QString> qrAction(const block::Qr& qr)
{
    if (!qr.onResolve) return std::nullopt;
    return qr.onResolve->raw;
}

} // namespace

QrBlockView::QrBlockView(QString mode, std::optional<QString> onResolve, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    qr_ = new VornQr(qrProps(mode, onResolve), this);
    layout->addWidget(qr_);
}

void QrBlockView::setInputs(QString mode, std::optional<QString> onResolve) { qr_->setProps(qrProps(mode, onResolve)); }

bool QrBlockView::isScanMode(const std::optional<QString>& mode) { return VornQrModes::from(mode) == VornQrMode::scan; }

std::function<void()> QrBlockView::activation(const QString& mode, const std::optional<QString>& onResolve)
{
    // An empty function marks an inert plate, and a show plate gets one even when its route is
    // valid. The route is captured by value because the function outlives these arguments.
    const std::optional<QString> route = VornDocNavigator::route(onResolve);
    if (!isScanMode(mode) || !route) return {};
    return [route = *route] { emit VornDocNavigator::shared().navigate(route); };
}

void QrBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks dereference the block unchecked, so they must be called with a qr block. The
    // update also requires the view to be one the first callback built.
    registry.add(NativeBlock::Case::qr,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* qr = parsed.get_if<block::Qr>();
                      return new QrBlockView(qr->mode, qrAction(*qr), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* qr = parsed.get_if<block::Qr>();
                      static_cast<QrBlockView*>(view)->setInputs(qr->mode, qrAction(*qr));
                  }});
}

} // namespace VornDocKit
