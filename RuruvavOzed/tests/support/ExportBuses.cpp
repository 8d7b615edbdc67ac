/*
 * Sets a song's returns, drum bus and master to fixed values.
 */
#include "ExportBuses.h"

#include "RuruvavOzed/Song/Song.h"

namespace OxbaneTestSupport {

void addExportBuses(RuruvavOzed::Song& song)
{
    using namespace RuruvavOzed;
    song.setReturn(ReturnBus(ReturnKind::room, 0.8));
    song.setReturn(ReturnBus(ReturnKind::plate, 0.6));
    // Starts from the default bus and changes only the switch and the glue; the other settings
    // follow the defaults.
    Master drums = Master::defaultDrumBus();
    drums.on = true;
    drums.glue = 4;
    song.setDrumBus(drums);
    Master master = Master::defaultMaster();
    master.on = true;
    master.target = "spotify";
    song.setMaster(master);
}

} // namespace OxbaneTestSupport
