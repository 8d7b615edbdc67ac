/*
 * Builds the rows of the night's cards and keeps them in step with the session. refresh() first
 * calls rebuild(), which sums the cards up in one text and makes new widgets when that text
 * differs from the last one; then it sets labels, enabled states and the play or stop look on the
 * rows that stand. What is typed goes into the names and knobs maps by card number, not into the
 * rows, so it outlives a rebuild. The buttons hand their work to the session, and the list shows
 * the outcome at the next refresh().
 */
#include "OxbaneStudio/Views/CreatePedal/Sitting/SittingNamingList.h"

#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Rule.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Sound = CaptureSession::SittingCardSound;

// The error is held as a fraction: a fitted card with fitError 0.034 reads 3%, and 0.036 reads 4%,
// since the format rounds to whole per cent.
QString namingFitText(const SittingRecord::Card& card)
{
    if (!card.fitted)
        return "captured, no model";
    return QString::asprintf("fitted · %.0f%% from the hardware", card.fitError.value_or(0) * 100);
}

SittingNamingList::SittingNamingList(CaptureSession& session, QWidget* parent)
    : QWidget(parent), session_(session), layout_(new QVBoxLayout(this))
{
    setObjectName("namingList");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(14);
    refresh();
}

// Compares before it builds, because refresh() calls it each time and new widgets would replace a
// field while someone types in it.
void SittingNamingList::rebuild()
{
    // No night gives the same empty list as a night without cards, so both end in the "No card"
    // text.
    const std::vector<SittingRecord::Card> cards = session_.night ? session_.night->record.cards : std::vector<SittingRecord::Card>{};
    std::string shown;
    for (const auto& card : cards) {
        // Everything that decides which widgets a row gets goes into the key. An unflagged, fitted
        // card 2 named Lead gives "2", "Lead" and "+" on three lines, then a 1 or 0 for each
        // sound, so a sound file that turns up later brings its button.
        shown += std::to_string(card.number) + "\n" + card.name + "\n" + card.flag.value_or("") + (card.fitted ? "+" : "-");
        for (Sound sound : CaptureSession::allCardSounds)
            shown += session_.cardSoundURL(card, sound) ? "1" : "0";
        shown += "\n";
    }
    // An empty night gives an empty key, equal to the initial shown_. Without built_ the first
    // call would return here and the "No card" text would never be made.
    if (built_ && shown == shown_)
        return;
    built_ = true;
    shown_ = shown;
    clearCaptureRows(layout_);
    // The rows hold plain pointers to the widgets being cleared, so they must go at the same time.
    rows_.clear();
    if (cards.empty()) {
        auto* none = new StudioText("No card was written tonight.", Fonts::system(12), &StudioPalette::muted);
        none->setObjectName("noCards");
        layout_->addWidget(none);
        // rows_ stays empty here, so the loop in refresh() has nothing to do, and the listening
        // page button is left out.
        return;
    }
    auto* panel = new CapturePanel(QString::fromUtf8("The night's cards — name each, and write the knobs as you had them"));
    panel->setObjectName("cardsPanel");
    for (const auto& card : cards) {
        const int number = card.number;
        Row row{number, nullptr, nullptr, nullptr, {}};
        auto* numberText = new StudioText(QString::number(number), Fonts::mono(12, QFont::Bold), &StudioPalette::muted);
        numberText->setFixedWidth(18);
        // The field shows the typed text if the map has one, else the card's own name. count() is
        // asked first because names[number] alone would insert an empty text, which would then
        // pass for a typed one. The captured name can't go stale: a new name changes the key and
        // the row is rebuilt.
        row.name = new CaptureField(
            session_, [this, number, name = card.name] { return names.count(number) ? names[number] : name; },
            [this, number](const std::string& text) { names[number] = text; }, qs(card.name), 260);
        row.name->setObjectName("cardName-" + QString::number(number));
        auto* fit = new StudioText(namingFitText(card), Fonts::system(12), &StudioPalette::muted);
        WrappedText* flag = nullptr;
        if (card.flag) {
            flag = new WrappedText(Fonts::system(10), 2, &StudioPalette::warn);
            flag->setCentredInItsLines(true);
            flag->setObjectName("cardFlag");
            flag->setText(qs(*card.flag));
        }
        auto* first = captureLine({numberText, row.name, fit, flag});
        // A wrapped text takes only the width it is given: the flag shares the row's free width.
        if (flag)
            static_cast<QHBoxLayout*>(first->layout())->setStretchFactor(flag, 1);
        for (Sound sound : CaptureSession::allCardSounds) {
            if (!session_.cardSoundURL(card, sound))
                continue;
            QString phrase = qs(std::string(CaptureSession::phrase(sound)));
            auto* play = new StudioButton(phrase.left(1).toUpper() + phrase.mid(1), StudioButtonStyle::Weight::quiet);
            play->setObjectName(QString("play-%1-%2").arg(number).arg(int(sound)));
            // The card is captured by value, since the list it comes from ends with rebuild(). The
            // file is looked up again at the click, and tested first because two empty values
            // would compare equal and a missing file would pass for the one playing.
            connect(play, &QAbstractButton::clicked, this, [this, card, sound] {
                const auto file = session_.cardSoundURL(card, sound);
                if (file && session_.listening == file)
                    session_.cancel();
                else
                    session_.listenCard(card, sound);
            });
            static_cast<QHBoxLayout*>(first->layout())->addWidget(play);
            row.sounds.push_back({sound, play});
        }
        // As wide as the number above it, so the knobs field starts under the name field.
        auto* spacer = new StudioText({}, Fonts::system(12));
        spacer->setFixedWidth(18);
        row.knobs = new CaptureField(
            session_, [this, number] { return knobs.count(number) ? knobs[number] : std::string(); },
            [this, number](const std::string& text) { knobs[number] = text; },
            "the knobs, as words: fuzz at 2 o'clock, tone noon, level unity", 520);
        row.knobs->setObjectName("cardKnobs-" + QString::number(number));
        row.save = new StudioButton("Save", StudioButtonStyle::Weight::bordered);
        row.save->setObjectName("saveCard-" + QString::number(number));
        // Save works without any typing: the name falls back to the card's own, the knobs to an
        // empty text.
        connect(row.save, &QAbstractButton::clicked, this, [this, number, name = card.name] {
            session_.nameCard(number, names.count(number) ? names[number] : name, knobs.count(number) ? knobs[number] : std::string());
        });
        auto* second = captureLine({spacer, row.knobs, row.save});
        // Despite its underscore this is a local widget, not a member; the loop's card is still in
        // use below.
        auto* card_ = new QWidget;
        card_->setObjectName("card-" + QString::number(number));
        auto* lines = new QVBoxLayout(card_);
        lines->setContentsMargins(0, 2, 0, 2);
        lines->setSpacing(6);
        lines->addWidget(first);
        lines->addWidget(second);
        panel->body()->addWidget(card_);
        // A rule goes between cards but not after the last, which is told by its number.
        if (number != cards.back().number) {
            panel->body()->addSpacing(4);
            panel->body()->addWidget(new Rule);
            panel->body()->addSpacing(4);
        }
        // push_back copies the row, so it comes after the fields, the button and the sounds are
        // filled in.
        rows_.push_back(row);
    }
    panel->body()->addWidget(new CaptureNote("A name stays a working name until you give it one. The knob words are kept with the capture "
                                             "(\"fuzz at 2 o'clock, tone noon\"); the files are named by the pedal's number and the time, so "
                                             "the knobs are never in the file names."));
    layout_->addWidget(panel);
    auto* open = new StudioButton("Open the listening page", StudioButtonStyle::Weight::bordered);
    open->setObjectName("openListenPage");
    connect(open, &QAbstractButton::clicked, this, [this] { session_.openListenPage(); });
    layout_->addWidget(captureLine({open, captureHint("every card's pass, hardware and model as one page that switches in place")}));
}

