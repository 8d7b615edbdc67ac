#pragma once
// The song a screen draws: the open one, else a one-track song without a name that is never stored.
#include "OxbaneStudio/Model/Controller/AppModel.h"

namespace OxbaneStudio {

inline const RuruvavOzed::Song& shownSong(const AppModel& model)
{
    static const RuruvavOzed::Song placeholder(std::string(), 1);
    return model.doc ? model.doc->song : placeholder;
}

} // namespace OxbaneStudio
