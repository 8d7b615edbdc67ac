/*
 * Shows one pedal's page: a header, the pedal in 3D or as a picture, a column of facts with the
 * demos, and a bottom bar that puts it on the board or takes it off. The subject is fixed when the
 * page is built, so the parts that can change are the list of boards, the board button and the
 * note. The rack's and the demos' signals lead to refresh, which reads those parts anew. The board
 * button changes the rack and leaves its own look to refresh. A demo is stopped when the page
 * closes, hides or is destroyed.
 */
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TextCapsule.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/PedalScreens/DemoBlock.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalHeroView.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/Presenter.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::EffectsRegistry;
using RuruvavOzed::Pedal;
using RuruvavOzed::PedalKind;

namespace {

constexpr const char* hintText =
    "Drag to spin  \u00B7  drag a knob to turn it  \u00B7  click the footswitch to bypass  \u00B7  flick to keep it going  \u00B7  double-click to reset";
constexpr const char* separator = "  \u00B7  ";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A capsule with its word: surface inside a one-point border line.
TextCapsule* pageChip(const QString& word, QWidget* parent) {
    // The word doubles as object name and accessible name, so a chip can be found by what it
    // shows.
    auto* made = new TextCapsule(word, Fonts::system(11, QFont::Medium), {.border = &StudioPalette::border, .padX = 7, .padY = 3}, parent);
    made->setObjectName(word);
    made->setAccessibleName(word);
    return made;
}

// The hint over the hero's corner: a capsule in the surface colour that lets every click through.
TextCapsule* heroHint(QWidget* parent) {
    auto* made = new TextCapsule(QString::fromUtf8(hintText), Fonts::system(11),
                                 {.fillOpacity = 0.85, .ink = &StudioPalette::muted, .padX = 8.5, .passClicks = true}, parent);
    made->setObjectName(QStringLiteral("HeroHint"));
    return made;
}

// The hero pane: the 3D pedal (its picture where 3D cannot draw) with the hint over its
// bottom-leading corner, 14 in from the edges.
class HeroPane : public QWidget {
public:
    explicit HeroPane(QWidget* parent = nullptr) : QWidget(parent), hint_(heroHint(this)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The view is made as the pane's child: a 3D view moved to another parent after it drew stops
    // answering picks.
    void setView(QWidget* view) {
        // The view is made after the hint and would cover it, as later siblings stack on top;
        // hence the raise. The geometry is set here because the next resize may be long in coming.
        view_ = view;
        view_->setGeometry(rect());
        hint_->raise();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (view_) view_->setGeometry(rect());
        // The hint is cut to the pane less 14 on each side. In a 400 by 300 pane it gets at most
        // 372 by 272; a hint 24 high then stands at y 262, and the 3D view keeps 52 free at the
        // bottom: the hint with 14 below and 14 above it. The picture takes no reserve, so the
        // cast skips it.
        const QSize hint = hint_->sizeHint().boundedTo(size() - QSize(28, 28));
        hint_->setGeometry(14, height() - 14 - hint.height(), hint.width(), hint.height());
        // The 3D pedal stands whole above the hint, never under it.
        if (auto* hero = dynamic_cast<PedalHeroView*>(view_)) hero->setBottomReserve(hint.height() + 28);
    }

private:
    QWidget* view_ = nullptr;
    TextCapsule* hint_;
};

StudioText* sectionLabel(const QString& words) {
    auto* made = new StudioText(words, Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
    made->setObjectName(QStringLiteral("Label-") + words);
    return made;
}

// A section label stands 6 more points below what comes before it.
QWidget* detailsLabelled(const QString& words) {
    // Made without a parent; the layout it is added to gives it one.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    column->addWidget(sectionLabel(words));
    return box;
}

}  // namespace

FlowChips::FlowChips(const QStringList& words, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FlowChips"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The loop's words hides the parameter of the same name, but the call to rows still sees the
    // parameter, since the range is evaluated before the loop variable exists.
    for (const QStringList& words : rows(words)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (const QString& word : words) row->addWidget(pageChip(word, this), 0, Qt::AlignVCenter);
        // The stretch takes the spare width, so a short last row stays at the left.
        row->addStretch(1);
        column->addLayout(row);
    }
}

QList<QStringList> FlowChips::rows(const QStringList& words) {
    QList<QStringList> made;
    // Three chips to a row whatever their width: seven words make rows of 3, 3 and 1. The last
    // slice may be shorter than three, and an empty list makes no rows.
    for (qsizetype i = 0; i < words.size(); i += 3) made.append(words.mid(i, 3));
    return made;
}

// The parameter is moved into subject_, and demos_ is built from the member, not from the emptied
// parameter. This needs subject_ to be declared before demos_ in the class, because members are
// initialised in that order.
PedalDetailsView::PedalDetailsView(EffectsRack& rack, PedalDetailsSubject subject, QWidget* parent)
    : QWidget(parent), rack_(rack), subject_(std::move(subject)), demos_(new DemoCuts(subject_, rack.library(), this)) {
    setObjectName(QStringLiteral("PedalDetailsView"));
    setProperty("key", qs(subject_.key));
    setFont(Fonts::system(12));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(header());
    page->addWidget(new Rule);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(hero(), 1);
    middle->addWidget(new Rule(true));
    middle->addWidget(facts());
    page->addLayout(middle, 1);
    page->addWidget(new Rule);
    page->addWidget(bottom());
    connect(&rack_, &EffectsRack::registryChanged, this, &PedalDetailsView::refresh);
    connect(&rack_, &EffectsRack::changed, this, &PedalDetailsView::refresh);
    connect(demos_, &DemoCuts::changed, this, &PedalDetailsView::refresh);
    // Comes last because it writes to boards_, made in facts, and to note_ and boardButton_, made
    // in bottom. Until this call the three have no text.
    refresh();
}

// Covers a page deleted without going through close, so that its demo does not play on.
PedalDetailsView::~PedalDetailsView() { rack_.stopDemo(); }

QWidget* PedalDetailsView::header() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(10);
    auto* back = new StudioButton(QStringLiteral("Back"), StudioButtonStyle::Weight::bordered);
    back->setObjectName(QStringLiteral("Back"));
    back->setSymbol(QStringLiteral("chevron.left"));
    // Escape clicks the button, so the key and the mouse both leave through close.
    back->setShortcut(QKeySequence(Qt::Key_Escape));
    back->setToolTip(QStringLiteral("Back to where this pedal was"));
    connect(back, &QAbstractButton::clicked, this, &PedalDetailsView::close);
    row->addWidget(back);
    row->addWidget(new StudioText(QStringLiteral("Pedal Details"), Fonts::system(20, QFont::DemiBold)));
    row->addStretch(1);
    auto* name = new StudioText(qs(subject_.name), Fonts::system(14, QFont::DemiBold), &StudioPalette::muted);
    name->setObjectName(QStringLiteral("HeaderName"));
    row->addWidget(name);
    return bar;
}

QWidget* PedalDetailsView::hero() {
    auto* pane = new HeroPane;
    // Either view is made as a child of the pane from the start, as setView asks. The live one is
    // then tied to the rack and the subject.
    if (PedalKitViews::canDrawLive()) {
        auto* hero = new PedalHeroView(pane);
        pane->setView(hero);
        hero->follow(rack_, subject_);
    } else {
        auto* picture = new PedalPicture(subject_.look, 12, pane);
        picture->setObjectName(QStringLiteral("HeroPicture"));
        // Lifts any size limits the picture may carry: setGeometry is held within them, and the
        // picture would not fill the pane.
        picture->setMinimumSize(0, 0);
        picture->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        pane->setView(picture);
    }
    pane->setObjectName(QStringLiteral("HeroPane"));
    pane->setAccessibleName(qs(subject_.name) +
                            QStringLiteral(", the pedal as a 3D model. Drag to spin it; drag a knob to turn it; click its footswitch to bypass it."));
    return pane;
}

QString PedalDetailsView::kindWord(PedalKind kind) { return qs(kind.title()); }

// One voice reads "1 voice"; any other count, 0 included, takes the plural, as in "2 voices".
QString PedalDetailsView::designLine(const std::string& id, size_t voices) {
    return QStringLiteral("The design ") + qs(id) + QStringLiteral(", ") + QString::number(voices) + QStringLiteral(" voice") +
           (voices == 1 ? QString() : QStringLiteral("s"));
}

QStringList PedalDetailsView::boardsHolding(const EffectsRack& rack, const PedalDetailsSubject& subject) {
    QStringList names;
    const EffectsRegistry& registry = rack.registry();
    for (const RuruvavOzed::Board& board : registry.boards) {
        // A track's private board has no name and is no FX board.
        if (board.name.empty()) continue;
        // A slot counts if it holds this very pedal or, failing that, a unit with the same
        // component. So a registered pedal's page also names boards that hold another pedal with
        // that component. A board is named once however many of its slots match.
        const bool holds = std::any_of(board.slots_.begin(), board.slots_.end(), [&](const RuruvavOzed::BoardSlot& slot) {
            if (subject.pedal && slot.pedal == subject.pedal->id) return true;
            return subject.component && slot.component == *subject.component;
        });
        if (holds) names << qs(board.name);
    }
    return names;
}

// Builds the column from the top down, leaving out the line, the "Its own" part and the source
// when the subject has none. The inner widget follows the scroll area's width, so long text wraps
// and the column scrolls downwards only.
QWidget* PedalDetailsView::facts() {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("Facts"));
    scroll->setFixedWidth(400);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inside = new QWidget;
    inside->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    const auto wrapped = [](const QString& words, const QString& name) {
        auto* made = new WrappedText(Fonts::system(12), 0, &StudioPalette::text);
        made->setObjectName(name);
        made->setText(words);
        return made;
    };
    auto* name = new StudioText(qs(subject_.name), Fonts::system(26, QFont::Bold));
    name->setObjectName(QStringLiteral("Name"));
    column->addWidget(name);
    auto* kind = new StudioText(kindWord(subject_.kind) + QString::fromUtf8(separator) + qs(subject_.maker), Fonts::system(12), &StudioPalette::muted);
    kind->setObjectName(QStringLiteral("KindLine"));
    column->addWidget(kind);
    if (!subject_.line.empty()) column->addWidget(wrapped(qs(subject_.line), QStringLiteral("Line")));
    if (!subject_.own.empty()) {
        column->addWidget(detailsLabelled(QStringLiteral("Its own")));
        column->addWidget(wrapped(qs(subject_.own), QStringLiteral("Own")));
    }
    column->addWidget(detailsLabelled(QStringLiteral("Knobs")));
    // A copy, so that the toggle can be added to the chips without touching the subject's look.
    QStringList knobs = subject_.look.knobs;
    if (subject_.look.toggle) knobs << *subject_.look.toggle + QStringLiteral(" (toggle)");
    column->addWidget(new FlowChips(knobs));
    // A shop pedal that is not registered has no pedal record to trace, so this section is left
    // out.
    if (subject_.pedal) {
        column->addWidget(detailsLabelled(QStringLiteral("From")));
        column->addWidget(source(*subject_.pedal));
    }
    column->addWidget(detailsLabelled(QStringLiteral("On the FX Boards")));
    // Stays empty here; refresh fills it and picks its colour.
    boards_ = new StudioText(QString(), Fonts::system(12));
    boards_->setObjectName(QStringLiteral("Boards"));
    column->addWidget(boards_);
    column->addWidget(new Rule);
    column->addWidget(new DemoBlock(rack_, subject_, *demos_));
    column->addStretch(1);
    scroll->setWidget(inside);
    return scroll;
}

