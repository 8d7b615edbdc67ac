/*
 * Runs the step where the guitar is recorded dry: it names the guitar and pickup, records takes of
 * the passage, picks the keeper and offers takes to borrow from other captures. The constructor
 * builds the fixed panels once; refresh() then updates them and calls rebuildTakes() and
 * rebuildLenders() for the rows that vary. Both compare a text key with the last one and leave the
 * rows alone when nothing has changed. Once the capture has a recorded run, the guitar, the keeper
 * and the takes are locked, because the runs were played from that keeper.
 */
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalDryStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

// An open capture's own size wins over the session's choice, so the title and chart match what its
// takes were recorded with.
const CapturePassage& shownPassage(const CaptureSession& session)
{
    return passage(session.state ? session.state->size : session.size);
}

// The lock for the whole step: refresh() uses it to disable the guitar panel, recording and the
// keeper chips, and rebuildLenders() to withdraw the offers.
bool runsRecorded(const CaptureSession& session) { return session.state && !session.state->runs.empty(); }

} // namespace

// Each pair is the code kept in the session's pos and the label shown for it. The list is static,
// so the returned reference stays valid.
const PickupPositions& capturePickupPositions()
{
    static const PickupPositions positions = {{"n", "Neck"},          {"m", "Middle"},          {"b", "Bridge"}, {"nm", "Neck + middle"},
                                              {"mb", "Middle + bridge"}, {"nb", "Neck + bridge"}, {"all", "All"}};
    return positions;
}

// The tempo is cut to a whole number, not rounded: 92.5 reads 92 BPM.
QString dryPassageTitle(const CapturePassage& passage)
{
    return QString::fromUtf8("The passage — ") + QString::number(passage.bars()) + " bars at " + QString::number(int(passage.bpm)) +
           " BPM, " + qs(CaptureFormat::time(passage.seconds()));
}

// Silence begins below -120, so -120 itself is still shown as a level. A lender without a keeper
// passes -200 and reads "peak silence".
QString takePeakText(double peakDBFS) { return "peak " + (peakDBFS < -120 ? QString("silence") : captureLevelText(peakDBFS)); }

CreatePedalDryStep::CreatePedalDryStep(CaptureSession& session, PickupPositions positions, QWidget* parent)
    : CaptureStepView(session, parent),
      positions_(std::move(positions)),
      guitar_(new CapturePanel("The guitar")),
      guitarName_(new CaptureField(session, &CaptureSession::guitarName, "My guitar", 240)),
      plugNote_(new CaptureNote({})),
      passage_(new CapturePanel({})),
      chart_(new CapturePassageChart),
      busyRow_(new CaptureBusyRow(session)),
      record_(new StudioButton({}, StudioButtonStyle::Weight::filled)),
      takeRows_(new QVBoxLayout),
      takesNote_(new CaptureNote({})),
      noTake_(new StudioText("No take yet.", font(), &StudioPalette::muted)),
      lending_(new QWidget),
      lenderRows_(new QVBoxLayout)
{
    guitar_->setObjectName("guitarPanel");
    guitarName_->setObjectName("guitarField");
    plugNote_->setObjectName("plugNote");
    passage_->setObjectName("passagePanel");
    record_->setObjectName("recordTake");
    takesNote_->setObjectName("takesNote");
    noTake_->setObjectName("noTake");
    lending_->setObjectName("lending");

    QList<StudioPicker::Option> options;
    for (const auto& [value, label] : positions_)
        options.append({value, label});
    pickup_ = new StudioPicker(options, qs(session.pos), 150);
    pickup_->setObjectName("pickupPicker");
    // The value is the code, such as "nm", not the label. Publishing tells the rest of the window
    // about the new position.
    connect(pickup_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        session_.pos = value.toString().toStdString();
        publishCapture(session_);
    });
    guitar_->body()->addWidget(new CaptureRow("Guitar", guitarName_));
    guitar_->body()->addWidget(new CaptureRow("Pickup", pickup_));
    guitar_->body()->addWidget(plugNote_);
    guitar_->body()->addWidget(new CaptureNote("Studio will ship dry takes of this passage on the house guitars once they are recorded. "
                                               "Until then the dry side is yours to play."));

    connect(record_, &QAbstractButton::clicked, this, [this] { session_.recordTake(); });
    // Kept as a member because refresh() swaps it with the busy row: one of the two is visible at
    // a time.
    recordRow_ = captureLine({record_, captureHint("The click starts at once; the first bars are silence.")});
    passage_->body()->addWidget(chart_);
    passage_->body()->addSpacing(10);
    passage_->body()->addWidget(busyRow_);
    passage_->body()->addWidget(recordRow_);

    auto* takes = new CapturePanel("Takes");
    takes->setObjectName("takesPanel");
    takeRows_->setSpacing(0);
    takes->body()->addLayout(takeRows_);
    takes->body()->addWidget(takesNote_);
    takes->body()->addWidget(noTake_);
    // The local lending is the layout and lending_ the widget around it, so the rule, the rows,
    // the note and the warning are shown or hidden as one.
    auto* lending = new QVBoxLayout(lending_);
    lending->setContentsMargins(0, 0, 0, 0);
    lending->setSpacing(6);
    lending->addSpacing(4);
    lending->addWidget(new Rule);
    lending->addSpacing(4);
    lending->addLayout(lenderRows_);
    lending->addWidget(new CaptureNote("The same playing through every pedal is what lets two pedals be compared. With a borrowed take "
                                       "the guitar is not plugged in at all: leave the cables as the calibration had them."));
    auto* warning = new WrappedText(Fonts::system(10), 0, &StudioPalette::warn);
    warning->setText("Only takes from this sitting are offered, and one is only right if the input gain and the interface's monitor knob "
                     "have not moved since it was recorded: the gain is what ties the take's level to the guitar's.");
    lending->addWidget(warning);
    takes->body()->addWidget(lending_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(guitar_);
    column->addWidget(passage_);
    column->addWidget(takes);
    // Comes last, since it touches nearly every widget made above and fills the title, the notes
    // and the record button, which start out empty.
    refresh();
}

