/*
 * Shows one sitting of a capture session: a title, the widget group for the current phase, the
 * list of pedals done so far and a footer of buttons. The constructor builds a group for each
 * phase once and keeps them in moments_; refresh() then reads the session, shows the group whose
 * key is the current phase and fills in its live values. The buttons call the session and change
 * nothing here themselves, so a change shows at the next refresh(). The free functions at the top
 * turn session values into the short words the rows use.
 */
#include "OxbaneStudio/Views/CreatePedal/Sitting/CreatePedalSittingView.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Sitting/SittingNamingList.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Kind = Sitting::Phase::Kind;

QString sittingHeard(const CaptureSession& session, double dbfs)
{
    // The level can be named only against the listener's calibration, so before there is a
    // listener the word stays empty.
    if (!session.sitting || !session.sitting->listener)
        return {};
    switch (SittingEar::classify(dbfs, session.sitting->listener->calibration)) {
    case SittingEar::Sound::silence: return "silence";
    case SittingEar::Sound::cable: return "a cable";
    case SittingEar::Sound::faint: return "faint";
    case SittingEar::Sound::pedal: return "a pedal";
    }
    return {};
}

QString sittingVerdict(const SittingPedal& pedal)
{
    // fitted has three states. Unset means no fit result yet: the row says "recording" until the
    // pedal has a card name, then nothing. False means the capture stands without a model.
    if (!pedal.fitted)
        return pedal.cardName ? QString() : QString("recording");
    if (!*pedal.fitted)
        return "captured, no model";
    if (!pedal.fitError)
        return "fitted";
    // fitError is a fraction: 0.12 reads "fitted · 12% from the hardware". Without an error figure
    // the line above leaves it at "fitted".
    return QString::asprintf("fitted · %.0f%% from the hardware", *pedal.fitError * 100);
}

QString sittingPartText(std::pair<int, int> part)
{
    // A total of 0 or 1 gives no text, since there is nothing to count through. (2, 7) reads "Part
    // 2 of 7"; the first number is shown as it comes, with nothing added.
    if (part.second < 2)
        return {};
    return QString("Part %1 of %2").arg(part.first).arg(part.second);
}

namespace {

QWidget* stack(std::initializer_list<QWidget*> items)
{
    // Created without a parent: the box owns the items through its layout, and is itself adopted
    // when the caller adds it to a layout.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* item : items)
        layout->addWidget(item);
    return box;
}

// A level bar keeps its 240 × 8 points at the left of the stack.
QWidget* levelBar(LevelBar*& bar, const char* name)
{
    // The caller gets the line to place and, through the reference, the bar itself, which
    // refresh() needs later to set the level.
    bar = new LevelBar;
    bar->setObjectName(name);
    bar->setFixedSize(240, 8);
    return captureLine({bar});
}

StudioText* readout() { return new StudioText(QString::fromUtf8("—"), Fonts::mono(14, QFont::DemiBold)); }

} // namespace

