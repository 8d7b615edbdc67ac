/*
 * Connects a parsed chart block to the chart card. The registry gets one callback that creates the
 * view and one that updates it, and both end in propsOf, so a fresh view and an updated one hold
 * the same props for the same payload.
 */
#include "VornDocKit/Blocks/Chart/ChartBlockView.h"

#include "VornDocKit/Blocks/Diagram/DiagramBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

ChartBlockView::ChartBlockView(QString chartType, QString source, std::optional<QString> period,
                               std::optional<VorndocRender::NativeDiagramScene> scene, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chart_ = new VornChart(propsOf(std::move(chartType), std::move(source), std::move(period), std::move(scene)), this);
    layout->addWidget(chart_);
    // A cell taller than the block leaves the room below it.
    layout->addStretch(1);
}

VornChart::Props ChartBlockView::propsOf(QString chartType, QString source, std::optional<QString> period,
                                         std::optional<VorndocRender::NativeDiagramScene> scene)
{
    // The scene becomes a drawing function here, which leaves the card free of any parser type;
    // the card falls back to its sparkline when that function is empty.
    return {std::move(chartType), std::move(source), std::move(period), DiagramBlockView::canvas(scene)};
}

void ChartBlockView::setInputs(QString chartType, QString source, std::optional<QString> period,
                               std::optional<VorndocRender::NativeDiagramScene> scene)
{
    // Replaces the whole set of props on the existing card, so a period absent from the new
    // payload clears the earlier one.
    chart_->setProps(propsOf(std::move(chartType), std::move(source), std::move(period), std::move(scene)));
}

void ChartBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::chart,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* chart = parsed.get_if<block::Chart>();
                      return new ChartBlockView(chart->chartType, chart->source, chart->period, chart->scene, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* chart = parsed.get_if<block::Chart>();
                      // The cast is unchecked: the view must be one the first callback made, and
                      // the block must hold a chart payload.
                      static_cast<ChartBlockView*>(view)->setInputs(chart->chartType, chart->source, chart->period, chart->scene);
                  }});
}

} // namespace VornDocKit
