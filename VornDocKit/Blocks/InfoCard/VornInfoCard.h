#pragma once
// The info card: an intent badge, a title and subtitle, an optional thumbnail, a summary, and numbered
// steps or label/value facts (steps win). Loading draws every text and the thumbnail as placeholder bars
// and pulses the whole card between full and 0.45 opacity on the animation clock; empty dims it to 0.55.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/InfoCard/VornInfoCardStyle.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QTimer;

namespace VornDocKit {

class ThumbnailImage;
class VornDocChip;

class VornInfoCard : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString intent;
        QString title;
        QString subtitle;
        QString summary;
        std::optional<QString> image;
        QList<VornInfoFact> facts;
        QStringList steps;
        VornInfoCardState state = VornInfoCardState::standard;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornInfoCard(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornInfoCardStyle style() const;

    // The whole card's opacity now: the pulse while loading, else the style's.
    double currentOpacity() const;
    bool isPulsing() const { return pulsing_; }
    ThumbnailImage* thumbnail() const { return thumbnail_; }
    VornDocChip* badge() const { return badge_; }
    QWidget* content() const { return content_; }
    // The step number discs, in order.
    QList<QWidget*> stepDiscs() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void setPulsing(bool pulsing);
    void syncOpacity();

    Props props_;
    QWidget* content_ = nullptr;
    ThumbnailImage* thumbnail_ = nullptr;
    VornDocChip* badge_ = nullptr;
    QGraphicsOpacityEffect* effect_;
    QTimer* tick_;
    bool shown_ = false;
    bool pulsing_ = false;
    double pulseStart_ = 0;
};

} // namespace VornDocKit
