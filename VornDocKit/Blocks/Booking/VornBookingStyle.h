#pragma once
// Every display decision of the `::booking` card: its heading and service label with their fallbacks,
// the services and days cleaned (blank names and dates drop their whole line, blank slots drop out), the
// count line and spoken label, and what a pick reports. The card books nothing.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornBookingService {
    QString name;
    std::optional<QString> duration;
    std::optional<QString> price;
    friend bool operator==(const VornBookingService&, const VornBookingService&) = default;
};

struct VornBookingDay {
    // As authored; never read as a date.
    QString date;
    // Empty: the day is unavailable.
    // Named as the parser bindings name it: `slots` is a word Qt keeps for itself.
    QStringList slots_;
    friend bool operator==(const VornBookingDay&, const VornBookingDay&) = default;
};

struct VornBookingSelection {
    // None when the card has no services.
    std::optional<QString> service;
    QString date;
    QString slot;
    friend bool operator==(const VornBookingSelection&, const VornBookingSelection&) = default;
};

size_t qHash(const VornBookingService& service, size_t seed = 0);
size_t qHash(const VornBookingDay& day, size_t seed = 0);
size_t qHash(const VornBookingSelection& selection, size_t seed = 0);

struct VornBookingStyle {
    QString title;
    QString serviceLabel;
    QList<VornBookingService> services;
    QList<VornBookingDay> days;
    bool isEmpty = true;
    QString countsLabel;
    QStringList unavailableDates;
    QString accessibilityLabel;

    friend bool operator==(const VornBookingStyle&, const VornBookingStyle&) = default;

    static QString defaultTitle() { return QStringLiteral("Booking"); }
    static QString defaultServiceLabel() { return QStringLiteral("Service"); }
    static QString unavailableLabel() { return QStringLiteral("Unavailable"); }
    static QString emptyCountsLabel() { return QStringLiteral("Nothing to book"); }
    static QString emptyDetail() { return QStringLiteral("no services or days declared"); }
    static QString headSymbol() { return QStringLiteral("calendar"); }

    static VornBookingStyle resolve(const std::optional<QString>& title, const std::optional<QString>& serviceLabel,
                                    const QList<VornBookingService>& services, const QList<VornBookingDay>& days);
    static QList<VornBookingService> cleanedServices(const QList<VornBookingService>& services);
    static QList<VornBookingDay> cleanedDays(const QList<VornBookingDay>& days);
    static QStringList cleanedSlots(const QStringList& times);
    // "2 services · 1 day", a side left out when it counts none; "Nothing to book" for neither.
    static QString countsLabelFor(int services, int days);
    // Trimmed of white space and line breaks; none when blank.
    static std::optional<QString> nonBlank(const std::optional<QString>& text);
    // The duration and price that are there, joined by " · ".
    static std::optional<QString> serviceMeta(const VornBookingService& service);
    static bool isUnavailable(const VornBookingDay& day);
    // The chosen service: the pick when it fits, else the first; none without services.
    static std::optional<int> selectedService(std::optional<int> picked, int count);
    // What a slot pick reports, from the cleaned lists; none when the positions do not fit.
    static std::optional<VornBookingSelection> selection(const QList<VornBookingService>& services, const QList<VornBookingDay>& days,
                                                         std::optional<int> serviceIndex, int dayIndex, int slotIndex);
};

namespace VornBookingMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 14;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double sectionSpacing = 6;
inline constexpr double serviceSpacing = 4;
inline constexpr double servicePaddingHorizontal = 10;
inline constexpr double servicePaddingVertical = 8;
inline constexpr double serviceCornerRadius = 8;
inline constexpr double selectedTintAlpha = 0.14;
inline constexpr double daySpacing = 10;
inline constexpr double slotMinWidth = 84;
inline constexpr double slotSpacing = 6;
inline constexpr double slotPaddingHorizontal = 10;
inline constexpr double slotPaddingVertical = 5;
inline constexpr double slotTintAlpha = 0.1;
} // namespace VornBookingMetrics

} // namespace VornDocKit
