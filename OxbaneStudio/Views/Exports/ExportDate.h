#pragma once
// The date an export row shows: the locale's abbreviated date and its short time, "Dec 29, 2026,
// 3:46 PM" in American English, "29. Dez. 2026, 15:46" in German, "2026年12月29日 15:46" in Japanese.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace OxbaneStudio {

QString exportDateText(const QDateTime& date, const QLocale& locale = QLocale());

} // namespace OxbaneStudio
