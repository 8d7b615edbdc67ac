/*
 * Hosts a VornDiagram for a parsed diagram block. Construction and re-parse take the same path:
 * the parsed values become props, and canvas() turns the optional scene into a factory that
 * creates the drawing widget when it is run.
 */
#include "VornDocKit/Blocks/Diagram/DiagramBlockView.h"

#include "VornDocKit/Blocks/DiagramCanvasView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

DiagramBlockView::DiagramBlockView(QString diagramType, std::optional<QString> title, QString content,
                                   std::optional<VorndocRender::NativeDiagramScene> scene, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    diagram_ = new VornDiagram({std::move(diagramType), std::move(title), std::move(content), canvas(scene)}, this);
    layout->addWidget(diagram_);
    // A cell taller than the block leaves the room below it.
    layout->addStretch(1);
}

DrawnCanvas DiagramBlockView::canvas(const std::optional<VorndocRender::NativeDiagramScene>& scene)
{
    // Without a scene the result is a default-constructed DrawnCanvas that holds no factory.
    if (!scene) return {};
    // The scene is copied into the lambda, so the factory does not depend on how long the parsed
    // block lives. Each run creates a new canvas under the parent it is given.
    return [scene = *scene](QWidget* parent) -> QWidget* { return new DiagramCanvasView(scene, parent); };
}

void DiagramBlockView::setInputs(QString diagramType, std::optional<QString> title, QString content,
                                 std::optional<VorndocRender::NativeDiagramScene> scene)
{
    // The factory is made anew on each update, even when the scene has not changed.
    diagram_->setProps({std::move(diagramType), std::move(title), std::move(content), canvas(scene)});
}

void DiagramBlockView::registerIn(BlockRegistry& registry)
{
    // The second callback updates a view the first one built, which the static_cast relies on.
    registry.add(NativeBlock::Case::diagram,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* diagram = parsed.get_if<block::Diagram>();
                      return new DiagramBlockView(diagram->diagramType, diagram->title, diagram->content, diagram->scene, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* diagram = parsed.get_if<block::Diagram>();
                      static_cast<DiagramBlockView*>(view)->setInputs(diagram->diagramType, diagram->title, diagram->content,
                                                                      diagram->scene);
                  }});
}

} // namespace VornDocKit
