#pragma once
// Every studio tool that takes a track, with the rest of a call that would run; the tests that
// send a track in every shape walk this one list.

#include <vector>

namespace OxbaneStudio::Test {

struct TrackTakingTool {
    const char *tool;
    const char *rest; // the other arguments, as JSON
};

inline const std::vector<TrackTakingTool> &trackTakingTools()
{
    static const std::vector<TrackTakingTool> tools = {
        {"arm_track", "{}"},
        {"bounce_track", "{}"},
        {"hear_track", "{}"},
        {"compare_to_reference", "{}"},
        {"set_level", R"({"db":-12})"},
        {"set_pan", R"({"pan":-30})"},
        {"set_board", R"({"board":"Lead"})"},
        {"set_send", R"({"bus":"plate","percent":40})"},
        {"set_eq", R"({"band":"bell_2","hz":3000,"db":-3})"},
        {"ride_level", R"({"points":[{"bar":1,"db":1}]})"},
        {"clear_rides", "{}"},
    };
    return tools;
}

} // namespace OxbaneStudio::Test
