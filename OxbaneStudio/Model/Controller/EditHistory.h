/*
 * Keeps two stacks of values with the newest at the back, while the current value stays with the
 * caller. A new edit goes onto the undo stack and empties the redos. Undo and redo are one step
 * with the stacks swapped: the caller's current value is parked on the opposite stack and the
 * value to restore is handed back.
 */
#pragma once
// Labelled whole-value snapshots for undo and redo. A label travels with its edit: undoing "Split"
// offers "Split" to redo.

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace OxbaneStudio {

template <class Value>
struct EditHistory {
    struct Entry {
        Value value;
        std::string label;
    };

    std::deque<Entry> undos; // oldest first
    std::deque<Entry> redos; // oldest first
    int limit = 100;

    std::optional<std::string> undoLabel() const
    {
        return undos.empty() ? std::nullopt : std::optional<std::string>(undos.back().label);
    }
    std::optional<std::string> redoLabel() const
    {
        return redos.empty() ? std::nullopt : std::optional<std::string>(redos.back().label);
    }

    void remember(Value value, std::string label)
    {
        undos.push_back({std::move(value), std::move(label)});
        // With a limit of 100 the 101st edit drops the oldest; zero or less keeps no undo.
        while (undos.size() > size_t(limit < 0 ? 0 : limit))
            undos.pop_front();
        redos.clear();
    }

    std::optional<Entry> undo(Value current) { return step(undos, redos, std::move(current)); }
    std::optional<Entry> redo(Value current) { return step(redos, undos, std::move(current)); }

    void clear()
    {
        undos.clear();
        redos.clear();
    }

private:
    static std::optional<Entry> step(std::deque<Entry>& from, std::deque<Entry>& to, Value current)
    {
        if (from.empty())
            return std::nullopt;
        Entry taken = std::move(from.back());
        from.pop_back();
        // The label is copied, not moved, because `taken` is still returned with it.
        to.push_back({std::move(current), taken.label});
        return taken;
    }
};

} // namespace OxbaneStudio
