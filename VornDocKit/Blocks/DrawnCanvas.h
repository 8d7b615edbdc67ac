#pragma once
// A drawn scene as the chart and diagram cards take it: a builder of the view that draws it, made by
// their adapters (through DiagramCanvasView), so the cards never see the scene type. Empty: no scene.
#include <functional>

class QWidget;

namespace VornDocKit {

using DrawnCanvas = std::function<QWidget*(QWidget* parent)>;

} // namespace VornDocKit