// Safe to call at any rate of change: the rebuild comes first, so the loop below also sets up rows
// made a moment ago.
void SittingNamingList::refresh()
{
    rebuild();
    const bool busy = captureBusy(session_);
    const std::vector<SittingRecord::Card> cards = session_.night ? session_.night->record.cards : std::vector<SittingRecord::Card>{};
    for (Row& row : rows_) {
        // Rows find their card by number, not by position, and a row without a card is left as it
        // is.
        const auto card = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.number == row.number; });
        if (card == cards.end())
            continue;
        row.name->setPlaceholderText(qs(card->name));
        row.name->refresh();
        row.knobs->refresh();
        row.save->setEnabled(!busy);
        for (auto& [sound, button] : row.sounds) {
            const auto file = session_.cardSoundURL(*card, sound);
            const bool playing = file && session_.listening == file;
            const QString phrase = qs(std::string(CaptureSession::phrase(sound)));
            button->setText(playing ? "Stop" : phrase.left(1).toUpper() + phrase.mid(1));
            button->setSymbol(playing ? "stop.fill" : "play.fill");
            // The sound that plays keeps its button enabled even while the session is busy, or it
            // could not be stopped from here.
            button->setEnabled(playing || !busy);
            // The card's name is added because the same phrases recur from card to card.
            button->setAccessibleName(playing ? QString("Stop") : "Listen to " + qs(card->name) + ", " + phrase);
        }
    }
}

} // namespace OxbaneStudio
