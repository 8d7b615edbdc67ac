/*
 * Turns the authored booking data into the values a card shows. resolve() cleans the services and
 * days first and derives the rest from the cleaned lists, so the count line, the unavailable dates
 * and the empty flag agree with what is left after blanks are dropped. selection() is a separate
 * step for a later pick: its positions count into the lists it is given, so they have to be the
 * same cleaned lists the positions were taken from. The functions keep no state between calls.
 */
#include "VornDocKit/Blocks/Booking/VornBookingStyle.h"

#include <QHashFunctions>

namespace VornDocKit {

// An absent duration and an empty one both hash as empty text, so has_value() goes in as well.
// That keeps the two apart, as the defaulted operator== does. A field added to the struct belongs
// here too, or services differing only in it will collide.
size_t qHash(const VornBookingService& service, size_t seed)
{
    return qHashMulti(seed, service.name, service.duration.value_or(QString()), service.duration.has_value(),
                      service.price.value_or(QString()), service.price.has_value());
}

size_t qHash(const VornBookingDay& day, size_t seed) { return qHashMulti(seed, day.date, day.slots_); }

size_t qHash(const VornBookingSelection& selection, size_t seed)
{
    return qHashMulti(seed, selection.service.value_or(QString()), selection.service.has_value(), selection.date, selection.slot);
}

std::optional<QString> VornBookingStyle::nonBlank(const std::optional<QString>& text)
{
    // An absent text becomes an empty word, so absent, empty and all-space input share one exit: "
    // " gives none, " 45 min " gives "45 min".
    const QString word = text ? text->trimmed() : QString();
    return word.isEmpty() ? std::nullopt : std::optional<QString>(word);
}

QList<VornBookingService> VornBookingStyle::cleanedServices(const QList<VornBookingService>& services)
{
    QList<VornBookingService> cleaned;
    for (const VornBookingService& service : services) {
        const QString name = service.name.trimmed();
        // A blank name drops the whole service, whatever else it says.
        if (name.isEmpty()) continue;
        cleaned << VornBookingService{name, nonBlank(service.duration), nonBlank(service.price)};
    }
    return cleaned;
}

QStringList VornBookingStyle::cleanedSlots(const QStringList& times)
{
    QStringList cleaned;
    for (const QString& slot : times)
        if (const QString word = slot.trimmed(); !word.isEmpty()) cleaned << word;
    return cleaned;
}

QList<VornBookingDay> VornBookingStyle::cleanedDays(const QList<VornBookingDay>& days)
{
    QList<VornBookingDay> cleaned;
    for (const VornBookingDay& day : days) {
        const QString date = day.date.trimmed();
        if (date.isEmpty()) continue;
        // A day whose slots are all blank stays: it is unavailable, not dropped.
        cleaned << VornBookingDay{date, cleanedSlots(day.slots_)};
    }
    return cleaned;
}

QString VornBookingStyle::countsLabelFor(int services, int days)
{
    QStringList parts;
    // Each side picks its own plural, so 1 and 3 give "1 service · 3 days". A count below one adds
    // no part, and the separator appears only between two parts.
    if (services >= 1) parts << QString::number(services) + (services == 1 ? QStringLiteral(" service") : QStringLiteral(" services"));
    if (days >= 1) parts << QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
    return parts.isEmpty() ? emptyCountsLabel() : parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QString> VornBookingStyle::serviceMeta(const VornBookingService& service)
{
    QStringList parts;
    // Blanks are tested again here, so a service that never went through cleanedServices() still
    // gets no stray separator.
    for (const auto& part : {nonBlank(service.duration), nonBlank(service.price)})
        if (part) parts << *part;
    return parts.isEmpty() ? std::nullopt : std::optional<QString>(parts.join(QStringLiteral(" \u00b7 ")));
}

// Cleans the slots before testing them, so a raw day holding only " " counts as unavailable just
// as a cleaned day with no slots does.
bool VornBookingStyle::isUnavailable(const VornBookingDay& day) { return cleanedSlots(day.slots_).isEmpty(); }

std::optional<int> VornBookingStyle::selectedService(std::optional<int> picked, int count)
{
    if (count < 1) return std::nullopt;
    // With three services a pick of 2 stands, while 3, -1 or no pick at all falls back to 0. The
    // count test above guarantees that index 0 exists.
    return picked && *picked >= 0 && *picked < count ? *picked : 0;
}

std::optional<VornBookingSelection> VornBookingStyle::selection(const QList<VornBookingService>& services,
                                                                const QList<VornBookingDay>& days, std::optional<int> serviceIndex,
                                                                int dayIndex, int slotIndex)
{
    // Day and slot must both fit or nothing is reported, while a missing service only leaves that
    // field unset. Slots "9:00", " ", "10:00" clean to two, so slot index 1 means "10:00" in the
    // cleaned list but the blank in the raw one.
    if (dayIndex < 0 || dayIndex >= days.size()) return std::nullopt;
    const VornBookingDay& day = days[dayIndex];
    if (slotIndex < 0 || slotIndex >= day.slots_.size()) return std::nullopt;
    std::optional<QString> service;
    if (const auto chosen = selectedService(serviceIndex, static_cast<int>(services.size()))) service = services[*chosen].name;
    return VornBookingSelection{service, day.date, day.slots_[slotIndex]};
}

VornBookingStyle VornBookingStyle::resolve(const std::optional<QString>& title, const std::optional<QString>& serviceLabel,
                                           const QList<VornBookingService>& services, const QList<VornBookingDay>& days)
{
    VornBookingStyle style;
    style.title = nonBlank(title).value_or(defaultTitle());
    style.serviceLabel = nonBlank(serviceLabel).value_or(defaultServiceLabel());
    style.services = cleanedServices(services);
    style.days = cleanedDays(days);
    // Counted after cleaning, so a service with a blank name is not announced.
    style.countsLabel = countsLabelFor(static_cast<int>(style.services.size()), static_cast<int>(style.days.size()));
    for (const VornBookingDay& day : style.days)
        if (isUnavailable(day)) style.unavailableDates << day.date;
    style.isEmpty = style.services.isEmpty() && style.days.isEmpty();
    // Only the count part is lowered; the title keeps its case. An empty card with no title reads
    // "Booking — nothing to book".
    style.accessibilityLabel = style.title + QStringLiteral(" \u2014 ") + style.countsLabel.toLower();
    return style;
}

} // namespace VornDocKit
