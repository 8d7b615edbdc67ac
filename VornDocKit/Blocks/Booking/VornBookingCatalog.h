#pragma once
// The booking card's page in the component gallery: its entry, the sample services and days (ragged ones
// too), four examples, seven named states, parameters, metrics and four knobs. Built once, on first use.
#include "VornDocKit/Blocks/Booking/VornBooking.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BookingKnobProps {
    bool hasLabels = false;
    bool hasServices = false;
    bool hasDays = false;
    bool listens = false;
    friend bool operator==(const BookingKnobProps&, const BookingKnobProps&) = default;
};

inline constexpr double bookingExampleWidth = 460;

const QList<VornBookingService>& bookingServices();
const QList<VornBookingDay>& bookingDays();
const QList<VornBookingService>& bookingOneService();
const QList<VornBookingDay>& bookingOneDay();
const QList<VornBookingService>& bookingRaggedServices();
const QList<VornBookingDay>& bookingRaggedDays();

const VornBlockEntry& booking();
const QList<VornBlockExample>& bookingExamples();
const QList<VornBlockState>& bookingStates();
QList<VornBlockState::Value> bookingStateValues(const VornBookingStyle& style);
const QList<VornBlockProp>& bookingProps();
const QList<VornBlockMetric>& bookingMetrics();
const VornBlockKnobs& bookingKnobs();
BookingKnobProps bookingKnobProps(const VornBlockKnobValues& values);
QString bookingKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
