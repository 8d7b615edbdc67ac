/*
 * Turns the known delivery targets into picker options whose value is the target's id, the string
 * that the master and the stored setting hold.
 */
#include "OxbaneStudio/Views/Exports/ExportTargets.h"

#include "RuruvavOzed/Export/LoudnessTarget.h"

namespace OxbaneStudio {

QList<StudioPicker::Option> loudnessTargetOptions()
{
    QList<StudioPicker::Option> options{{QString(), "No loudness target"}};
    for (const RuruvavOzed::LoudnessTarget& target : RuruvavOzed::LoudnessTarget::all())
        options.append({QString::fromStdString(target.id), QString::fromStdString(target.title())});
    return options;
}

} // namespace OxbaneStudio
