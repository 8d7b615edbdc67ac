#pragma once
// Where the blocks that speak of today read the time: the instant and the machine's time zone, through
// one seam that tests (and a host that shows a document as of another day) replace.
#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace VornDocKit {

class VornDocClock {
public:
    virtual ~VornDocClock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // Today's weekday in the clock's zone, 0 = Sunday to 6 = Saturday.
    int weekday() const { return weekday(now(), timeZone()); }
    static int weekday(const QDateTime& instant, const QTimeZone& zone);

    // The process's clock: the system's, unless one was installed. Held by the caller while it reads.
    static std::shared_ptr<const VornDocClock> current();
    // Null puts the system's clock back.
    static void install(std::shared_ptr<const VornDocClock> clock);
};

// The system's instant, and its time zone (the TZ variable, else /etc/localtime) as it stood when the
// clock was made, as the C library keeps it for the process: Qt reads the zone's files at every look,
// and a document's hours blocks look as they are drawn. The process's clock is made by its first
// `current()`, which a host calls before its window shows.
class SystemDocClock final : public VornDocClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QTimeZone timeZone() const override { return zone_; }

private:
    QTimeZone zone_ = QTimeZone::systemTimeZone();
};

// One instant, in a given zone or in the system's.
class FixedDocClock final : public VornDocClock {
public:
    explicit FixedDocClock(QDateTime instant, std::optional<QTimeZone> zone = std::nullopt)
        : instant_(std::move(instant)), zone_(std::move(zone))
    {
    }
    QDateTime now() const override { return instant_; }
    QTimeZone timeZone() const override { return zone_ ? *zone_ : QTimeZone::systemTimeZone(); }

private:
    QDateTime instant_;
    std::optional<QTimeZone> zone_;
};

} // namespace VornDocKit
