#pragma once
// The code plate: a square card with the mode's symbol in the accent colour over its caption. A wired
// scan plate is a button that calls `onActivate`; every other plate is an inert card read as one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Qr/VornQrStyle.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace VornDocKit {

class VornPointingHand;

class VornQr : public QWidget {
    Q_OBJECT
public:
    struct Props {
        VornQrMode mode;
        std::optional<QString> onResolveAction;
        std::function<void()> onActivate;
    };

    explicit VornQr(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornQrStyle style() const { return VornQrStyle::resolve(props_.mode, props_.onResolveAction, bool(props_.onActivate)); }

    QWidget* plate() const { return plate_; }
    QLabel* caption() const { return caption_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutPlate();

    Props props_;
    QWidget* plate_;
    QLabel* caption_;
};

} // namespace VornDocKit
