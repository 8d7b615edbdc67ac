// Reaching the studio's controls from a desktop test as a person does: found where a screen reader
// finds them, clicked where they stand, each wait bounded and failing with what the studio said.
#pragma once

#include "DesktopInput.h"
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace OxbaneStudioDesktop {

// Generous: every wait ends on its event; the limits only turn a hang into a failure, on a loaded
// two-core machine as much as on a quiet one.
inline constexpr std::chrono::seconds windowLimit{120};
inline constexpr std::chrono::seconds controlLimit{60};

// The assistant's controls as a screen reader hears them: the accessibility bus carries their words,
// not the identifiers the studio's own tests find them by.
inline constexpr const char* composerField = "Message>text";
// The composer's refusal while the model server's list is being read.
inline constexpr const char* readingModels = "Reading this server's models\u2026";
inline constexpr const char* chatsButton = "Chats";
inline constexpr const char* backToThread = "Back to Zorlo";

// Where the showing control of that accessible name stands (see accessibleBox); a failure that says
// which control never showed, with what the studio said. Use inside ASSERT_NO_FATAL_FAILURE.
void findControl(StudioProcess& studio, const std::string& name, ScreenBox& box);
// Clicks the middle of that control, as a person aims at it.
void clickControl(StudioProcess& studio, const std::string& name);
// Clicks the middle of control `name` and waits for `shown` to show, in the window or in a popup the
// click opens (a menu, a popover).
void clickControlFor(StudioProcess& studio, const std::string& name, const std::string& shown, ScreenBox& box);
// Types `text` into the text field `field` (named as findControl takes it) as a person does: clicks it,
// waits for the caret to be there, types, and sees the text in the field before the caller presses a
// key on it. Keys sent before the studio has handled the click go to whatever held the keyboard.
void typeInto(StudioProcess& studio, const std::string& field, const std::string& text);
// Waits until no control of that name shows.
void expectGone(StudioProcess& studio, const std::string& name);

// The process ended by itself with status 0 (`status` as waitpid gives it, -1 when it did not end) and
// printed no crash on the way.
void expectCleanExit(StudioProcess& studio, int status);

// A song "Night Drive" of three tracks in a folder of the test's own (made anew), on `device` when
// given, its second track named `second` when given; where its document is.
std::filesystem::path makeThreeTrackSong(const std::string& test, const std::string& device = {},
                                         const std::string& second = {});

// Waits until `holds()`, looked at again at each change in `folder` and every folder below it (an
// entry made, written, renamed, removed; the folder itself made or removed). Fails when `limit`
// passed first, naming `what` it waited for, even when it holds a moment after: a wait that ran out
// says so instead of passing late.
testing::AssertionResult untilInFolder(const std::filesystem::path& folder, const std::function<bool()>& holds,
                                       std::chrono::milliseconds limit, const std::string& what);

} // namespace OxbaneStudioDesktop
