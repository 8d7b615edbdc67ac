/*
 * Turns the appearance choice into text for the settings and back, and forces or releases the
 * shared colour scheme; store() only writes, and apply() only acts on the setting it is given.
 */
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"

#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/SettingValue.h"

namespace OxbaneStudio::Appearance {

using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
using Platform::ViewKit::SettingValue;

QString rawValue(AppearanceSetting setting) {
    switch (setting) {
    case AppearanceSetting::system: return QStringLiteral("system");
    case AppearanceSetting::light: return QStringLiteral("light");
    case AppearanceSetting::dark: return QStringLiteral("dark");
    }
    // Reached only by a value outside the enum's three, such as a cast integer.
    return QStringLiteral("system");
}

std::optional<AppearanceSetting> fromRawValue(const QString& raw) {
    // Searches rawValue()'s own spellings, so the two directions cannot drift apart; the match is
    // exact, and "Dark" gives nullopt.
    for (AppearanceSetting s : allCases)
        if (rawValue(s) == raw) return s;
    return std::nullopt;
}

AppearanceSetting stored() {
    return fromRawValue(SettingValue::read(QString::fromLatin1(settingsKey)).toString())
        .value_or(AppearanceSetting::system);
}

void store(AppearanceSetting setting) {
    SettingValue::write(QString::fromLatin1(settingsKey), rawValue(setting));
}

void apply(AppearanceSetting setting) {
    switch (setting) {
    case AppearanceSetting::system: ColorScheme::shared().force(std::nullopt); break;
    case AppearanceSetting::light: ColorScheme::shared().force(Scheme::light); break;
    case AppearanceSetting::dark: ColorScheme::shared().force(Scheme::dark); break;
    }
}

}  // namespace OxbaneStudio::Appearance