// Makes one line for each take, with its keeper chip, title, peak and listen button.
void CreatePedalDryStep::rebuildTakes()
{
    const auto folder = session_.folder();
    // The key holds the folder and then a line for each take. Keeper take 2 with a peak of -6.5 in
    // a.wav adds "2*-6.500000a.wav", so a new keeper alone is enough to rebuild the chips.
    std::string shown = folder ? folder->root.string() : std::string();
    if (session_.state)
        for (const CaptureTake& take : session_.state->takes)
            shown.append("\n").append(std::to_string(take.take)).append(take.keeper ? "*" : "").append(std::to_string(take.peakDBFS)).append(take.file);
    // An equal key is not enough to stop here: having listen buttons must also agree with having
    // takes. The "!" belongs to listens_.empty() alone, so the comparison is between two yes-or-no
    // answers.
    if (shown == takesShown_ && !listens_.empty() == (session_.state && !session_.state->takes.empty()))
        return;
    takesShown_ = shown;
    clearCaptureRows(takeRows_);
    // These lists point into the rows just cleared and are walked by refresh(), so no old pointer
    // may stay in them, even when there is no capture to show.
    listens_.clear();
    keeperChips_.clear();
    if (!session_.state)
        return;
    for (const CaptureTake& take : session_.state->takes) {
        auto* chip = new ToggleChip(take.keeper ? "Keeper" : "Keep this one", studioPalette(this).accent);
        chip->setObjectName("keeper-" + QString::number(take.take));
        chip->setSymbol(take.keeper ? "largecircle.fill.circle" : "circle");
        chip->setOn(take.keeper);
        // The handler keeps the number rather than the take, which is a reference into the state's
        // own list and may not outlast a change there.
        const int number = take.take;
        connect(chip, &QAbstractButton::clicked, this, [this, number] { session_.setKeeper(number); });
        keeperChips_.push_back(chip);
        auto* title = new StudioText("Take " + QString::number(take.take), Fonts::system(12, QFont::DemiBold));
        // A peak above -0.1 dBFS is as good as full scale and takes the record colour: -0.05 is
        // marked, -0.1 is not.
        auto* peak = new StudioText(takePeakText(take.peakDBFS), font(), take.peakDBFS > -0.1 ? &StudioPalette::record : &StudioPalette::muted);
        peak->setObjectName("peak-" + QString::number(take.take));
        QWidget* listen = nullptr;
        // The take's file is relative to the capture's folder, so without a folder the line is
        // made with no listen button.
        if (folder) {
            auto* button = new CaptureListenButton(session_, folder->root / take.file, "take " + QString::number(take.take));
            listens_.push_back(button);
            listen = button;
        }
        auto* line = captureLine({chip, title, peak});
        if (listen)
            static_cast<QHBoxLayout*>(line->layout())->addWidget(listen);
        line->layout()->setContentsMargins(0, 2, 0, 2);
        line->setObjectName("take-" + QString::number(take.take));
        takeRows_->addWidget(line);
    }
}

