#pragma once
// The `::booking` block as a document draws it: the parsed title, label, services and days copied field
// for field (the card cleans them), with no selection callback: a pick in a document only moves the
// card's own highlight.
#include "VornDocKit/Blocks/Booking/VornBooking.h"

#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BookingBlockView : public QWidget {
    Q_OBJECT
public:
    explicit BookingBlockView(const VorndocRender::block::Booking& parsed, QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Booking& parsed);
    VornBooking* booking() const { return booking_; }

    static VornBookingService service(const VorndocRender::NativeBookingService& service);
    static QList<VornBookingService> services(const std::vector<VorndocRender::NativeBookingService>& services);
    static VornBookingDay day(const VorndocRender::NativeBookingDay& day);
    static QList<VornBookingDay> days(const std::vector<VorndocRender::NativeBookingDay>& days);

    static void registerIn(BlockRegistry& registry);

private:
    static VornBooking::Props props(const VorndocRender::block::Booking& parsed);
    VornBooking* booking_;
};

} // namespace VornDocKit
