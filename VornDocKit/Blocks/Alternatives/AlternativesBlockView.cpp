/*
 * Adapts the parsed alternatives block to the VornAlternatives table. The registry's first
 * callback builds the view and its second feeds new parsed data to an existing one; both convert
 * the vectors to Qt lists and leave the rest to the table.
 */
#include "VornDocKit/Blocks/Alternatives/AlternativesBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

AlternativesBlockView::AlternativesBlockView(const std::vector<QString>& headers,
                                             const std::vector<VorndocRender::NativeAlternativeRow>& rows, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The parameter rows hides the static function of that name, so the call has to be qualified;
    // setInputs does the same.
    table_ = new VornAlternatives({QStringList(headers.begin(), headers.end()), AlternativesBlockView::rows(rows)}, this);
    layout->addWidget(table_);
}

QStringList AlternativesBlockView::cells(const VorndocRender::NativeAlternativeRow& row)
{
    return QStringList(row.cells.begin(), row.cells.end());
}

QList<QStringList> AlternativesBlockView::rows(const std::vector<VorndocRender::NativeAlternativeRow>& rows)
{
    QList<QStringList> mapped;
    mapped.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) mapped.append(cells(row));
    return mapped;
}

void AlternativesBlockView::setInputs(const std::vector<QString>& headers, const std::vector<VorndocRender::NativeAlternativeRow>& rows)
{
    // The table compares the new props with its current ones, so passing equal input again does
    // not rebuild it.
    table_->setProps({QStringList(headers.begin(), headers.end()), AlternativesBlockView::rows(rows)});
}

void AlternativesBlockView::registerIn(BlockRegistry& registry)
{
    // Neither callback checks the result of get_if, so both must be given a block of the
    // alternatives case. The second also casts without a check and needs a view that the first one
    // made.
    registry.add(NativeBlock::Case::alternatives,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* table = parsed.get_if<block::Alternatives>();
                      return new AlternativesBlockView(table->headers, table->rows, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* table = parsed.get_if<block::Alternatives>();
                      static_cast<AlternativesBlockView*>(view)->setInputs(table->headers, table->rows);
                  }});
}

} // namespace VornDocKit
