#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalResultStep.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureKindPanel.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Presenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;

namespace {

QLabel* selectable(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

QString resultCountLine(size_t problems)
{
    return QString::number(problems) + " thing" + plural(qint64(problems)) + " to look at:";
}

QString resultSummaryLine(const CaptureState& state)
{
    const qint64 runs = state.recorded();
    const qint64 takes = qint64(state.takes.size());
    return QString::number(runs) + " run" + plural(runs) + " · " + QString::number(takes) + " dry take" + plural(takes) +
           (state.truthFile ? " · the truth set" : "") + " · " + qs(CaptureFormat::hz(state.chain.sampleRate)) +
           ", 24-bit · round trip " + QString::number(state.calibration ? state.calibration->latencySamples : 0) + " samples";
}

QString resultCardLabel(CaptureMode mode)
{
    return qs(std::string(title(CapturePedalKind::capturesOnly))).toLower() + " · " + (mode == CaptureMode::direct ? "direct" : "reamp box");
}

std::optional<Pedal> resultBoardPedal(const EffectsRegistry& registry, const CaptureState& state)
{
    for (const Pedal& pedal : registry.pedals)
        if (pedal.capture && !pedal.capture->folder.empty() && pedal.capture->pedalID() == state.pedal.id)
            return pedal;
    return std::nullopt;
}

CreatePedalResultStep::CreatePedalResultStep(CaptureSession& session, QPointer<EffectsRack> host, QWidget* parent)
    : CaptureStepView(session, parent),
      host_(std::move(host)),
      content_(new QWidget),
      kind_(new CaptureKindPanel(std::nullopt)),
      checking_(new StudioText(QString::fromUtf8("Writing the manifests and reading the folder back…"), font(), &StudioPalette::muted)),
      clean_(new CaptureCheck("Folder")),
      count_(new StudioText({}, font(), &StudioPalette::warn)),
      problemRows_(new QVBoxLayout),
      problemNote_(new CaptureNote("Go back to redo a flagged or missing run, then finish again.")),
      checkAgain_(new StudioButton("Check again", StudioButtonStyle::Weight::bordered)),
      path_(selectable({}, Fonts::mono(11))),
      summary_(new StudioText({}, font(), &StudioPalette::muted)),
      listenRows_(new QVBoxLayout),
      unregistered_(new QWidget),
      cardText_(captureText({})),
      putOnBoard_(new StudioButton({}, StudioButtonStyle::Weight::filled)),
      registered_(new QWidget),
      onBoard_(new StudioText({}, font())),
      fitting_(new StudioText({}, font(), &StudioPalette::muted)),
      plays_(new QWidget),
      makePlayableBox_(new QWidget),
      makePlayable_(new StudioButton("Make it playable", StudioButtonStyle::Weight::filled)),
      report_(new StudioButton("Open the report", StudioButtonStyle::Weight::bordered))
{
    checking_->setObjectName("checking");
    clean_->setObjectName("folderCheck");
    count_->setObjectName("problemCount");
    problemNote_->setObjectName("problemNote");
    checkAgain_->setObjectName("checkAgain");
    path_->setObjectName("folderPath");
    summary_->setObjectName("folderSummary");
    cardText_->setObjectName("cardText");
    putOnBoard_->setObjectName("putOnBoard");
    onBoard_->setObjectName("onBoard");
    fitting_->setObjectName("fittingProgress");
    plays_->setObjectName("plays");
    makePlayable_->setObjectName("makePlayable");
    report_->setObjectName("openReport");
    clean_->set(QString("every grid point is present, every file's hash and length is right, and the loop-back file is aligned to the "
                        "sample"),
                true);

    connect(checkAgain_, &QAbstractButton::clicked, this, [this] { session_.finish(); });
    auto* reveal = new StudioButton("Show in the file manager", StudioButtonStyle::Weight::bordered);
    reveal->setObjectName("revealFolder");
    connect(reveal, &QAbstractButton::clicked, this, [this] {
        if (const auto folder = session_.folder())
            Platform::ViewKit::Presenter::current().reveal(QString::fromStdString(folder->root.string()));
    });
    connect(putOnBoard_, &QAbstractButton::clicked, this, [this] { session_.putOnBoard(); });
    connect(makePlayable_, &QAbstractButton::clicked, this, [this] {
        if (!host_ || !session_.state)
            return;
        if (const auto pedal = resultBoardPedal(host_->registry(), *session_.state))
            host_->makePlayable(*pedal);
    });
    connect(report_, &QAbstractButton::clicked, this, [this] {
        if (!host_ || !session_.state)
            return;
        if (const auto pedal = resultBoardPedal(host_->registry(), *session_.state))
            if (const auto report = host_->report(*pedal))
                Platform::ViewKit::Presenter::current().open(QString::fromStdString(report->string()));
    });
    auto* another = new StudioButton("Create another pedal", StudioButtonStyle::Weight::bordered);
    another->setObjectName("createAnother");
    connect(another, &QAbstractButton::clicked, this, [this] { session_.reset(); });

    auto* check = new CapturePanel("The check");
    check->setObjectName("checkPanel");
    check->body()->addWidget(checking_);
    check->body()->addWidget(clean_);
    check->body()->addWidget(count_);
    check->body()->addLayout(problemRows_);
    check->body()->addWidget(problemNote_);
    check->body()->addSpacing(6);
    check->body()->addWidget(captureLine({checkAgain_}));

    auto* folder = new CapturePanel("The folder");
    folder->setObjectName("folderPanel");
    folder->body()->addWidget(path_);
    folder->body()->addWidget(summary_);
    folder->body()->addSpacing(4);
    folder->body()->addWidget(captureLine({reveal}));

    auto* listen = new CapturePanel("Listen");
    listen->setObjectName("listenPanel");
    listen->body()->addLayout(listenRows_);

    auto* board = new CapturePanel("The board");
    board->setObjectName("boardPanel");
    auto* before = new QVBoxLayout(unregistered_);
    before->setContentsMargins(0, 0, 0, 0);
    before->addWidget(cardText_);
    before->addSpacing(4);
    before->addWidget(captureLine({putOnBoard_}));
    board->body()->addWidget(unregistered_);
    auto* after = new QVBoxLayout(registered_);
    after->setContentsMargins(0, 0, 0, 0);
    after->setSpacing(8);
    after->addWidget(captureLine({new CaptureSymbol("checkmark.circle.fill", &StudioPalette::accent), onBoard_}));
    after->addWidget(fitting_);
    auto* playsRow = new QHBoxLayout(plays_);
    playsRow->setContentsMargins(0, 0, 0, 0);
    playsRow->setSpacing(10);
    playsRow->addWidget(new CaptureSymbol("checkmark.circle.fill", &StudioPalette::accent), 0, Qt::AlignTop);
    playsRow->addWidget(captureText("It plays: a model fitted to this capture, at the one position that was recorded. It is not an exact "
                                    "copy of the pedal."),
                        1);
    after->addWidget(plays_);
    auto* playable = new QVBoxLayout(makePlayableBox_);
    playable->setContentsMargins(0, 0, 0, 0);
    playable->addWidget(captureText("Analyse the capture and fit a model to it: the card gets knobs and plays. About half a minute."));
    playable->addWidget(captureLine({makePlayable_}));
    after->addWidget(makePlayableBox_);
    after->addWidget(captureLine({report_}));
    after->addSpacing(4);
    after->addWidget(captureLine({another}));
    board->body()->addWidget(registered_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(kind_);
    column->addWidget(check);
    column->addWidget(folder);
    column->addWidget(listen);
    column->addWidget(board);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    refresh();
}

void CreatePedalResultStep::rebuildProblems()
{
    std::string shown;
    if (session_.problems)
        for (const CaptureProblem& problem : *session_.problems)
            shown += problem.id() + "\n" + problem.path + "\n" + problem.detail + "\n";
    if (shown == problemsShown_)
        return;
    problemsShown_ = shown;
    clearCaptureRows(problemRows_);
    if (!session_.problems)
        return;
    for (const CaptureProblem& problem : *session_.problems) {
        auto* row = new QWidget;
        row->setObjectName("problem-" + qs(problem.id()));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(new CaptureSymbol("exclamationmark.triangle.fill", &StudioPalette::warn), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        if (!problem.path.empty())
            texts->addWidget(selectable(qs(problem.path), Fonts::mono(11)));
        auto* detail = selectable(qs(problem.detail), font());
        detail->setObjectName("detail");
        QPalette colours = detail->palette();
        colours.setColor(QPalette::WindowText, studioPalette(this).muted);
        detail->setPalette(colours);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        problemRows_->addWidget(row);
    }
}

void CreatePedalResultStep::rebuildListen()
{
    const auto& state = *session_.state;
    const auto folder = session_.folder();
    const CapturePlan plan = CaptureGrid::plan(state.pedal, state.size);
    std::string shown = folder->root.string();
    if (const auto keeper = state.keeper())
        shown += "\nkeeper " + keeper->file;
    for (const CaptureRun& run : plan.runs)
        if (const auto mark = state.runs.find(run.name); mark != state.runs.end())
            shown += "\n" + run.name + " " + mark->second.flag.value_or("");
    if (shown == listenShown_)
        return;
    listenShown_ = shown;
    clearCaptureRows(listenRows_);
    listens_.clear();
    auto add = [this](QWidget* name, QWidget* flag, const std::filesystem::path& url, const QString& label) {
        auto* button = new CaptureListenButton(session_, url, label);
        listens_.push_back(button);
        auto* line = captureLine({name, flag});
        static_cast<QHBoxLayout*>(line->layout())->addWidget(button);
        listenRows_->addWidget(line);
    };
    if (const auto keeper = state.keeper())
        add(new StudioText("The dry take", font()), nullptr, folder->root / keeper->file, "the dry take");
    for (const CaptureRun& run : plan.runs) {
        const auto mark = state.runs.find(run.name);
        if (mark == state.runs.end())
            continue;
        StudioText* flag = nullptr;
        if (mark->second.flag)
            flag = new StudioText(qs(*mark->second.flag), Fonts::system(10), &StudioPalette::warn);
        add(new StudioText(qs(run.name), Fonts::mono(12)), flag, folder->reampURL(run.name, state), qs(run.name));
    }
}

void CreatePedalResultStep::refresh()
{
    const auto& state = session_.state;
    const auto folder = session_.folder();
    content_->setVisible(state && folder);
    if (!state || !folder)
        return;
    const bool idle = !captureBusy(session_);
    kind_->setMode(state->pedal.mode);

    const auto& problems = session_.problems;
    checking_->setVisible(!problems);
    clean_->setVisible(problems && problems->empty());
    const bool found = problems && !problems->empty();
    count_->setVisible(found);
    if (found)
        count_->setText(resultCountLine(problems->size()));
    rebuildProblems();
    problemNote_->setVisible(found);
    checkAgain_->parentWidget()->setVisible(problems.has_value());
    checkAgain_->setEnabled(idle);

    path_->setText(QString::fromStdString(folder->root.string()));
    summary_->setText(resultSummaryLine(*state));
    rebuildListen();
    for (CaptureListenButton* listen : listens_)
        listen->refresh();

    unregistered_->setVisible(!state->registered);
    registered_->setVisible(state->registered);
    cardText_->setText("The pedal joins the FX screen as a card: its name, its paint, and \"" + resultCardLabel(state->pedal.mode) +
                       "\". It makes no sound there.");
    putOnBoard_->setText(problems && problems->empty() ? "Put it on the board" : "Put it on the board as it is");
    putOnBoard_->setEnabled(idle && problems && state->keeper());

    onBoard_->setText(qs(session_.boardName.value_or(state->pedal.name)) + " is on the board, as a card that holds its captures.");
    const auto pedal = host_ && state->registered ? resultBoardPedal(host_->registry(), *state) : std::nullopt;
    std::optional<std::string> fitting;
    if (pedal && host_->fitting().count(pedal->id))
        fitting = host_->fitting().at(pedal->id);
    fitting_->setVisible(fitting.has_value());
    fitting_->setText(qs(fitting.value_or("")) + QString::fromUtf8("…"));
    const bool playsNow = pedal && !fitting && pedal->component.type != 0;
    plays_->setVisible(playsNow);
    makePlayableBox_->setVisible(pedal && !fitting && !playsNow);
    report_->parentWidget()->setVisible(pedal && host_->report(*pedal).has_value());
}

} // namespace OxbaneStudio