void CreatePedalDryStep::rebuildLenders()
{
    // Lenders are offered only while idle, and only while the keeper can change.
    if (captureBusy(session_))
        return;
    // With a run recorded the list is empty without asking the session, which also hides the panel
    // below.
    const std::vector<CaptureState> lenders = runsRecorded(session_) ? std::vector<CaptureState>{} : session_.lendable();
    std::string shown;
    for (const CaptureState& lender : lenders)
        shown += lender.pedal.id + "\n";
    // Set before the key is compared: no lenders give an empty key, and an early return on it
    // would leave the empty panel showing.
    lending_->setVisible(!lenders.empty());
    if (shown == lendersShown_)
        return;
    lendersShown_ = shown;
    clearCaptureRows(lenderRows_);
    borrowButtons_.clear();
    for (const CaptureState& lender : lenders) {
        auto* title = new StudioText(qs(lender.pedal.name) + "'s dry take", Fonts::system(12, QFont::DemiBold));
        const auto keeper = lender.keeper();
        auto* detail = new StudioText(qs(lender.guitarID) + " · " + qs(lender.pos) + " · " + takePeakText(keeper ? keeper->peakDBFS : -200),
                                      font(), &StudioPalette::muted);
        auto* use = new StudioButton("Use this take", StudioButtonStyle::Weight::bordered);
        use->setObjectName("borrow-" + qs(lender.pedal.id));
        // The lender is captured by value because the list ends with this method, long before a
        // click.
        connect(use, &QAbstractButton::clicked, this, [this, lender] { session_.borrowTake(lender); });
        borrowButtons_.push_back(use);
        auto* line = captureLine({title, detail});
        static_cast<QHBoxLayout*>(line->layout())->addWidget(use);
        lenderRows_->addWidget(line);
    }
}

// Reads the session afresh and may be called at any time. The rows are rebuilt before their
// buttons are enabled or disabled, so new ones get the right state in the same pass.
void CreatePedalDryStep::refresh()
{
    const bool busy = captureBusy(session_);
    const bool recording = captureRecording(session_);
    const bool runs = runsRecorded(session_);
    const auto& state = session_.state;

    // Disabling the panel disables the name field and the picker inside it, so the guitar can't be
    // changed during a recording or after the first run.
    guitar_->setEnabled(!runs && !busy);
    guitarName_->refresh();
    pickup_->setSelection(qs(session_.pos));
    // Without an open capture there is no input name yet, and the general words stand in for it.
    plugNote_->setText("Plug the guitar into " + (state ? qs(state->chain.inputName) : QString("the return input")) +
                       " in place of the pedal's return cable, volume and tone at 10. Leave the input gain where the calibration set "
                       "it. If a take clips, play softer or turn the guitar down.");

    const CapturePassage& passage = shownPassage(session_);
    passage_->setTitle(dryPassageTitle(passage));
    // The bar is passed while recording; at other times an empty value tells the chart that there
    // is no current bar.
    chart_->set(passage, recording ? std::optional<int>(int(session_.bar)) : std::nullopt);
    busyRow_->setVisible(recording);
    busyRow_->refresh();
    recordRow_->setVisible(!recording);
    // Before a capture is open the first take is number 1; after that the state gives the next
    // number.
    record_->setText("Record take " + QString::number(state ? state->nextTake() : 1));
    // Recording is the main action until there is a keeper, then the button steps back to the
    // bordered look.
    record_->setWeight(state && state->keeper() ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled);
    record_->setEnabled(!busy && !runs);

    rebuildTakes();
    const bool hasTakes = state && !state->takes.empty();
    for (CaptureListenButton* listen : listens_)
        listen->refresh();
    // Only the run lock counts for the chips, so the keeper can still be switched while the
    // session is busy.
    for (QWidget* chip : keeperChips_)
        chip->setEnabled(!runs);
    takesNote_->setVisible(hasTakes);
    takesNote_->setText(runs ? "Runs have been played from the keeper: it is fixed now."
                             : "Record two and keep the better one. Every run of the grid is played from the keeper.");
    noTake_->setVisible(!hasTakes);
    // Comes before the loop, because it may have just replaced the borrow buttons.
    rebuildLenders();
    for (StudioButton* borrow : borrowButtons_)
        borrow->setEnabled(!busy);
}

} // namespace OxbaneStudio
