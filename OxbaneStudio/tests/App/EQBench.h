#pragma once
// An EQ editor over a shape and an on switch of its own, counting the writes it makes: what the EQ's
// view tests drive.
#include "OxbaneStudio/Views/EQ/EQEditor.h"

namespace StudioTest {

struct EQBench {
    RuruvavOzed::EQShape shape = RuruvavOzed::EQShape::flat();
    bool on = true;
    int writes = 0;
    OxbaneStudio::EQEditor editor{OxbaneStudio::EQBinding{[this] { return shape; },
                                                          [this](const RuruvavOzed::EQShape& s) {
                                                              shape = s;
                                                              ++writes;
                                                          },
                                                          [this] { return on; }, [this](bool o) { on = o; }},
                                  48000};
};

} // namespace StudioTest
