#include "OxbaneStudio/Views/Exports/ExportDate.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <mutex>

namespace OxbaneStudio {

namespace {

QString fromICU(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The locale's own pattern for a date and a time side by side: its abbreviated date (the skeleton
// "yMMMd", the month's short name, not the numeric medium style), its short time, joined as the
// locale joins them ("{1}, {0}" in English, "{1} {0}" in Swedish or Japanese). None when ICU has no
// data for it.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString date = generator->getBestPattern(icu::UnicodeString(u"yMMMd"), status);
    const std::unique_ptr<icu::DateFormat> shortTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    auto* timeFormat = dynamic_cast<icu::SimpleDateFormat*>(shortTime.get());
    if (U_FAILURE(status) || !timeFormat)
        return nullptr;
    icu::UnicodeString time;
    timeFormat->toPattern(time);
    icu::UnicodeString pattern = generator->getDateTimeFormat();
    pattern.findAndReplace(icu::UnicodeString(u"{1}"), date);
    pattern.findAndReplace(icu::UnicodeString(u"{0}"), time);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // The fields are handed over as the wall clock Qt reads (below), so ICU's own idea of the
    // machine's time zone never moves them.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")));
    return format;
}

} // namespace

QString exportDateText(const QDateTime& date, const QLocale& locale)
{
    const QString fallback = locale.toString(date, QLocale::ShortFormat);
    // A list of exports asks for one date after another in the same locale: its format is made once.
    static std::mutex lock;
    static QString formatLocale;
    static std::unique_ptr<icu::SimpleDateFormat> format;
    const std::lock_guard guard(lock);
    const QString name = locale.bcp47Name();
    if (!format || name != formatLocale) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icuLocale = icu::Locale::forLanguageTag(name.toStdString(), status);
        format = U_SUCCESS(status) ? makeFormat(icuLocale) : nullptr;
        formatLocale = name;
    }
    if (!format)
        return fallback;
    // Qt's fields are Gregorian; the format writes them in the locale's own calendar.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")), status);
    calendar.clear();
    calendar.set(date.date().year(), date.date().month() - 1, date.date().day(), date.time().hour(), date.time().minute(),
                 date.time().second());
    const UDate when = calendar.getTime(status);
    if (U_FAILURE(status))
        return fallback;
    icu::UnicodeString text;
    format->format(when, text);
    return fromICU(text);
}

void prepareExportDates() { (void)exportDateText(QDateTime::currentDateTime()); }

} // namespace OxbaneStudio