QWidget* PedalDetailsView::source(const Pedal& pedal) {
    // The line stands above its buttons: "Show in the file manager" leaves the line no room beside it
    // in the column.
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("Source"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Filled first and added to the column at the end, after the line, which puts the buttons
    // below the text. The buttons get their parent when the row joins the column.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto line = [column](const QString& words, StudioText::Role role) {
        auto* made = new StudioText(words, Fonts::system(12), role);
        made->setObjectName(QStringLiteral("SourceLine"));
        column->addWidget(made);
        return made;
    };
    // The folder is captured by value, since the click comes long after this function has
    // returned.
    const auto reveal = [this, row](const std::filesystem::path& folder) {
        auto* button = new StudioButton(QStringLiteral("Show in the file manager"), StudioButtonStyle::Weight::quiet);
        button->setObjectName(QStringLiteral("Reveal"));
        connect(button, &QAbstractButton::clicked, this,
                [folder] { Platform::ViewKit::Presenter::current().reveal(QString::fromStdString(folder.string())); });
        row->addWidget(button);
    };
    // The capture is tested first, so a pedal with both a capture and a component is traced to its
    // capture. A recorded folder such as "old/place/amp-1" becomes "amp-1" inside the rack's
    // library.
    if (pedal.capture) {
        // Only the folder's last name counts: a capture lives in the library, whatever the record says.
        const std::filesystem::path folder = rack_.library() / std::filesystem::path(pedal.capture->folder).filename();
        line(QStringLiteral("The capture ") + qs(folder.filename().string()), &StudioPalette::text);
        // The button appears just when the rack finds a report for this pedal; the path is copied
        // into the handler for the same reason as the folder.
        if (const auto report = rack_.report(pedal)) {
            auto* open = new StudioButton(QStringLiteral("Open the report"), StudioButtonStyle::Weight::quiet);
            open->setObjectName(QStringLiteral("OpenReport"));
            connect(open, &QAbstractButton::clicked, this,
                    [path = *report] { Platform::ViewKit::Presenter::current().open(QString::fromStdString(path.string())); });
            row->addWidget(open);
        }
        reveal(folder);
    } else if (const auto design = RuruvavOzed::ProfilePedals::design(pedal.component)) {
        line(designLine(design->id, design->voices.size()), &StudioPalette::text);
        reveal(rack_.library() / design->id);
    } else {
        // Neither a capture nor a design: there is no folder to show, so the row stays without
        // buttons and the unit is named with its codes.
        line(QStringLiteral("The Audio Unit ") + qs(pedal.componentName) + QStringLiteral(" (") + qs(pedal.component.codes()) +
                 QStringLiteral(")"),
             &StudioPalette::muted);
    }
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

QWidget* PedalDetailsView::bottom() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(14);
    note_ = new WrappedText(Fonts::system(10), 2, &StudioPalette::muted);
    note_->setObjectName(QStringLiteral("BottomNote"));
    row->addWidget(note_, 1);
    // Keeps the button at the end while the note is hidden.
    row->addStretch(0);
    boardButton_ = new StudioButton(QString(), StudioButtonStyle::Weight::filled);
    boardButton_->setObjectName(QStringLiteral("BoardButton"));
    boardButton_->setLarge(true);
    // A fixed size keeps the bar still when refresh swaps the two labels.
    boardButton_->setFixedSize(170, 30);
    // With neither a pedal nor a component, toggleBoard would find no id to work with, so the
    // button is off from the start.
    boardButton_->setEnabled(subject_.pedal || subject_.component);
    connect(boardButton_, &QAbstractButton::clicked, this, &PedalDetailsView::toggleBoard);
    row->addWidget(boardButton_);
    return bar;
}