// The widgets made here have no parent yet; they are adopted as the body puts them into layouts.
// refresh() comes last because it uses the level bars, the return rows and the moments that the
// body creates.
CreatePedalSittingView::CreatePedalSittingView(CaptureSession& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      title_(new WrappedText(Fonts::system(30, QFont::DemiBold), 0, nullptr)),
      progress_(new CaptureProgressBar),
      scale_(new CaptureLevelScale),
      calibrationReadout_(readout()),
      chainNote_(new CaptureNote({})),
      chart_(new CapturePassageChart),

      guitarNote_(new CaptureNote({})),
      partText_(new StudioText({}, Fonts::mono(12, QFont::DemiBold))),

      fitStep_(new StudioText({}, Fonts::system(12), &StudioPalette::muted)),
      namingHolder_(new QVBoxLayout),
      tonight_(new CapturePanel("Tonight")),
      tonightRows_(new QVBoxLayout),
      message_(new WrappedText(Fonts::system(12), 0, &StudioPalette::warn)),
      nightID_(new StudioText({}, Fonts::mono(11), &StudioPalette::muted)),
      reveal_(new StudioButton("Show in the file manager", StudioButtonStyle::Weight::quiet)),
      redo_(new StudioButton("Redo this one", StudioButtonStyle::Weight::bordered)),
      end_(new StudioButton("End the night", StudioButtonStyle::Weight::bordered)),
      back_(new StudioButton("Back to Create pedal", StudioButtonStyle::Weight::filled))
{
    setObjectName("sittingView");
    title_->setObjectName("sittingTitle");
    title_->setAccessibleDescription("heading");
    progress_->setObjectName("sittingProgress");
    progress_->setMaximumWidth(520);
    scale_->setMaximumWidth(520);
    scale_->setRange(-30, -6);
    calibrationReadout_->setObjectName("calibrationReadout");
    chainNote_->setObjectName("chainNote");
    guitarNote_->setObjectName("guitarNote");
    partText_->setObjectName("partText");
    fitStep_->setObjectName("fitStep");
    tonight_->setObjectName("tonightPanel");
    message_->setObjectName("sittingMessage");
    nightID_->setObjectName("nightID");
    reveal_->setObjectName("revealNight");
    redo_->setObjectName("redoSitting");
    redo_->setToolTip("Plug the last pedal back in: its run is recorded again, over the first");
    end_->setObjectName("endSitting");
    end_->setToolTip("Stops what is playing; the cards written so far are kept and listed");
    back_->setObjectName("backToCreatePedal");
    // Passing this as the context ends the connections with the view, so no click can reach a
    // deleted one.
    connect(reveal_, &QAbstractButton::clicked, this, [this] { session_.revealNight(); });
    connect(redo_, &QAbstractButton::clicked, this, [this] { session_.redoSitting(); });
    connect(end_, &QAbstractButton::clicked, this, [this] { session_.endSitting(); });
    connect(back_, &QAbstractButton::clicked, this, [this] { session_.leaveSitting(); });

    // The moments, one per phase; the return row stands in two of them.
    auto returnRow = [this](const QString& note, const char* name) {
        // A widget can stand in one place only, so each call makes its own pair of labels. The two
        // vectors are filled together: entry i of one belongs to the same row as entry i of the
        // other, and refresh() relies on that.
        auto* probe = readout();
        auto* heard = new StudioText({}, Fonts::system(12), &StudioPalette::muted);
        probeReadouts_.push_back(probe);
        heardWords_.push_back(heard);
        auto* box = stack({captureLine({new StudioText("Return", Fonts::system(12), &StudioPalette::muted), probe, heard}), new CaptureNote(note)});
        box->setObjectName(name);
        return box;
    };
    moments_[Kind::calibrating] = stack({scale_, calibrationReadout_, chainNote_});
    moments_[Kind::pass] = stack({chart_, levelBar(passLevel_, "passLevel"), guitarNote_});
    moments_[Kind::listening] = returnRow(
        QString::fromUtf8("Put the guitar down; the return cable goes back to the pedal's output. A pedal that is on is heard within a few "
                          "seconds; a pedal in true bypass sounds like a cable; a pedal with no power is silence. Set the knobs before it "
                          "is heard — a knob moving is not steady yet."),
        "listeningMoment");
    // Built ahead of the stack because the bar's line goes into another line, beside the part
    // text.
    auto* runLevel = levelBar(runLevel_, "runLevel");
    moments_[Kind::running] = stack({captureLine({partText_, runLevel}),
                                     new CaptureNote(QString::fromUtf8("The pass, then the seven test signals, through the pedal — about five "
                                                                       "and a half minutes. Do not touch the pedal."))});
    moments_[Kind::loopCheck] = stack({levelBar(loopLevel_, "loopLevel")});
    // The fitter reports no fraction: a busy bar stands for the platform's small spinner.
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setFixedSize(80, 6);
    spinner->setTextVisible(false);
    moments_[Kind::fitting] = captureLine({spinner, fitStep_});
    moments_[Kind::writing] = stack({new StudioText(QString::fromUtf8("Writing the manifests and the card…"), Fonts::system(12), &StudioPalette::muted)});
    moments_[Kind::done] = returnRow("Unplug the pedal (or switch the power off): three seconds of silence on the return and the next one may go "
                                     "in. Redo this one plugs the same pedal back in and records it again.",
                                     "doneMoment");
    moments_[Kind::failed] = stack({new CaptureNote("Nothing of the night is lost: the cards written so far are in the library. Fix the chain "
                                                    "and start a sitting again.")});
    // Left empty here: refresh() puts the naming list into this layout when the night ends and
    // takes it away afterwards.
    auto* ended = new QWidget;
    ended->setLayout(namingHolder_);
    namingHolder_->setContentsMargins(0, 0, 0, 0);
    moments_[Kind::ended] = ended;
    // Groups that were named when built, such as "listeningMoment", keep their name; the others
    // are named by the number of their phase.
    for (auto& [kind, widget] : moments_)
        widget->setObjectName(widget->objectName().isEmpty() ? QString("moment-%1").arg(int(kind)) : widget->objectName());

    tonightRows_->setSpacing(0);
    tonight_->body()->addLayout(tonightRows_);

    auto* content = new QWidget;
    content->setObjectName("sittingContent");
    auto* items = new QVBoxLayout(content);
    items->setContentsMargins(24, 24, 24, 24);
    items->setSpacing(24);
    items->addWidget(title_);
    items->addWidget(progress_);
    // The groups all go into the same column. A hidden widget takes no room in a box layout, so
    // the one refresh() leaves visible appears directly below the progress bar.
    for (auto& [kind, widget] : moments_)
        items->addWidget(widget);
    items->addWidget(tonight_);
    items->addWidget(message_);
    items->addStretch(1);
    auto* scroll = new QScrollArea;
    // The content follows the viewport's width, so long texts wrap instead of running off to the
    // side. The vertical bar is kept on, so the width does not jump when a taller moment appears.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the background filling of its widget on.
    content->setAutoFillBackground(false);

    // The footer stands outside the scroll area, so its buttons stay in view however long the
    // content is.
    auto* footer = new QWidget;
    footer->setObjectName("sittingFooter");
    footer->setMinimumHeight(30);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 10, 24, 10);
    row->setSpacing(10);
    row->addWidget(nightID_);
    row->addWidget(reveal_);
    row->addSpacing(10);
    row->addStretch(1);
    row->addWidget(redo_);
    row->addWidget(end_);
    row->addWidget(back_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addWidget(new Rule);
    layout->addWidget(footer);
    refresh();
}

void CreatePedalSittingView::rebuildTonight()
{
    // Joins what the rows show into one string and rebuilds only when it differs from the last,
    // which spares replacing the widgets on each refresh(). An error moving from 0.034 to 0.031
    // still reads 3% and rebuilds nothing. Anything new shown in a row must be added to this
    // string too, or a change in it will not appear.
    std::string shown;
    if (session_.sitting)
        for (const SittingPedal& pedal : session_.sitting->pedals)
            shown += std::to_string(pedal.number) + pedal.cardName.value_or("") + sittingVerdict(pedal).toStdString() + pedal.flag.value_or("") + "\n";
    if (shown == tonightShown_)
        return;
    tonightShown_ = shown;
    clearCaptureRows(tonightRows_);
    if (!session_.sitting)
        return;
    for (const SittingPedal& pedal : session_.sitting->pedals) {
        auto* mark = new CaptureSymbol(pedal.flag ? "flag.fill" : "checkmark.circle.fill", pedal.flag ? &StudioPalette::warn : &StudioPalette::accent);
        // Until the card has a name the row goes by its number, such as "Pedal 3".
        auto* name = new StudioText(qs(pedal.cardName.value_or("Pedal " + std::to_string(pedal.number))), Fonts::system(12, QFont::DemiBold));
        auto* verdict = new StudioText(sittingVerdict(pedal), Fonts::system(12), &StudioPalette::muted);
        verdict->setObjectName("verdict");
        // The name and the verdict keep their whole width; a flag beside them wraps into what is left.
        name->setMinimumWidth(name->sizeHint().width());
        verdict->setMinimumWidth(verdict->sizeHint().width());
        WrappedText* flag = nullptr;
        if (pedal.flag) {
            flag = new WrappedText(Fonts::system(10), 2, &StudioPalette::warn);
            flag->setCentredInItsLines(true);
            flag->setObjectName("pedalFlag");
            flag->setText(qs(*pedal.flag));
        }
        // The stretch set below casts this line's layout to QHBoxLayout, so captureLine has to
        // keep laying its items out with one.
        auto* line = captureLine({mark, name, verdict, flag});
        // A wrapped text takes only the width it is given: the flag shares the row's free width.
        if (flag)
            static_cast<QHBoxLayout*>(line->layout())->setStretchFactor(flag, 1);
        line->layout()->setContentsMargins(0, 2, 0, 2);
        line->setObjectName("pedal-" + QString::number(pedal.number));
        tonightRows_->addWidget(line);
    }
}

void CreatePedalSittingView::refresh()
{
    // Without a sitting the widgets keep what they last showed.
    if (!session_.sitting)
        return;
    const Sitting& sitting = *session_.sitting;
    const Kind kind = sitting.phase.kind;
    const bool busy = captureBusy(session_);
    const auto& night = session_.night;

    title_->setText(qs(sitting.line()));
    // A null role gives the title back its ordinary colour, so a failure's warning colour does not
    // outlast the failed phase.
    title_->setRole(sitting.isFailed() ? &StudioPalette::warn : nullptr);
    progress_->setVisible(sitting.showsProgress());
    progress_->setValue(session_.progress);
    // Exactly the group of the current phase is shown; a phase with no entry in the map would
    // leave them all hidden.
    for (auto& [k, widget] : moments_)
        widget->setVisible(k == kind);

    // An empty chain stands in when there is no night, so the texts below can read its fields
    // without asking each time.
    const CaptureChain chain = night ? night->record.chain : CaptureChain{};
    switch (kind) {
    case Kind::calibrating: {
        // The live level counts only while the session is busy and above zero, as a peak of zero
        // has no finite decibel value. Otherwise the last measured tone is shown, and with neither
        // the scale and the readout get an empty level.
        const std::optional<double> level = busy && session_.liveLevel > 0 ? dbfsOfPeak(session_.liveLevel)
                                            : session_.toneLevel        ? std::optional<double>(session_.toneLevel->toneDBFS)
                                                                        : std::nullopt;
        scale_->setLevel(level);
        calibrationReadout_->setText(captureLevelText(level));
        chainNote_->setText("Chain: " + qs(chain.interface) + " · send " + qs(chain.outputName) + QString::fromUtf8(" → ProRMP → pedal → return ") +
                            qs(chain.inputName) +
                            " · no pedal on the chain yet (or bypassed). The tone stops when it has held within half a decibel for two "
                            "seconds; then the round trip and the headroom, hands off.");
        break;
    }
    case Kind::pass:
        // Without a night the short passage is drawn. A bar is marked only while the session is
        // busy, and the cast drops any fraction: 3.7 marks bar 3.
        chart_->set(night ? night->passage() : CapturePassage::shortPassage(), busy ? std::optional<int>(int(session_.bar)) : std::nullopt);
        passLevel_->setLevel(session_.liveLevel);
        guitarNote_->setText("Plug the guitar into " + (night ? qs(chain.inputName) : QString("the return")) +
                             " in place of the pedal's return cable, volume and tone at 10. Leave the input gain and the ProRMP where the "
                             "calibration set them. The click starts at once; the first bars are silence. It stops at the last bar.");
        break;
    case Kind::running:
        partText_->setText(sittingPartText(session_.part));
        runLevel_->setLevel(session_.liveLevel);
        break;
    case Kind::loopCheck: loopLevel_->setLevel(session_.liveLevel); break;
    case Kind::fitting:
        // Before the fitter has named a step the text says the capture is being read, so the busy
        // bar never stands beside an empty label.
        fitStep_->setText(session_.fitStep.empty() ? QString::fromUtf8("Reading the capture…") : qs(session_.fitStep) + QString::fromUtf8("…"));
        break;
    // The remaining phases need nothing here: their texts are fixed, or are filled by the return
    // rows and the naming list below.
    default: break;
    }
    // Both return rows are updated, the hidden one too, so either is current the moment its phase
    // begins. The word is asked for only when there is a level, since an empty optional must not
    // be read.
    for (size_t i = 0; i < probeReadouts_.size(); ++i) {
        probeReadouts_[i]->setText(captureLevelText(session_.probeDBFS));
        heardWords_[i]->setText(session_.probeDBFS ? sittingHeard(session_, *session_.probeDBFS) : QString());
    }
    // The naming list starts afresh, with nothing typed, each time the night ends.
    if (kind == Kind::ended && !naming_) {
        naming_ = new SittingNamingList(session_);
        namingHolder_->addWidget(naming_);
    } else if (kind != Kind::ended && naming_) {
        // deleteLater() waits for the event loop, so the list survives even if this refresh() was
        // started from one of its own handlers. Clearing the pointer at once keeps the call below
        // off the old list and lets the next ending make a new one.
        naming_->deleteLater();
        naming_ = nullptr;
    }
    if (naming_)
        naming_->refresh();

    rebuildTonight();
    // Hidden once the night has ended, when the naming list is on show, and while there is no
    // pedal to list.
    tonight_->setVisible(kind != Kind::ended && !sitting.pedals.empty());
    message_->setVisible(!session_.message.empty());
    message_->setText(qs(session_.message));

    nightID_->setVisible(night.has_value());
    reveal_->setVisible(night.has_value());
    nightID_->setText(night ? qs(night->record.id) : QString());
    redo_->setVisible(sitting.canRedo());
    // Failed and ended are the two phases with nothing left to stop, so the end button gives way
    // to the back button; one of the two is always shown. The way back stays disabled while the
    // session is still busy.
    const bool over = kind == Kind::failed || kind == Kind::ended;
    end_->setVisible(!over);
    back_->setVisible(over);
    back_->setEnabled(!busy);
}

} // namespace OxbaneStudio
