#pragma once
// One place through which the studio asks the user something modally: two-button alerts, open and
// save panels and name prompts, and the hand-off to the file manager. Tests install a presenter of their
// own (see ScriptedPresenter) so that nothing modal ever opens under them.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace Platform::ViewKit {

struct AlertRequest {
    QString title{};         // the message text, in bold
    QString text{};          // the informative text under it
    QString firstButton{};   // the default button, e.g. "Delete Takes"
    QString secondButton{};  // e.g. "Cancel"
    QWidget* parent = nullptr;
};

enum class AlertAnswer { first, second };

struct OpenPanelRequest {
    QString title{};
    QString message{};
    bool directories = false;      // choose folders instead of files
    bool multiple = false;
    QStringList nameFilters{};       // "Audio files (*.wav *.aif *.aiff)"
    QString directory{};             // where the panel starts; empty for the last place
    // Starts in the user's music folder (home when there is none), whatever `directory` and the last
    // place say: where the songs are, for a panel that opens one. Found away from the window's thread.
    bool inMusicFolder = false;
    QWidget* parent = nullptr;
};

// A panel's name filter as written, "Audio files (*.wav *.aif)": whether it has its patterns in
// brackets, the name before them ("Audio files", empty where none stands) and those patterns. Both
// the studio's own dialog and the desktop's chooser read a filter through it.
struct NameFilterText {
    bool bracketed = false;
    QString name{};
    QStringList patterns{};
};
NameFilterText nameFilterText(const QString& filter);

struct SavePanelRequest {
    QString title{};
    QString prompt{};                // the confirming button, e.g. "Create"
    QString nameFieldLabel{};        // "Song name:"
    QString suggestedName{};         // "Untitled"
    QStringList nameFilters{};
    QString directory{};
    // Starts in the user's music folder (home when there is none) instead of `directory`. Found away
    // from the window's thread: Qt reads the user's folders file at every ask, and the folder is looked at.
    bool inMusicFolder = false;
    QWidget* parent = nullptr;
};

struct PromptRequest {
    QString title{};
    QString detail{};
    QString initialText{};
    // Shown in the empty field.
    QString placeholder{};
    QString okButton = QStringLiteral("OK");
    QString cancelButton = QStringLiteral("Cancel");
    QWidget* parent = nullptr;
};

class Presenter {
public:
    virtual ~Presenter() = default;

    virtual AlertAnswer alert(const AlertRequest& request) = 0;
    // The chosen paths; empty when cancelled.
    virtual QStringList openPanel(const OpenPanelRequest& request) = 0;
    // The chosen path; none when cancelled.
    virtual std::optional<QString> savePanel(const SavePanelRequest& request) = 0;
    // The text as typed (untrimmed); none when cancelled.
    virtual std::optional<QString> prompt(const PromptRequest& request) = 0;
    // Shows a file or folder in the file manager.
    virtual void reveal(const QString& path) = 0;
    // Opens a file or folder with the desktop's default application.
    virtual void open(const QString& path) = 0;

    // The presenter every caller uses: the widget presenter unless one was installed.
    static Presenter& current();
    // Installs a presenter for the whole process and returns the one it replaces (null for the
    // built-in one). Passing null restores the built-in presenter.
    static std::shared_ptr<Presenter> install(std::shared_ptr<Presenter> presenter);
};

// The real presenter: QMessageBox and QInputDialog, run modally on the main thread; for the file
// panels the desktop's own chooser where its portal answers, else the studio's FileDialog. Paths
// chosen are LocalPath's: LocalPath::bytes gives what to open.
class WidgetPresenter final : public Presenter {
public:
    enum class Choosers {
        desktopFirst, // the desktop's where a portal answers, else the studio's own
        ownOnly,      // the studio's own dialog
    };
    // The portal is asked on the session bus, or on the bus at `portalBus` (an address) when given.
    explicit WidgetPresenter(Choosers choosers = Choosers::desktopFirst, QString portalBus = {});

    AlertAnswer alert(const AlertRequest& request) override;
    QStringList openPanel(const OpenPanelRequest& request) override;
    std::optional<QString> savePanel(const SavePanelRequest& request) override;
    std::optional<QString> prompt(const PromptRequest& request) override;
    void reveal(const QString& path) override;
    void open(const QString& path) override;

private:
    Choosers choosers_;
    QString portalBus_;
};

}  // namespace Platform::ViewKit