// A registered pedal is looked up by its own id, so another pedal with the same component does not
// count as this one. Without a pedal, the component is all there is to compare; with neither, the
// answer is no.
bool PedalDetailsView::onBoard() const {
    if (subject_.pedal) {
        const std::vector<QUuid> board = rack_.registry().board();
        return std::find(board.begin(), board.end(), subject_.pedal->id) != board.end();
    }
    return subject_.component && rack_.isOnBoard(*subject_.component);
}

// Finds the pedal's id first, registering a shop pedal if need be, then takes it off the board or
// adds it. The page's subject stays as it was: a shop pedal goes on being recognised by its
// component.
void PedalDetailsView::toggleBoard() {
    std::optional<QUuid> id;
    if (subject_.pedal) {
        id = subject_.pedal->id;
    } else if (subject_.component) {
        // A catalogue pedal is registered under the page's name, its paint kept unless it is the
        // default one; a component not on this machine registers nothing.
        const std::optional<std::string> paint = subject_.paint == "fuzz-green" ? std::nullopt : std::optional<std::string>(subject_.paint);
        id = rack_.own(*subject_.component, subject_.name, paint);
    }
    // No id means the pedal could not be registered, so the board is left alone.
    if (!id) return;
    if (onBoard()) return rack_.removeFromBoard(*id);
    // The change is made on a copy and handed back whole. The copy must be taken after the call to
    // own: an earlier one would lack the newly registered pedal, and setting it would drop that
    // pedal again. The board is loaded last, once the rack holds the new registry.
    EffectsRegistry registry = rack_.registry();
    registry.addToBoard(*id);
    rack_.setRegistry(registry);
    rack_.loadBoard();
}

