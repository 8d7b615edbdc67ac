/*
 * Runs the Python listener against a live studio and turns the JSON it prints into a Hearing.
 * hear() hands over the studio's pid and the steps, then parses the output once the run has ended.
 * heardFrom() builds the entries for events and for walk stops alike.
 */
#include "ReaderEar.h"

#include "DesktopInput.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace OxbaneStudioDesktop {

namespace {

Heard heardFrom(const nlohmann::json& entry)
{
    Heard h;
    // The defaults cover a missing key only; a key holding another type makes value() throw.
    h.after = entry.value("after", "");
    h.event = entry.value("event", "");
    h.role = entry.value("role", "");
    h.name = entry.value("name", "");
    h.checkable = entry.value("checkable", false);
    h.checked = entry.value("checked", false);
    h.down = entry.value("pressed", false);
    // Stays empty unless a number came, so transcript() can tell a slider at 0 from no value.
    if (entry.contains("value") && entry["value"].is_number()) h.value = entry["value"].get<double>();
    h.description = entry.value("description", "");
    if (entry.contains("size") && entry["size"].is_array() && entry["size"].size() == 2)
        h.size = std::pair{entry["size"][0].get<int>(), entry["size"][1].get<int>()};
    return h;
}

} // namespace

Hearing hear(StudioProcess& studio, const std::vector<std::string>& steps)
{
    std::vector<std::string> arguments = {OXB_SYSTEM_PYTHON, OXB_HEAR_KEYS, std::to_string(studio.pid()), OXB_XDOTOOL};
    arguments.insert(arguments.end(), steps.begin(), steps.end());
    const Ran ran = run(arguments, std::chrono::seconds(600));
    Hearing hearing;
    // A failing status with readable JSON still returns what was heard, so a test can print it
    // before asserting.
    hearing.reached = ran.status == 0;
    // With exceptions off, malformed output yields a discarded value, checked next.
    const auto read = nlohmann::json::parse(ran.output, nullptr, false);
    if (read.is_discarded() || !read.is_object()) {
        hearing.complaint = "the listener said nothing readable (status " + std::to_string(ran.status) + ")";
        hearing.reached = false;
        return hearing;
    }
    for (const auto& entry : read["heard"])
        hearing.heard.push_back(heardFrom(entry));
    for (const auto& entry : read["stops"])
        hearing.stops.push_back(heardFrom(entry));
    // A step without windows still adds an empty list, keeping indexes in line with the steps.
    for (const auto& step : read.value("windows", nlohmann::json::array())) {
        std::vector<Shown> shown;
        for (const auto& window : step) {
            Shown w{window.value("role", ""), window.value("name", ""), {}};
            for (const auto& row : window.value("rows", nlohmann::json::array()))
                w.rows.push_back({row.value("role", ""), row.value("name", ""),
                                  row.value("states", std::vector<std::string>{})});
            shown.push_back(std::move(w));
        }
        hearing.windows.push_back(std::move(shown));
    }
    return hearing;
}

} // namespace OxbaneStudioDesktop
