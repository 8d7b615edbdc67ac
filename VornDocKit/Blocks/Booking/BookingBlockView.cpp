/*
 * Shows a parsed booking block by converting it to VornBooking props and handing them to one child
 * view. The constructor and setInputs both go through props, so a first build and a later update
 * convert alike. registerIn gives the registry the pair of functions that create and refresh this
 * view for booking blocks.
 */
#include "VornDocKit/Blocks/Booking/BookingBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

BookingBlockView::BookingBlockView(const block::Booking& parsed, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Parented to this widget, which deletes it; setInputs later reuses the same child.
    booking_ = new VornBooking(props(parsed), this);
    layout->addWidget(booking_);
}

void BookingBlockView::setInputs(const block::Booking& parsed) { booking_->setProps(props(parsed)); }

VornBookingService BookingBlockView::service(const VorndocRender::NativeBookingService& service)
{
    return {service.name, service.duration, service.price};
}

QList<VornBookingService> BookingBlockView::services(const std::vector<VorndocRender::NativeBookingService>& services)
{
    QList<VornBookingService> converted;
    for (const auto& each : services) converted << service(each);
    return converted;
}

VornBookingDay BookingBlockView::day(const VorndocRender::NativeBookingDay& day)
{
    return {day.date, QStringList(day.slots_.begin(), day.slots_.end())};
}

QList<VornBookingDay> BookingBlockView::days(const std::vector<VorndocRender::NativeBookingDay>& days)
{
    QList<VornBookingDay> converted;
    for (const auto& each : days) converted << day(each);
    return converted;
}

VornBooking::Props BookingBlockView::props(const block::Booking& parsed)
{
    // Filled by position, so the order here must follow that of VornBooking::Props.
    return {parsed.title, parsed.serviceLabel, services(parsed.services), days(parsed.days), {}};
}

void BookingBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::booking,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new BookingBlockView(*parsed.get_if<block::Booking>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast is unchecked: view must be one made by the function above, and
                      // parsed must hold a Booking.
                      static_cast<BookingBlockView*>(view)->setInputs(*parsed.get_if<block::Booking>());
                  }});
}

} // namespace VornDocKit
