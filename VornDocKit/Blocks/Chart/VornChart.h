#pragma once
// The chart card: a head naming the chart's kind with its symbol and, at the trailing edge, the data
// source; then the chart the parser laid out, or, without one, a fixed sample sparkline (a preview,
// never a live binding: nothing is fetched); and the period under it. Read as one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Chart/VornChartStyle.h"
#include "VornDocKit/Blocks/DrawnCanvas.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QPolygonF>
#include <QWidget>

#include <vector>

namespace VornDocKit {

class VornDocSymbolMark;

// The sample sparkline: eight bars or a line over the same values, on a base line.
class VornChartSparkline final : public QWidget {
public:
    VornChartSparkline(VornChartStyle::Preview preview, QWidget* parent = nullptr);
    VornChartStyle::Preview preview() const { return preview_; }
    // The bars and the line's points in a strip `width` wide and `height` high.
    static std::vector<QRectF> bars(double width, double height);
    static QPolygonF line(double width, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornChartStyle::Preview preview_;
};

class VornChart : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString kind;
        QString source;
        std::optional<QString> period;
        DrawnCanvas canvas;
    };

    explicit VornChart(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornChartStyle style() const;

    VornDocSymbolMark* symbol() const { return symbol_; }
    QWidget* label() const { return label_; }
    VornDocLineLimitedText* source() const { return source_; }
    // The drawn scene, or the sparkline.
    QWidget* body() const { return body_; }
    VornChartSparkline* sparkline() const;
    QWidget* period() const { return period_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    Props props_;
    VornDocSymbolMark* symbol_;
    VornDocLineLimitedText* label_;
    VornDocLineLimitedText* source_;
    QWidget* body_ = nullptr;
    VornDocLineLimitedText* period_;
};

} // namespace VornDocKit
