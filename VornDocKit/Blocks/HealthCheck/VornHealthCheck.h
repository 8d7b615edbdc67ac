#pragma once
// The health check card: "Health Check" and the probed path in its head over the method and timings as
// chips. It records a check and sends no request; with nothing declared it is the placard.
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
namespace VornDocKit {

// The probed path on one line, cut in the middle when the head is narrow, so both ends stay readable.
class VornHealthCheckPath final : public QWidget {
public:
    explicit VornHealthCheckPath(QString path);
    const QString& text() const { return line_.text(); }
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return {0, size_.height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The path shaped once, and as cut for the last width narrower than it.
    VornDocTextLine line_;
    QSize size_;
    mutable int cutWidth_ = -1;
    mutable VornDocTextLine cut_;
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
