#pragma once
// The rows the capture steps share: a listen button that plays one recorded file back and turns into
// its Stop while that file plays, and the line of one recorded run with its mark, flag, listen button,
// flag menu and redo.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

namespace OxbaneStudio {

class CaptureSymbol;
class StudioMenu;
class StudioText;
class WrappedText;

class CaptureListenButton : public StudioButton {
public:
    CaptureListenButton(CaptureSession& session, std::filesystem::path url, QString label, QWidget* parent = nullptr);
    void setFile(std::filesystem::path url, QString label);
    void refresh();
    bool playing() const;

private:
    CaptureSession& session_;
    std::filesystem::path url_;
    QString label_;
};

// The flags the row's menu stores, in menu order: the item's words and the flag text.
struct CaptureFlagChoice {
    const char* item;
    const char* flag;
};
inline constexpr CaptureFlagChoice captureFlagChoices[] = {
    {"I bumped a knob", "a knob was bumped"},
    {"The knobs were set wrong", "the knobs were set wrong"},
    {"A noise got in", "a noise got in"},
};

// The flag of a run's mark in the open capture, or none.
std::optional<std::string> captureRunFlag(const CaptureSession& session, const std::string& run);
// A run row's Redo: the mark goes, a grid run becomes the redo target, the check's problems are
// cleared and the capture is saved.
void redoCaptureRun(CaptureSession& session, const std::string& run);

class CaptureRunRow : public QWidget {
public:
    CaptureRunRow(CaptureSession& session, RuruvavOzed::CaptureRun run, QWidget* parent = nullptr);
    void refresh();
    const RuruvavOzed::CaptureRun& run() const { return run_; }
    StudioMenu* flagMenu() const { return flagMenu_; }

private:
    CaptureSession& session_;
    RuruvavOzed::CaptureRun run_;
    CaptureSymbol* mark_;
    WrappedText* flag_;
    CaptureListenButton* listen_;
    StudioMenu* flagMenu_;
    StudioButton* redo_;
};

} // namespace OxbaneStudio
