#pragma once
// The pulsing dot over the icon of the package the last export wrote: 7 points across in the
// accent colour, easing between opacity 0.25 and 1 every 0.7 s while it is shown.

#include <QWidget>

class QVariantAnimation;

namespace OxbaneStudio {

class FreshDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 7;
    static constexpr int pulseMilliseconds = 700;

    explicit FreshDot(QWidget* parent = nullptr);
    bool lit() const { return lit_; }
    double opacity() const { return opacity_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* pulse_;
    bool lit_ = false;
    double opacity_ = 0.25;
};

} // namespace OxbaneStudio
