#pragma once
// The date an export row shows: the locale's abbreviated date and its short time as ICU's locale data
// writes and joins them, "Dec 29, 2026, 3:46 PM" in American English, "29. Dez. 2026, 15:46" in
// German, "29 dec 2026 15:46" in Dutch, "2026年12月29日 15:46" in Japanese. A locale ICU has no data
// for gets Qt's short date and time.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace OxbaneStudio {

QString exportDateText(const QDateTime& date, const QLocale& locale = QLocale());
// Makes the default locale's format now: ICU reads the machine's time zone from the disk with the
// first format it makes, once for the process. At the start, before the window shows.
void prepareExportDates();

} // namespace OxbaneStudio
