#pragma once
// The health check card: "Health Check" and the probed path in its head over the method and timings as
// chips. It records a check and sends no request; with nothing declared it is the placard.
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

// The probed path on one line, cut in the middle when the head is narrow, so both ends stay readable.
class VornHealthCheckPath final : public QWidget {
public:
    explicit VornHealthCheckPath(QString path) : path_(std::move(path))
    {
        setObjectName(QStringLiteral("healthCheck.path"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    const QString& text() const { return path_; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(VornDocTypography::bodyCode());
        return {int(std::ceil(metrics.horizontalAdvance(path_))), int(std::ceil(metrics.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(VornDocTypography::bodyCode());
        painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(VornDocTypography::bodyCode()).elidedText(path_, Qt::ElideMiddle, width()));
    }

private:
    QString path_;
};

class VornHealthCheck : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> path;
        std::optional<QString> method;
        std::optional<QString> grace;
        std::optional<QString> interval;
        std::optional<QString> timeout;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornHealthCheck(Props props, QWidget* parent = nullptr);
    explicit VornHealthCheck(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornHealthCheckStyle style() const
    {
        return VornHealthCheckStyle::resolve(props_.path, props_.method, props_.grace, props_.interval, props_.timeout);
    }
    VornHealthCheckPath* path() const { return path_; }
    VornDocChipRows* chipRows() const { return chips_; }

private:
    void refresh();

    Props props_;
    VornHealthCheckPath* path_ = nullptr;
    VornDocChipRows* chips_ = nullptr;
};

} // namespace VornDocKit
