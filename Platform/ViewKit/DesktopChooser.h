#pragma once
// The desktop's own file chooser (GNOME's, KDE's, …) through the desktop portal's FileChooser on the
// session bus, with the user's bookmarks, recent files and search. Everything is asynchronous: the
// window's thread sends the question and goes on turning its loop (as under a modal dialog, input to
// the studio's windows held back) until the portal's Response comes. Where no portal takes the
// question within a short bound (a bare window manager, no session bus, a bus without a portal, a
// portal that refuses the call, a portal whose chooser never stood before the person), nothing is
// chosen here and the caller opens the studio's own dialog. A chooser the person ended without a pick,
// however (its Cancel, Escape, the title bar's close), is a cancel: nothing else opens.
#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace Platform::ViewKit::DesktopChooser {

struct Question {
    enum class Kind { openFile, openFiles, openFolder, save } kind = Kind::openFile;
    QString title{};
    QString acceptLabel{};     // empty: the chooser's own word
    QStringList nameFilters{}; // "Audio files (*.wav *.aif)": the first applies at first
    QString folder{};          // where it starts
    QString suggestedName{};   // saving only
    QWidget* parent = nullptr;
    // When set, where it starts instead of `folder`, if that is a folder: found on the file dialogs'
    // listing thread before the question goes, as finding it may look at the disk. A look that takes
    // longer than answerBoundMs is not waited for: the question goes with `folder`. Where none is set,
    // the question waits for nothing of that thread's.
    std::function<QString()> findFolder{};
};

// How long the portal has to take the question before the studio's own dialog opens instead.
inline constexpr int answerBoundMs = 1500;

// The portal's "ended some other way" (response 2) is what a chooser closed by Escape or its title bar
// answers, and also what the portal answers when its chooser cannot be shown at all (the backend that
// draws it will not start, or has gone): a chooser that never stood before the person is no answer of
// theirs, and the studio's own dialog stands in, as for a portal that refuses the call. Told apart by
// what every window manager shows of another program's new window where the studio sees other
// programs' windows (X, see OthersWindows): a 2 with none put up since the question went is a chooser
// never shown, unless the chooser's backend (PortalBackend) draws where the studio cannot see (another
// display, Wayland). Everywhere, a 2 within this bound of the question is one too: no chooser is put up, seen
// and closed by a person in a tenth of a second (the fastest hand answers a light about 0.15 s after it
// shows, and the chooser must first come up: GTK's takes 40-80 ms on a fast machine), where a portal
// whose backend cannot start answers in 1-3 ms. A 2 later than that where no window can be watched,
// and every 1 (the chooser's own Cancel), stay the person's no.
inline constexpr int tooSoonForAPersonMs = 100;

// The chosen paths (LocalPath's; none when the user cancelled), or nothing when no portal answered.
std::optional<QStringList> ask(const Question& question, QDBusConnection bus);

} // namespace Platform::ViewKit::DesktopChooser
