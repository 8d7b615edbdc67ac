// What a screen reader hears while a desktop test presses keys in the studio: hear_keys.py, a listener
// on the accessibility bus (object:state-changed, value changes), run beside the keys it presses.
#pragma once

#include "DesktopSession.h"

#include <algorithm>
#include <string>
#include <vector>

namespace OxbaneStudioDesktop {

// What the reader heard: the elements that took the keyboard and the changes told, and the stops of
// the walks.
struct Heard {
    std::string after, event, role, name;
    bool checkable = false, checked = false;
    // A control a reader says on or off as it lands on it: one of the two-state roles, or checkable.
    bool twoState() const { return checkable || role == "check box" || role == "toggle button"; }
    // The state in a reader's words: a check box is "checked", a toggle button "pressed".
    std::string stateWords() const
    {
        const bool box = role == "check box";
        return checked ? (box ? "checked" : "pressed") : (box ? "not checked" : "not pressed");
    }
};
struct Hearing {
    std::vector<Heard> heard;
    std::vector<Heard> stops;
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
            said += "\n";
        }
        return said;
    }
    std::string walk() const
    {
        std::string said;
        for (size_t i = 0; i < stops.size(); ++i)
            said += "  " + std::to_string(i + 1) + ". " + stops[i].role + " \"" + stops[i].name + "\"" +
                    (stops[i].twoState() ? " (" + stops[i].stateWords() + ")" : "") + "\n";
        return said;
    }
    // Whether the keyboard landed on the element `name` and heard it as a two-state control in the
    // state `on`.
    bool arrivedOnAs(const std::string& name, bool on) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.name == name && h.twoState() && h.checked == on;
        });
    }
    // Whether an element was told renamed to `name` after the key `after`.
    bool renamedTo(const std::string& name, const std::string& after) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-name" && h.name == name && h.after == after;
        });
    }
    bool arrivedOn(const std::string& name) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.name == name;
        });
    }
    // A change of `state` to `on` told for the element `name` after the key `after`.
    bool told(const std::string& name, const std::string& state, bool on, const std::string& after) const
    {
        const std::string event = "object:state-changed:" + state + (on ? " 1" : " 0");
        return std::any_of(heard.begin(), heard.end(),
                           [&](const Heard& h) { return h.event == event && h.name == name && h.after == after; });
    }
    // The role the element `name` read as when the keyboard last landed on it; empty when it never did.
    std::string arrivedAs(const std::string& name) const
    {
        const auto last = std::find_if(heard.rbegin(), heard.rend(), [&](const Heard& h) {
            return h.event == "object:state-changed:focused" && h.name == name;
        });
        return last == heard.rend() ? std::string() : last->role;
    }
    bool valueTold(const std::string& name, const std::string& after) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.event == "object:property-change:accessible-value" && h.name == name && h.after == after;
        });
    }
};

// Presses `steps` (hear_keys.py's words: a key, "until:<key>:<name>:<n>:<max>", "walk:<key>:<max>",
// "await:<key>:<name>:<seconds>") in
// the studio with the listener on the bus, and what it heard.
Hearing hear(StudioProcess& studio, const std::vector<std::string>& steps);

} // namespace OxbaneStudioDesktop
