#pragma once
// The songs screen: the studio's mark and purpose, New Song… (the default action: Return) and Open
// Song…, the recently opened songs, and the controller's last message.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class OpenSongButton;
class StudioText;

// It reads as a screen, one group named "Songs screen", as the assistant's screen reads as "Zorlo":
// it holds the keyboard as it shows, so it is what a reader says first.
class WelcomeView : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    static constexpr int spacing = 18;
    static constexpr int wordmarkHeight = 58;

    explicit WelcomeView(AppModel& model, QWidget* parent = nullptr);

    // A recent entry's two parts: the song's name (the folder's name without its extension) and the
    // folder that holds it.
    static QString recentName(const std::string& path);
    static QString recentFolder(const std::string& path);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return QStringLiteral("Songs screen"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void rebuildRecents();

    AppModel& model_;
    OpenSongButton* openSong_;
    QWidget* recents_;
    QVBoxLayout* recentRows_;
    StudioText* message_;
    std::vector<std::string> shownRecents_;
};

}  // namespace OxbaneStudio
