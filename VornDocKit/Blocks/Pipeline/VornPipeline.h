#pragma once
// The pipeline: one row of accent-tinted chips (the label over its caption) joined by right-pointing
// arrows, scrolling sideways without indicators when the flow is wider than the column; a reader hears
// the whole row as one ordered sentence. No steps draw nothing and take no space. It performs nothing.
#include "VornDocKit/Blocks/Pipeline/VornPipelineStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

#include <QRectF>

namespace VornDocKit {

class VornDocScrollStrip;

// The painted row: every chip and arrow of the flow in one widget, so a flow of thousands of steps is
// one light widget that paints only the part in view.
class VornPipelineRow final : public QWidget {
public:
    struct Chip {
        QRectF box;
        QRectF label;
        std::optional<QRectF> caption;
    };

    VornPipelineRow(const QList<VornPipelineStep>& steps, QWidget* parent = nullptr);
    const QList<Chip>& chips() const { return chips_; }
    // The arrows' symbol boxes, one after every chip but the last.
    const QList<QRectF>& arrows() const { return arrows_; }
    QSize sizeHint() const override { return natural_; }
    QSize minimumSizeHint() const override { return natural_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<VornPipelineStep> steps_;
    QList<Chip> chips_;
    QList<QRectF> arrows_;
    QSize natural_;
};

class VornPipeline : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornPipelineStep> steps;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornPipeline(Props props, QWidget* parent = nullptr);
    explicit VornPipeline(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornPipelineStyle style() const { return VornPipelineStyle::resolve(props_.steps); }

    // The sideways strip a reader hears as one sentence; its row is absent with no steps.
    VornDocScrollStrip* strip() const { return strip_; }
    VornPipelineRow* row() const { return row_; }

protected:
    bool drawsNothing() const override { return props_.steps.isEmpty(); }

private:
    void refresh();

    Props props_;
    VornDocScrollStrip* strip_ = nullptr;
    VornPipelineRow* row_ = nullptr;
};

}  // namespace VornDocKit
