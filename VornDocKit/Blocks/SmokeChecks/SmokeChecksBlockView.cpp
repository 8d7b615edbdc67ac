#include "VornDocKit/Blocks/SmokeChecks/SmokeChecksBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace block = VorndocRender::block;

SmokeChecksBlockView::SmokeChecksBlockView(VornSmokeChecks::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornSmokeChecks(std::move(props), this);
    layout->addWidget(card_);
}

VornSmokeCheck SmokeChecksBlockView::check(const VorndocRender::NativeSmokeCheck& check) { return {check.method, check.path, check.expected}; }

QList<VornSmokeCheck> SmokeChecksBlockView::checks(const std::vector<VorndocRender::NativeSmokeCheck>& checks)
{
    QList<VornSmokeCheck> mapped;
    mapped.reserve(qsizetype(checks.size()));
    for (const auto& c : checks) mapped << check(c);
    return mapped;
}

VornSmokeChecks::Props SmokeChecksBlockView::props(const block::Smoke& payload) { return {payload.script, checks(payload.checks)}; }

void SmokeChecksBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Smoke, SmokeChecksBlockView>(registry, &SmokeChecksBlockView::props);
}

} // namespace VornDocKit
