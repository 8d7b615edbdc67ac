#pragma once
// The user's appearance choice, stored under "appearance": follow the desktop, always light, always dark.
#include <QString>
#include <array>
#include <optional>

namespace OxbaneStudio {

enum class AppearanceSetting { system, light, dark };

namespace Appearance {
inline constexpr std::array<AppearanceSetting, 3> allCases{AppearanceSetting::system, AppearanceSetting::light,
                                                           AppearanceSetting::dark};
inline constexpr const char* settingsKey = "appearance";

QString rawValue(AppearanceSetting setting);
std::optional<AppearanceSetting> fromRawValue(const QString& raw);
// The stored setting; a missing or unreadable value reads as system.
AppearanceSetting stored();
// Stores the setting; themed roots apply it at once.
void store(AppearanceSetting setting);
// Sets the application's appearance: system follows the desktop, light and dark force a scheme.
void apply(AppearanceSetting setting);
}  // namespace Appearance

}  // namespace OxbaneStudio
