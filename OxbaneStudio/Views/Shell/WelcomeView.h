#pragma once
// The songs screen: the studio's mark and purpose, New Song… (the default action: Return) and Open
// Song…, the recently opened songs, and the controller's last message.
#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class OpenSongButton;
class StudioText;

class WelcomeView : public QWidget {
public:
    static constexpr int spacing = 18;
    static constexpr int wordmarkHeight = 58;

    explicit WelcomeView(AppModel& model, QWidget* parent = nullptr);

    // A recent entry's two parts: the song's name (the folder's name without its extension) and the
    // folder that holds it.
    static QString recentName(const std::string& path);
    static QString recentFolder(const std::string& path);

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
