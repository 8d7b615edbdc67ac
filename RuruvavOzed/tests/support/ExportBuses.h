#pragma once
// The buses an export fixture song runs through: both returns, the drum bus gluing the drums and
// the master on with a loudness target. Shared by the exporter's tests and its benchmark.

namespace RuruvavOzed {
struct Song;
}

namespace OxbaneTestSupport {

// Room return at 0.8, plate at 0.6, drum bus on with glue 4, master on matched to "spotify".
void addExportBuses(RuruvavOzed::Song& song);

} // namespace OxbaneTestSupport
