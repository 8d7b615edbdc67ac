#pragma once
// A parsed document shown as a workbook: its tables are the sheets, the rest of it the prose of the
// About drawer, drawn by the document renderer in the document's theme (the kit's simple one when it
// has none). The host decides that a document opens this way and keeps the workbook's state.
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"
#include "VornDocKit/VornTheme.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

class VornDocRenderer;

class VornWorkbookDocView final : public QWidget {
    Q_OBJECT
public:
    VornWorkbookDocView(std::vector<VorndocRender::NativeBlock> blocks, std::optional<VornTheme> theme,
                        VornWorkbookStateBinding* state, VornWorkbook::ExportHandler onExport, QString identifier,
                        QWidget* parent = nullptr);
    // A re-parsed document: new sheets and prose; settings follow the sheets whose labels stay.
    void setBlocks(std::vector<VorndocRender::NativeBlock> blocks);
    VornWorkbook* workbook() const { return workbook_; }
    VornDocRenderer* aboutRenderer() const { return about_; }

private:
    void build();
    std::vector<VorndocRender::NativeBlock> blocks_;
    std::optional<VornTheme> theme_;
    VornWorkbookStateBinding* state_;
    VornWorkbook::ExportHandler onExport_;
    QString identifier_;
    VornWorkbook* workbook_ = nullptr;
    VornDocRenderer* about_ = nullptr;
};

}  // namespace VornDocKit
