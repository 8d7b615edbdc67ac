/*
 * Builds two cards for the chat, one for a fault with at most one remedy button and one that asks
 * for approval of a tool call. Both put their content on a shared painted ground and pass it
 * through cardColumn, which centres it and limits its width. The fault card keeps its fault, turns
 * a click into the matching store call, settings page or model menu, and follows the chat's
 * turning state to enable its button. The approval card keeps only its buttons, and each click
 * sends one fixed answer to the store for the chat it was built with.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatCards.h"

#include "OxbaneStudio/Model/Zorlo/VornChatList.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloPlacement.h"

#include "Platform/ViewKit/AccessibleMenu.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/LinkService.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

namespace {

// The tinted form is white on the full accent, for the main choice; the other is accent on its
// soft shade, for the rest.
ChipButton* pill(const QString& text, bool tinted, QWidget* parent)
{
    ChipButton::Look look;
    look.font = Fonts::system(11.5, QFont::DemiBold);
    look.foreground = tinted ? ChromeColor(QColor(Qt::white)) : ChromeColor(Chrome::accent);
    look.fill = tinted ? ChromeColor(Chrome::accent) : ChromeColor(Chrome::accentSoft);
    look.radius = 6;
    look.padding = 9;
    look.height = 24;
    return new ChipButton(text, look, parent);
}

// The toolkit's menu holding the model rows as widgets: Tab, and Down and Up (which a row hands on as a
// move to the next control), walk the rows as they read, where the menu knew only the one entry that
// holds them all.
class RowsMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    // The reading order gets the first try; when it makes no move, the menu's own handling takes
    // over.
    bool focusNextPrevChild(bool next) override { return ReadingOrder::move(this, next) || QMenu::focusNextPrevChild(next); }
};

// The card's rounded ground under its content.
class Card : public QWidget {
public:
    Card(VornDocKit::VornChromeColorStyle stroke, QWidget* parent) : QWidget(parent), stroke_(stroke) {}

protected:
    // Paints in two passes, fill then outline. The one-pixel line is centred on its path, so the
    // path is drawn in by half a pixel to keep it inside the widget: a width of 100 gives a path
    // from 0.5 to 99.5. The radius shrinks by the same half, from 8 to 7.5, so both curves stay
    // parallel.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Chrome::surfaceAlt.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(stroke_.resolve(this), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }

private:
    VornDocKit::VornChromeColorStyle stroke_;
};

const QColor systemRed(0xFF, 0x3B, 0x30);

} // namespace

// Takes the card over: it becomes a child of the returned column and is deleted with it. The card
// has to be named before this call, because the column's name is made from it.
QWidget* cardColumn(QWidget* card, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(12, 0, 12, 8);
    // The card's stretch of 1 lets it take the width first, up to its maximum; only then do the
    // two side stretches grow. In a column 1000 wide, 976 remain inside the margins, the card
    // takes 760 and the other 216 go to the sides.
    row->addStretch(0);
    card->setMaximumWidth(760);
    card->setParent(column);
    row->addWidget(card, 1);
    row->addStretch(0);
    column->setObjectName(card->objectName() + QStringLiteral(".column"));
    return column;
}

VornChatFaultCard::VornChatFaultCard(VornChatFault fault, VornChatStore& store, std::shared_ptr<VornChat> chat,
                                     std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), fault_(std::move(fault)), store_(store), chat_(std::move(chat)), openSettings_(std::move(openSettings))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(Chrome::border, this);
    identify(card, QStringLiteral("panel.vorny.fault"), QStringLiteral("Problem"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* symbol = new MarkSymbol(QStringLiteral("exclamationmark.circle"), 12, QFont::DemiBold, systemRed, card);
    row->addWidget(symbol, 0, Qt::AlignTop);
    message_ = new ChromeLabel(fault_.message, Typo::meta(), Chrome::text, card);
    message_->setWordWrap(true);
    message_->setSelectable(true);
    identify(message_, QStringLiteral("panel.vorny.error"));
    row->addWidget(message_, 1, Qt::AlignTop);
    // No title means no button: the card then shows just the message, and refresh has nothing to
    // enable.
    if (const auto title = vornChatFaultActionTitle(fault_)) {
        action_ = pill(*title, false, card);
        identify(action_, QStringLiteral("panel.vorny.fault.action"));
        connect(action_, &QAbstractButton::clicked, this, &VornChatFaultCard::runAction);
        row->addWidget(action_, 0, Qt::AlignTop);
    }
    outer->addWidget(cardColumn(card, this));
    // The message is fixed for the card's life, so the start and end of a turn are all it needs to
    // follow.
    connect(chat_.get(), &VornChat::changed, this, [this](VornChat::Field field) {
        if (field == VornChat::Field::isTurning)
            refresh();
    });
    // A card made while a turn is already running gets its button state here, without waiting for
    // the next change.
    refresh();
}

// A fault that has a button must also carry an action, because the action is read here without a
// check of its own.
void VornChatFaultCard::refresh()
{
    // The model menu stays usable while a turn runs; the other remedies wait for it.
    if (action_ && !std::holds_alternative<VornChatFault::PickAnotherModel>(*fault_.action))
        action_->setEnabled(!chat_->isTurning());
}

void VornChatFaultCard::runAction()
{
    if (!fault_.action)
        return;
    // The branch is chosen by the type held in the action. The last one has no test and opens the
    // model menu, so a new kind of action would land there unless it gets a branch of its own
    // above it.
    std::visit(
        [this](const auto& action) {
            using A = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<A, VornChatFault::SignIn>) {
                // The callback may be empty, and calling an empty std::function throws, so it is
                // tested before each call.
                if (openSettings_)
                    openSettings_();
            } else if constexpr (std::is_same_v<A, VornChatFault::TryAgain>) {
                store_.retryLastTurn(chat_);
            } else if constexpr (std::is_same_v<A, VornChatFault::ContinueTurn>) {
                store_.continueTurn(chat_);
            } else if constexpr (std::is_same_v<A, VornChatFault::TopUp>) {
                // A whole address (the platform's own upgrade page) opens as given, a path on the
                // platform's site; without a web origin for a path the settings open instead.
                if (const auto url = store_.linkURL(action.path))
                    Platform::ViewKit::LinkService::openIfAllowed(url->toString());
                else if (openSettings_)
                    openSettings_();
            } else {
                auto* menu = new RowsMenu(this);
                // The menu frees itself on closing. It outlives this function but not its use,
                // which is why the later handler holds it through a QPointer.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->setObjectName(QStringLiteral("panel.vorny.fault.menu"));
                // A menu is a window of its own: it takes the studio's colours as the head sheet does.
                themed(menu);
                followStudioScheme(menu);
                // A screen reader meets a menu named after the remedy whose items are the model rows, where
                // it met one nameless item holding them.
                Platform::ViewKit::AccessibleMenu::present(menu, Platform::ViewKit::MenuOpening::nameOf(action_));
                // The rows come from a hook that may be unset; the menu then opens without them.
                // They sit in one widget action because a QMenu takes widgets only through an
                // action.
                if (const auto& rows = VornChatParts::current().modelMenuRows) {
                    auto* holder = new QWidgetAction(menu);
                    holder->setDefaultWidget(rows(store_, false, openSettings_, menu));
                    menu->addAction(holder);
                }
                // Must be read before the menu opens, since opening it can move the keyboard focus
                // away from the button.
                const bool fromKeyboard = Platform::ViewKit::FocusMark::keyboardFocused() == action_;
                // The row that held the keyboard goes with the menu: the keyboard goes back to the remedy,
                // as reached by the keyboard, once the menu is gone (unless the closing click put it elsewhere).
                if (fromKeyboard)
                    connect(menu, &QMenu::aboutToHide, action_, [menu = QPointer<QMenu>(menu), remedy = QPointer<QWidget>(action_)] {
                        // Queued, so it runs after the hiding has been dealt with and the focus
                        // has settled.
                        QMetaObject::invokeMethod(remedy, [menu, remedy] {
                            // The keyboard returns only if focus is nowhere, already on the remedy
                            // or still inside the menu. A click into another field has moved it
                            // there on purpose, and it stays. A remedy that has gone or is hidden
                            // gets nothing.
                            QWidget* focus = QApplication::focusWidget();
                            if (remedy && remedy->isVisible() && (!focus || focus == remedy || (menu && menu->isAncestorOf(focus))))
                                Platform::ViewKit::FocusMark::giveKeyboard(remedy);
                        }, Qt::QueuedConnection);
                    });
                // Opens at the button's lower left corner. Unlike exec, popup returns at once, so
                // the lines below run with the menu already open.
                menu->popup(action_->mapToGlobal(QPoint(0, action_->height())));
                // Opened from the keyboard, the keyboard goes to the first row, as a menu's first item takes it.
                if (const QList<QWidget*> stops = ReadingOrder::stops(menu); fromKeyboard && !stops.isEmpty())
                    Platform::ViewKit::FocusMark::giveKeyboard(stops.front());
            }
        },
        *fault_.action);
}

// The approval is used only to fill the labels and is not stored. The store is held by reference
// and has to outlive the card, while the chat is kept alive by the click handlers that share it.
VornChatApprovalCard::VornChatApprovalCard(VornDeviceApproval approval, VornChatStore& store, std::shared_ptr<VornChat> chat,
                                           QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(Chrome::accent, this);
    identify(card, QStringLiteral("panel.vorny.approval"), QStringLiteral("Approval"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new MarkSymbol(QStringLiteral("hand.raised"), 12, QFont::DemiBold, Chrome::accent, card), 0, Qt::AlignTop);
    QFont leadFont = Typo::meta();
    leadFont.setWeight(QFont::DemiBold);
    auto* lead = new ChromeLabel(QStringLiteral("Zorlo wants to run ") + approval.call.name + QStringLiteral(" \u2014 ") + approval.reason
                                     + QStringLiteral("."),
                                 leadFont, Chrome::text, card);
    lead->setWordWrap(true);
    identify(lead, QStringLiteral("panel.vorny.approval.lead"));
    head->addWidget(lead, 1);
    column->addLayout(head);
    // A call without detail gets no label at all, so no empty line or extra spacing shows between
    // the question and the buttons.
    if (!approval.detail.isEmpty()) {
        auto* detail = new ChromeLabel(approval.detail, Typo::bodyCode(), Chrome::muted, card);
        detail->setMaximumLines(6);
        detail->setSelectable(true);
        // Sets the detail under the question's text rather than under the hand: 12 for the symbol
        // and 8 for the spacing make 20.
        detail->setContentsMargins(20, 0, 0, 0);
        identify(detail, QStringLiteral("panel.vorny.approval.detail"));
        column->addWidget(detail);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    deny_ = pill(QStringLiteral("Deny"), false, card);
    allowForChat_ = pill(QStringLiteral("Allow for this chat"), false, card);
    allow_ = pill(QStringLiteral("Allow"), true, card);
    // The order of the entries is the order on screen, from left to right: Deny, Allow for this
    // chat, Allow. The stretch added before them pushes the group to the right edge.
    const struct {
        ChipButton* button;
        const char* identifier;
        VornDeviceApprovalAnswer answer;
    } table[] = {
        {deny_, "panel.vorny.approval.deny", VornDeviceApprovalAnswer::deny},
        {allowForChat_, "panel.vorny.approval.allowForChat", VornDeviceApprovalAnswer::allowForChat},
        {allow_, "panel.vorny.approval.allow", VornDeviceApprovalAnswer::allow},
    };
    for (const auto& entry : table) {
        identify(entry.button, QString::fromLatin1(entry.identifier));
        // Copied for each button, because the table is gone by the time a click arrives and a
        // reference into it would dangle.
        const VornDeviceApprovalAnswer answer = entry.answer;
        connect(entry.button, &QAbstractButton::clicked, this, [&store, chat, answer] { store.answerApproval(answer, chat); });
        buttons->addWidget(entry.button);
    }
    column->addLayout(buttons);
    outer->addWidget(cardColumn(card, this));
}

// Deny leaves the switch and meets the return at the end, which also answers for a value outside
// the three. The listed cases without a default let a compiler warn when a new answer is added.
ChipButton* VornChatApprovalCard::button(VornDeviceApprovalAnswer answer) const
{
    switch (answer) {
    case VornDeviceApprovalAnswer::allow: return allow_;
    case VornDeviceApprovalAnswer::allowForChat: return allowForChat_;
    case VornDeviceApprovalAnswer::deny: break;
    }
    return deny_;
}

} // namespace OxbaneStudio
