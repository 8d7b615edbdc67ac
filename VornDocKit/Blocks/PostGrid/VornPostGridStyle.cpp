/*
 * Works out which parts of the grid and of a card show; an optional text counts only if it is
 * present and holds more than spaces and tabs.
 */
#include "VornDocKit/Blocks/PostGrid/VornPostGridStyle.h"

#include "VornDocKit/Words.h"

#include <algorithm>

namespace VornDocKit {

namespace {

// Line breaks are not trimmed: a text that holds one is never blank.
bool postShows(const std::optional<QString>& text) { return text && !trimSpacesAndTabs(*text).isEmpty(); }

} // namespace

VornPostGridStyle VornPostGridStyle::resolve(const std::optional<QString>& title, const std::optional<QString>& subtitle, int count)
{
    VornPostGridStyle style;
    style.showsTitle = postShows(title);
    style.showsSubtitle = postShows(subtitle);
    style.showsHead = style.showsTitle || style.showsSubtitle;
    style.count = std::max(count, 0);
    // A blank title with no cards makes the grid empty; with one card it is not, though the head
    // stays hidden.
    style.isEmpty = !style.showsHead && style.count < 1;
    return style;
}

VornPostGridStyle::Card VornPostGridStyle::card(const VornPostItem& item)
{
    return {postShows(item.image), postShows(item.meta), postShows(item.excerpt), item.external};
}

} // namespace VornDocKit
