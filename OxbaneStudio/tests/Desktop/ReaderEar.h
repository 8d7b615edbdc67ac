// What a screen reader hears while a desktop test presses keys in the studio: hear_keys.py, a listener
// on the accessibility bus (object:state-changed, value changes), run beside the keys it presses.
#pragma once

#include "DesktopSession.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OxbaneStudioDesktop {

// What the reader heard: the elements that took the keyboard and the changes told, and the stops of
// the walks.
struct Heard {
    std::string after, event, role, name;
    bool checkable = false, checked = false;
    // Held down (a button, not a toggle's state).
    bool down = false;
    // A slider's number and what the reader says after it (the element's description).
    std::optional<double> value;
    std::string description;
    // Its width and height on the screen, for a walk's stop.
    std::optional<std::pair<int, int>> size;
    // Whether the element is called `wanted`: its name, or for a slider what its name says before its
    // value in words ("Pan, track 1" of "Pan, track 1, Pan: centre").
    bool is(const std::string& wanted) const
    {
        return name == wanted || (role == "slider" && name.rfind(wanted + ", ", 0) == 0);
    }
    // A control a reader says on or off as it lands on it: one of the two-state roles, or checkable.
    bool twoState() const { return checkable || role == "check box" || role == "toggle button"; }
    // The state in a reader's words: a check box is "checked", a toggle button "pressed".
    std::string stateWords() const
    {
        const bool box = role == "check box";
        return checked ? (box ? "checked" : "pressed") : (box ? "not checked" : "not pressed");
    }
};
// One of the application's children at a "windows" step, with its rows.
struct Shown {
    struct Row {
        std::string role, name;
        std::vector<std::string> states;
    };
    std::string role, name;
    std::vector<Row> rows;
};
struct Hearing {
    std::vector<Heard> heard;
    std::vector<Heard> stops;
    std::vector<std::vector<Shown>> windows;
    bool reached = false;
    std::string complaint;

    // As a reader says it: "Mute, track 2 Guitar, check box, not checked" on arriving, "checked" or
    // "not checked" when it changes, "value changed" for a slider.
    std::string transcript() const
    {
        std::string said;
        for (const Heard& h : heard) {
            said += "  [" + h.after + "] " + h.event + ": " + h.name + ", " + h.role;
            if (h.twoState() || h.event.find(":checked") != std::string::npos)
                said += ", " + h.stateWords();
            if (h.down && !h.checkable) said += ", held down";
            if (h.value) said += ", " + number(*h.value);
            if (!h.description.empty()) said += ", " + h.description;
            said += "\n";
        }
        return said;
    }
    std::string walk() const
    {
        std::string said;
        for (size_t i = 0; i < stops.size(); ++i)
            said += "  " + std::to_string(i + 1) + ". " + stops[i].role + " \"" + stops[i].name + "\"" +
                    (stops[i].twoState() ? " (" + stops[i].stateWords() + ")" : "") +
                    (stops[i].size ? " " + std::to_string(stops[i].size->first) + " × " + std::to_string(stops[i].size->second)
                                   : std::string()) +
                    "\n";
        return said;
    }
    // The application's children at each "windows" step, as a reader walking the tree meets them.
    std::string tree() const
    {
        std::string said;
        for (size_t step = 0; step < windows.size(); ++step)
            for (const Shown& window : windows[step]) {
                said += "  " + window.role + " \"" + window.name + "\"\n";
                for (const Shown::Row& row : window.rows) {
                    said += "    " + row.role + " \"" + row.name + "\"";
                    for (const std::string& state : row.states) said += " " + state;
                    said += "\n";
                }
            }
        return said;
    }
    // Whether the keyboard landed on the element `name` and heard it as a two-state control in the
    // state `on`.
    bool arrivedOnAs(const std::string& name, bool on) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.is(name) && h.twoState() && h.checked == on;
        });
    }
    // Whether an element was told renamed to `name` after the key `after`.
    bool renamedTo(const std::string& name, const std::string& after) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-name" && h.is(name) && h.after == after;
        });
    }
    bool arrivedOn(const std::string& name) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.is(name);
        });
    }
    // A change of `state` to `on` told for the element `name` after the key `after`.
    bool told(const std::string& name, const std::string& state, bool on, const std::string& after) const
    {
        const std::string event = "object:state-changed:" + state + (on ? " 1" : " 0");
        return std::any_of(heard.begin(), heard.end(),
                           [&](const Heard& h) { return h.event == event && h.is(name) && h.after == after; });
    }
    // The role the element `name` read as when the keyboard last landed on it; empty when it never did.
    std::string arrivedAs(const std::string& name) const
    {
        const auto last = std::find_if(heard.rbegin(), heard.rend(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.is(name);
        });
        return last == heard.rend() ? std::string() : last->role;
    }
    // The last words said of the element `name` after the key `after` (its description as a change of
    // value or of description came); empty when none came.
    std::string wordsAfter(const std::string& name, const std::string& after) const
    {
        std::string words;
        for (const Heard& h : heard)
            if (h.is(name) && h.after == after && h.event.rfind("object:property-change:", 0) == 0) words = h.description;
        return words;
    }
    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // A slider's change after `after` told as it is heard: its new name, which carries the value in
    // words.
    bool valueTold(const std::string& name, const std::string& after) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-name" && h.is(name) && h.after == after;
        });
    }
    // A slider's change after `after` told as the standard value event, a bare number to a reader.
    bool numberTold(const std::string& name, const std::string& after) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-value" && h.is(name) && h.after == after;
        });
    }
};

// Presses `steps` (hear_keys.py's words: a key, "until:<key>:<name>:<n>:<max>", "walk:<key>:<max>",
// "await:<key>:<name>:<seconds>") in
// the studio with the listener on the bus, and what it heard.
Hearing hear(StudioProcess& studio, const std::vector<std::string>& steps);

} // namespace OxbaneStudioDesktop
