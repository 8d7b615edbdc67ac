#include "VornDocKit/Profiles/Workbook/VornWorkbookDocView.h"

#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Profiles/Workbook/WorkbookAdapter.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornWorkbookDocView::VornWorkbookDocView(std::vector<VorndocRender::NativeBlock> blocks, std::optional<VornTheme> theme,
                                         VornWorkbookStateBinding* state, VornWorkbook::ExportHandler onExport,
                                         QString identifier, QWidget* parent)
    : QWidget(parent), blocks_(std::move(blocks)), theme_(std::move(theme)), state_(state), onExport_(std::move(onExport)),
      identifier_(std::move(identifier))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

void VornWorkbookDocView::setBlocks(std::vector<VorndocRender::NativeBlock> blocks)
{
    blocks_ = std::move(blocks);
    build();
}

void VornWorkbookDocView::build()
{
    WorkbookAdapter::Workbook parts = WorkbookAdapter::workbook(blocks_);
    // Prose before and after (or neither): the sheets change in place, and the drawer with its renderer
    // and the workbook's note stay.
    if (workbook_ && (about_ != nullptr) == !parts.about.empty()) {
        workbook_->setSheets(parts.sheets);
        if (about_) about_->show(parts.about, theme_.value_or(VornTheme::vornSimple()));
        return;
    }
    delete workbook_;
    about_ = nullptr;
    VornWorkbook::Props props;
    props.sheets = parts.sheets;
    props.onExport = onExport_;
    props.identifier = identifier_;
    props.frozenColumns = 1;
    props.hasAbout = !parts.about.empty();
    if (!parts.about.empty()) {
        props.about = [this, about = parts.about](QWidget* parent) -> QWidget* {
            // The renderer draws through the shared registry, which holds the kit's views only once
            // someone registered them: a process with nothing else drawn would get placeholders.
            registerKitBlockViews();
            about_ = new VornDocRenderer(parent);
            setVornTheme(about_, theme_.value_or(VornTheme::vornSimple()));
            about_->show(about, theme_.value_or(VornTheme::vornSimple()));
            return about_;
        };
    }
    workbook_ = new VornWorkbook(std::move(props), state_, this);
    layout()->addWidget(workbook_);
}

}  // namespace VornDocKit
