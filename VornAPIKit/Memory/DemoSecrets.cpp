/*
 * Builds the demo secrets by reading three settings over the struct's defaults.
 */
#include "VornAPIKit/Memory/DemoSecrets.h"

#include "Platform/Settings/SettingsStore.h"
#include "VornAPIKit/Memory/MemorySettings.h"

namespace VornAPIKit {

DemoSecrets DemoSecrets::fromSettings(const Platform::Settings::SettingsStore *settings)
{
    const Platform::Settings::SettingsStore &source = settingsOr(settings);
    DemoSecrets secrets;
    // Each field's default is passed as the fallback for its own key, so the struct must be
    // default-built before the reads.
    secrets.password = source.value(passwordKey, secrets.password).toString();
    secrets.code = source.value(codeKey, secrets.code).toString();
    secrets.enrollmentSecret = source.value(enrollmentSecretKey, secrets.enrollmentSecret).toString();
    return secrets;
}

} // namespace VornAPIKit
