#pragma once
// The settings window's content: the brand header and four panels (appearance, the open song's audio,
// new-song defaults and the assistant's connection). Every control writes its place at once (the
// user's settings, the song through the controller, the shared connection); the only state of the
// window is the workspace key being typed.
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;

namespace OxbaneStudio {

class AppModel;
class AudioSettings;
class StudioButton;
class StudioPicker;
class StudioSlider;
class StudioStepper;
class StudioText;
class ToggleChip;
class WrappedText;
class ZorloConnection;

// A titled panel of the window: the heading in capitals over a rounded box whose items stand 10 apart.
class SettingsPanel : public InterfacePanel {
public:
    explicit SettingsPanel(const QString& title, QWidget* parent = nullptr);
};

// A label 96 points wide in `muted` (kept empty when the label is), the content, then free room.
class SettingsRow : public QWidget {
public:
    SettingsRow(const QString& label, const QList<QWidget*>& content, QWidget* parent = nullptr);
    QString label() const;
};

class SettingsView : public QWidget {
public:
    static constexpr double width = 520;
    static constexpr const char* countInKey = "defaultCountInBars";
    static constexpr const char* clickLevelKey = "defaultClickLevel";
    static constexpr const char* clickSoundKey = "defaultClickSound";
    static constexpr const char* noKeyPlaceholder = "Paste a oxbane workspace key (dyra scope)";

    SettingsView(AppModel& model, ZorloConnection& connection, QWidget* parent = nullptr);

    // "1 bar", "2 bars".
    static QString countInText(qint64 bars);
    // The placeholder of the key field: it says whether a key is kept, or on its way to the keyring.
    // `refused`: the key is in use for the session, the keyring having refused it.
    static QString keyPlaceholder(bool keyKept, bool saving = false, bool refused = false);

    QList<ToggleChip*> appearanceChips() const { return appearance_; }
    AudioSettings* audio() const { return audio_; }
    StudioStepper* countIn() const { return countIn_; }
    StudioSlider* clickLevel() const { return clickLevel_; }
    StudioPicker* clickSound() const { return clickSound_; }
    QLineEdit* hostField() const { return host_; }
    QLineEdit* keyField() const { return key_; }
    QLineEdit* modelServerField() const { return modelServer_; }
    StudioButton* saveButton() const { return save_; }
    StudioButton* forgetButton() const { return forget_; }
    WrappedText* status() const { return status_; }
    QWidget* audioPanelHint() const { return audioHint_; }

    // Hands the typed key to the connection and empties the field (the Save button, or Return); the
    // keyring's answer comes later, and the status line says it.
    void saveKey();
    void forgetKey();

private:
    QWidget* header();
    QWidget* appearancePanel();
    QWidget* audioPanel();
    QWidget* defaultsPanel();
    QWidget* zorloPanel();
    void followSettings(const QString& key);
    void followAudio();
    void followConnection();
    void followDraft();

    AppModel& model_;
    ZorloConnection& connection_;
    QList<ToggleChip*> appearance_;
    AudioSettings* audio_ = nullptr;
    QWidget* audioHint_ = nullptr;
    StudioStepper* countIn_ = nullptr;
    StudioSlider* clickLevel_ = nullptr;
    StudioPicker* clickSound_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* key_ = nullptr;
    QLineEdit* modelServer_ = nullptr;
    StudioButton* save_ = nullptr;
    StudioButton* forget_ = nullptr;
    WrappedText* status_ = nullptr;
};

}  // namespace OxbaneStudio
