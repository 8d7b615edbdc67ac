#pragma once
// The `::booking` card drawn from plain values: a head (calendar glyph, title, count line), the services
// with one always chosen, and per day its slot pills or "Unavailable". The reader's picks are the card's
// own and survive new inputs; a slot pick, and every service click after one, is reported through the
// one optional `onSelect`. Nothing is booked.
#include "VornDocKit/Blocks/Booking/VornBookingStyle.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace VornDocKit {

class VornDocAccessibleGroup;
class VornDocChromeEmptyState;

class VornBooking final : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> serviceLabel;
        QList<VornBookingService> services;
        QList<VornBookingDay> days;
        std::function<void(const VornBookingSelection&)> onSelect;
    };

    explicit VornBooking(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBookingStyle style() const;

    const std::optional<int>& pickedService() const { return pickedService_; }
    // The picked slot: its day's and its own position among the resolved lists.
    const std::optional<std::pair<int, int>>& pickedSlot() const { return pickedSlot_; }

    VornDocAccessibleGroup* head() const { return head_; }
    VornDocChromeEmptyState* placard() const { return placard_; }
    const QList<QAbstractButton*>& serviceRows() const { return serviceRows_; }
    // The pills of each resolved day, in order.
    const QList<QList<QAbstractButton*>>& slotPills() const { return slotPills_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showPicks();
    void pickService(int index);
    void pickSlot(int day, int slot);
    void report();

    Props props_;
    VornBookingStyle resolved_;
    std::optional<int> pickedService_;
    std::optional<std::pair<int, int>> pickedSlot_;
    VornDocAccessibleGroup* head_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
    QWidget* body_ = nullptr;
    QList<QAbstractButton*> serviceRows_;
    QList<QList<QAbstractButton*>> slotPills_;
};

} // namespace VornDocKit
