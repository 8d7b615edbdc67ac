#pragma once
// The `::chart` block as a document draws it: the payload handed to the card unchanged, with the
// parser's scene, when it laid one out, drawn by the canvas in place of the sparkline.
#include "VornDocKit/Blocks/Chart/VornChart.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ChartBlockView : public QWidget {
    Q_OBJECT
public:
    ChartBlockView(QString chartType, QString source, std::optional<QString> period,
                   std::optional<VorndocRender::NativeDiagramScene> scene, QWidget* parent = nullptr);

    void setInputs(QString chartType, QString source, std::optional<QString> period,
                   std::optional<VorndocRender::NativeDiagramScene> scene);
    VornChart* chart() const { return chart_; }

    static void registerIn(BlockRegistry& registry);

private:
    static VornChart::Props propsOf(QString chartType, QString source, std::optional<QString> period,
                                    std::optional<VorndocRender::NativeDiagramScene> scene);
    VornChart* chart_;
};

} // namespace VornDocKit