// The demo is stopped before the rack's details are cleared, and nothing touches the page after
// that.
void PedalDetailsView::close() {
    rack_.stopDemo();
    rack_.setDetails(std::nullopt);
}

// A page can be hidden without being closed or deleted; its demo should not be heard then either.
void PedalDetailsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    rack_.stopDemo();
}

// Reads everything anew from the rack and the demos, whichever signal called it, so it may run any
// number of times and keeps no state of its own.
void PedalDetailsView::refresh() {
    const QStringList boards = boardsHolding(rack_, subject_);
    boards_->setText(boards.isEmpty() ? QStringLiteral("None yet.") : boards.join(QString::fromUtf8(separator)));
    boards_->setRole(boards.isEmpty() ? &StudioPalette::muted : &StudioPalette::text);
    // Asked once, so that the button's text, symbol, weight and tooltip agree.
    const bool on = onBoard();
    boardButton_->setText(on ? QStringLiteral("On the board") : QStringLiteral("Add to the board"));
    boardButton_->setSymbol(on ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    boardButton_->setWeight(on ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled);
    boardButton_->setToolTip(on ? QStringLiteral("Take it off this FX Board (it stays registered)") : QStringLiteral("Put it at the end of this FX Board"));
    // The note stands once: under the demo block's heading while there is no demo, in the bottom
    // bar once the demos list below it.
    note_->setText(demos_->note());
    note_->setVisible(!demos_->demos().empty());
}

void PedalDetailsView::paintEvent(QPaintEvent*) {
    // Fills the whole page with the palette's background, which shows through the facts column, as
    // that does not fill its own.
    QPainter painter(this);
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
