#pragma once
// The stats block in the Mac look: a titled, outlined strip of small upper-case stats, the ones marked
// "current" in the accent on an accent-soft ground. Read as a container labelled with its title, each
// stat one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <vector>

namespace VornDocKit {

class VornDocAdaptiveGrid;
class VornDocFittingText;

class MacStatBandView : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    MacStatBandView(QString title, std::vector<VorndocRender::NativeStatItem> items, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const std::vector<VorndocRender::NativeStatItem>& items() const { return items_; }
    // Exactly the colour "current": no trimming, case-sensitive.
    static bool isCurrent(const VorndocRender::NativeStatItem& item);
    VornDocFittingText* head() const { return head_; }
    VornDocAdaptiveGrid* grid() const { return grid_; }
    // The band's outlined rectangle (the space below it is the band's bottom margin).
    QRectF bandRect() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    std::vector<VorndocRender::NativeStatItem> items_;
    VornDocFittingText* head_;
    VornDocAdaptiveGrid* grid_;
};

} // namespace VornDocKit
