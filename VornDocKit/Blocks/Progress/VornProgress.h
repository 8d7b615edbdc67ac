#pragma once
// How far along something is: the bar card for a readable value, the step list card for steps, the
// shared placard for neither, or the Mac stage stepper for a host's durations under the dorIdu look.
// The arm follows the reading style whenever the environment changes.
#include "VornDocKit/Blocks/Progress/VornProgressStyle.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QWidget>

#include <optional>

namespace VornDocKit {

class VornProgress : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        QList<VornProgressStep> steps;
        std::optional<QString> value;
        std::optional<QString> max;
        // One duration per step for the stage stepper: host machinery, never authored.
        std::optional<QStringList> durations;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornProgress(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornProgressStyle style() const;
    // The arm's view drawn now ("progress.bar", "progress.steps", "progress.placard", "progress.stepper").
    QWidget* armView() const { return arm_; }
    // The bar's filled width at its current size (0 without a bar).
    double barFillWidth() const;
    double barTrackWidth() const;
    // The bar's track in this view's coordinates and its caption ("3 of 7"); empty without a bar.
    QRect barTrackRect() const;
    QString barCaption() const;

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocReadingStyle drawnFor_ = VornDocReadingStyle::standard;
    QWidget* arm_ = nullptr;
};

} // namespace VornDocKit
