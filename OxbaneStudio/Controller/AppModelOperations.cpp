// Import and export: the importer and the exporter do the work in the background; this is the
// order, undo, busy text and messages around them.

#include "OxbaneStudio/Controller/AppModel.h"

namespace OxbaneStudio {

void AppModel::importAudio()
{
    setMessage("Importing audio is not available yet.");
}

void AppModel::importFiles(const std::vector<std::filesystem::path>&)
{
    setMessage("Importing audio is not available yet.");
}

} // namespace OxbaneStudio
