/*
 * Plays recorded files back and shows one recorded run with its flag and its ways to repair it.
 * Neither widget keeps a state of its own: each refresh() reads the session again, and a click
 * changes the session rather than the widget. The row's refresh() hands the current file to its
 * listen button through setFile(), which refreshes that button in turn. A redo passes through
 * redoCaptureRun(), which changes the capture, saves it and then publishes it.
 */
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"

#include <QHBoxLayout>
#include <QMenu>

namespace OxbaneStudio {

using namespace RuruvavOzed;

// --- CaptureListenButton

CaptureListenButton::CaptureListenButton(CaptureSession& session, std::filesystem::path url, QString label, QWidget* parent)
    : StudioButton("Listen", StudioButtonStyle::Weight::quiet, parent), session_(session)
{
    setObjectName("listen");
    // Goes through setFile() rather than the initialiser list, so the text, symbol and enabled
    // state are set before the button is first shown.
    setFile(std::move(url), std::move(label));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (playing())
            session_.cancel();
        else
            session_.listen(url_, label_.toStdString(), std::nullopt);
    });
}

// Both values are stored before refresh(), which compares the new path with the file being played
// and puts the new label into the accessible name.
void CaptureListenButton::setFile(std::filesystem::path url, QString label)
{
    url_ = std::move(url);
    label_ = std::move(label);
    refresh();
}

// Decided by the path alone, so two buttons on the same file both turn into Stop.
bool CaptureListenButton::playing() const { return session_.listening && *session_.listening == url_; }

void CaptureListenButton::refresh()
{
    const bool now = playing();
    setText(now ? "Stop" : "Listen");
    setSymbol(now ? "stop.fill" : "play.fill");
    // The playing button stays enabled when the session is busy, so that its Stop can be clicked.
    setEnabled(now || !captureBusy(session_));
    setAccessibleName(now ? QString("Stop") : "Listen to " + label_);
}

// --- the run row

std::optional<std::string> captureRunFlag(const CaptureSession& session, const std::string& run)
{
    // None comes back in three cases: no open capture, a run without a mark, and a mark without a
    // flag. A caller can't tell them apart.
    if (!session.state)
        return std::nullopt;
    const auto mark = session.state->runs.find(run);
    if (mark == session.state->runs.end())
        return std::nullopt;
    return mark->second.flag;
}

void redoCaptureRun(CaptureSession& session, const std::string& run)
{
    // Checked here as well as by the disabled button, so a call from elsewhere can't drop a mark
    // in the middle of other work.
    if (captureBusy(session))
        return;
    if (session.state)
        session.state->redo(run);
    // The bypassed pass comes back on the truth step by its missing mark alone.
    if (run != "bypass")
        session.redoTarget = run;
    // The mark, the target and the problems are all changed before the save, and publishing comes
    // last, after the whole change is in place.
    session.problems.reset();
    session.save();
    publishCapture(session);
}

// The listen button's label is read from run_, since the parameter has been moved from; this
// relies on run_ being declared before listen_. Its path starts empty and is filled in by the
// refresh() at the end.
CaptureRunRow::CaptureRunRow(CaptureSession& session, CaptureRun run, QWidget* parent)
    : QWidget(parent),
      session_(session),
      run_(std::move(run)),
      mark_(new CaptureSymbol("checkmark.circle.fill", &StudioPalette::accent)),
      flag_(new WrappedText(Fonts::system(10), 2, &StudioPalette::warn)),
      listen_(new CaptureListenButton(session, {}, qs(run_.name))),
      flagMenu_(new StudioMenu("Flag")),
      redo_(new StudioButton("Redo", StudioButtonStyle::Weight::quiet))
{
    setObjectName("run-" + qs(run_.name));
    flag_->setObjectName("flag");
    flag_->setCentredInItsLines(true);
    flagMenu_->setObjectName("flagMenu");
    redo_->setObjectName("redo");
    redo_->setToolTip("Record this one run again; the others are kept");
    auto* name = new StudioText(qs(run_.name), Fonts::mono(12));
    name->setObjectName("runName");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addWidget(flag_, 1, Qt::AlignVCenter);
    // A hidden flag takes no room in the layout, so this stretch is what then keeps the buttons at
    // the right edge.
    row->addStretch(1);
    row->addWidget(listen_, 0, Qt::AlignVCenter);
    row->addWidget(flagMenu_, 0, Qt::AlignVCenter);
    row->addWidget(redo_, 0, Qt::AlignVCenter);
    flagMenu_->setContent([this](QMenu& menu) {
        for (const CaptureFlagChoice& choice : captureFlagChoices) {
            QAction* item = menu.addAction(choice.item);
            // Copied into a string so that the action's handler owns its text.
            const std::string flag = choice.flag;
            QObject::connect(item, &QAction::triggered, this, [this, flag] { session_.flag(run_.name, flag); });
        }
    });
    connect(redo_, &QAbstractButton::clicked, this, [this] { redoCaptureRun(session_, run_.name); });
    refresh();
}

void CaptureRunRow::refresh()
{
    const std::optional<std::string> flag = captureRunFlag(session_, run_.name);
    const bool busy = captureBusy(session_);
    mark_->set(flag ? "flag.fill" : "checkmark.circle.fill", flag ? &StudioPalette::warn : &StudioPalette::accent);
    flag_->setVisible(flag.has_value());
    flag_->setText(qs(flag.value_or("")));
    const auto folder = session_.folder();
    // The path is worked out from both the folder and the state, so without either the button is
    // hidden and keeps its last file.
    listen_->setVisible(folder && session_.state);
    if (folder && session_.state)
        listen_->setFile(folder->reampURL(run_.name, *session_.state), qs(run_.name));
    // A flagged run loses the menu and gets a bordered Redo in its place as the likely next step.
    flagMenu_->setVisible(!flag);
    flagMenu_->setEnabled(!busy);
    redo_->setWeight(flag ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::quiet);
    redo_->setEnabled(!busy);
    setAccessibleName("Run " + qs(run_.name) + (flag ? ", flagged: " + qs(*flag) : QString()));
}

} // namespace OxbaneStudio
