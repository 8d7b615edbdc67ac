#pragma once
// What the step views of the Create-pedal window share: a text field bound to a session field, the
// row that stands in for a record button while a pass plays, channel options, and small texts.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>

class QHBoxLayout;

namespace OxbaneStudio {

class CaptureProgressBar;
class LevelBar;
class StudioText;
class WrappedText;

// Tells the window a field of the session was written by a view.
void publishCapture(CaptureSession& session);

// The session is busy: a job plays or works.
inline bool captureBusy(const CaptureSession& session) { return session.activity.isBusy(); }
// Busy with a pass of its own, not with listening back to a file.
inline bool captureRecording(const CaptureSession& session) { return session.activity.isBusy() && !session.listening; }

// A text field in the studio look, two-way bound to a text of the session: typing writes the field and
// publishes; a refresh shows the field's value without moving the caret while it already matches.
class CaptureField : public QLineEdit {
public:
    CaptureField(CaptureSession& session, std::string CaptureSession::*field, const QString& placeholder, int width);
    // For a field that is not a plain member (a knob name): how to read and write it.
    CaptureField(CaptureSession& session, std::function<std::string()> read, std::function<void(const std::string&)> write,
                 const QString& placeholder, int width);
    void refresh();

private:
    std::function<std::string()> read_;
};

// Stop, a 200-point progress bar and a 120 × 8 level bar: what stands where a record button was while
// the session records.
class CaptureBusyRow : public QWidget {
public:
    explicit CaptureBusyRow(CaptureSession& session, QWidget* parent = nullptr);
    void refresh();

private:
    CaptureSession& session_;
    CaptureProgressBar* progress_;
    LevelBar* level_;
};

// The session's interfaces as the pickers offer them: their names, valued by their ids.
QList<StudioPicker::Option> deviceOptions(const CaptureSession& session);
// Picks the interface a device picker chose by its id, and tells the window; an unknown id does nothing.
void pickCaptureDevice(CaptureSession& session, const QVariant& uid);
// Interface channels as the pickers offer them: "1 · Out 1", valued by their 0-based index.
QList<StudioPicker::Option> channelOptions(const std::vector<std::string>& names);
// The title of the option valued `channel`, or `fallback` followed by channel + 1.
QString channelLabel(const QList<StudioPicker::Option>& options, int channel, const QString& fallback);

// Knob names with their positions, side by side up to the shorter list: "Drive 3 · Tone 7".
QString knobSettingsText(const std::vector<std::string>& knobNames, const std::vector<int>& settings);

// A 10-point hint in `muted` (or another role), wrapping where its row is too narrow for it.
WrappedText* captureHint(const QString& text, QColor StudioPalette::*role = &StudioPalette::muted);
// Wrapping text in the window's 12-point font.
WrappedText* captureText(const QString& text, QColor StudioPalette::*role = nullptr);
// "s" unless the count is 1.
inline QString plural(qint64 count) { return count == 1 ? QString() : QString("s"); }

// A horizontal row of widgets, 10 points apart, centred vertically; null entries are skipped.
QWidget* captureLine(std::initializer_list<QWidget*> items, bool stretch = true);

} // namespace OxbaneStudio
