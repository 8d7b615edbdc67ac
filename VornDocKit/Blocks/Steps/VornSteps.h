#pragma once
// The numbered steps: one row per step, a numbered accent badge joined to the next by a thin connector,
// the title with an optional time beside it, and an inline-Markdown body under it. Links in a body go
// through the kit's one link rule (web and mail addresses, routes); anything else stays text.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Steps/VornStepsStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;

class VornStepRow : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    VornStepRow(VornStep step, VornStepsStyle style, QWidget* parent = nullptr);

    // The time is present and not empty (it is not trimmed: one space shows as a blank time).
    static bool showsTime(const std::optional<QString>& time);
    const VornStep& step() const { return step_; }
    const VornStepsStyle& style() const { return style_; }
    // The badge column (the badge, and the connector under it when shown).
    QWidget* badge() const { return badge_; }
    // The badge's circle and the connector, in the row's coordinates (the connector empty when none).
    QRectF badgeRect() const;
    QRectF connectorRect() const;
    QLabel* titleLabel() const { return title_; }
    QLabel* timeLabel() const { return time_; }
    VornDocProseText* body() const { return body_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

private:
    VornStep step_;
    VornStepsStyle style_;
    QWidget* badge_;
    QLabel* title_;
    QLabel* time_ = nullptr;
    VornDocProseText* body_;
};

class VornSteps : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QList<VornStep> steps;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSteps(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const QList<VornStep>& steps() const { return steps_; }
    // A body as drawn: hard-wrapped lines joined, then read as inline Markdown (block syntax stays text).
    static VornDocAttributedText attributed(const QString& text);
    QList<VornStepRow*> rows() const;

private:
    void refresh();

    QList<VornStep> steps_;
    QVBoxLayout* column_;
};

} // namespace VornDocKit
