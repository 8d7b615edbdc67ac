#pragma once
// The `::figure` block (and a video's poster) as a document draws it: source, caption and alt handed
// to the figure unchanged; the width is always the column's.
#include "VornDocKit/Blocks/Figure/VornFigure.h"

namespace VornDocKit {

class BlockRegistry;

class FigureBlockView : public QWidget {
    Q_OBJECT
public:
    FigureBlockView(QString src, std::optional<QString> caption, std::optional<QString> alt, QWidget* parent = nullptr);

    void setInputs(QString src, std::optional<QString> caption, std::optional<QString> alt);
    VornFigure* figure() const { return figure_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornFigure* figure_;
};

} // namespace VornDocKit
