#pragma once
// The `::diagram` block as a document draws it: the payload handed to the card unchanged, with the
// parser's scene, when it laid one out, drawn by the canvas.
#include "VornDocKit/Blocks/Diagram/VornDiagram.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DiagramBlockView : public QWidget {
    Q_OBJECT
public:
    DiagramBlockView(QString diagramType, std::optional<QString> title, QString content,
                     std::optional<VorndocRender::NativeDiagramScene> scene, QWidget* parent = nullptr);

    // The canvas of a scene as the cards take it; none without a scene.
    static DrawnCanvas canvas(const std::optional<VorndocRender::NativeDiagramScene>& scene);

    void setInputs(QString diagramType, std::optional<QString> title, QString content,
                   std::optional<VorndocRender::NativeDiagramScene> scene);
    VornDiagram* diagram() const { return diagram_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornDiagram* diagram_;
};

} // namespace VornDocKit
