/*
 * Adapts a parsed comparison block to the VornComparison widget by copying its headers, rows and
 * highlight into Props. registerIn files two callbacks under the block's case: one builds a view,
 * the other feeds a later parse to an existing view through setInputs, where equal props change
 * nothing.
 */
#include "VornDocKit/Blocks/Comparison/ComparisonBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

ComparisonBlockView::ComparisonBlockView(const block::Comparison& comparison, QWidget* parent) : VornComparison(propsOf(comparison), parent) {}

VornComparison::Props ComparisonBlockView::propsOf(const block::Comparison& comparison)
{
    Props props;
    props.headers = QStringList(comparison.headers.begin(), comparison.headers.end());
    props.rows.reserve(static_cast<qsizetype>(comparison.rows.size()));
    for (const std::vector<QString>& row : comparison.rows) props.rows.append(QStringList(row.begin(), row.end()));
    props.highlight = comparison.highlight;
    return props;
}

void ComparisonBlockView::setInputs(const block::Comparison& comparison) { setProps(propsOf(comparison)); }

void ComparisonBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks dereference get_if unchecked and the second casts the view unchecked, so they
    // rely on being handed only this block case and a view the first one made.
    registry.add(block::Comparison::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new ComparisonBlockView(*parsed.get_if<block::Comparison>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<ComparisonBlockView*>(view)->setInputs(*parsed.get_if<block::Comparison>());
                  }});
}

} // namespace VornDocKit
