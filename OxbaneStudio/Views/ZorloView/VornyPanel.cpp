/*
 * Builds the column of new-chat button, filter, status line and chat list, and refreshes parts of
 * it as the store reports changes. What the user does goes to the store, whose changed signal
 * comes back naming a field; that field decides whether the head, the list or both are read again.
 * The panel's own state is little more than its clock and the id of the past conversation being
 * opened. Two tasks can outlast the call that starts them: the loading begun on show, which hiding
 * cuts short, and the opening of a past conversation, which first checks that the panel still
 * stands.
 */
#include "OxbaneStudio/Views/ZorloView/VornyPanel.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Presenter.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPointer>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

// The filter's ground: the solid surface in a rounded box outlined inside its edge.
class FilterBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Chrome::border.resolve(this), 1));
        painter.setBrush(Chrome::surfaceSolid.resolve(this));
        // A one-point pen is centred on its path, so the half-point inset keeps the whole outline
        // inside the widget; the outer corner radius comes to 5.5 + 0.5 = 6.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    }
};

} // namespace

VornyPanel::VornyPanel(VornChatStore& store, QWidget* parent)
    : QWidget(parent), store_(store), clock_([] { return QDateTime::currentDateTime(); })
{
    identify(this, QStringLiteral("panel.vorny.root"), QStringLiteral("Zorlo"));
    // The ground stands outside the column layout, so resizeEvent gives it its size and keeps it
    // beneath the rest.
    ground_ = new VornGroundBloom(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(this);
    identify(head, QStringLiteral("panel.vorny.model"), QStringLiteral("Model"));
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(10, 10, 10, 10);
    headColumn->setSpacing(8);
    ChipButton::Look look;
    look.symbol = QStringLiteral("square.and.pencil");
    look.symbolSize = 12;
    look.font = Fonts::system(12.5, QFont::DemiBold);
    look.foreground = Chrome::accent;
    look.fill = ChromeColor(Chrome::accentSoft);
    look.radius = 6;
    look.padding = 6;
    look.height = 32;
    look.spacing = 5;
    newChat_ = new ChipButton(QStringLiteral("New Chat"), look, head);
    newChat_->setToolTip(QStringLiteral("New Chat"));
    // Named explicitly because resizeEvent empties the button's text when the panel is narrow, and
    // the name has to outlast that.
    newChat_->setAccessibleName(QStringLiteral("New Chat"));
    newChat_->setObjectName(QStringLiteral("panel.vorny.newChat"));
    newChat_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    newChat_->setMinimumWidth(32);
    connect(newChat_, &QAbstractButton::clicked, this, &VornyPanel::startNewChat);
    headColumn->addWidget(newChat_);

    auto* filterBox = new FilterBox(head);
    filterBox->setFixedHeight(26);
    auto* filterRow = new QHBoxLayout(filterBox);
    filterRow->setContentsMargins(8, 0, 8, 0);
    filterRow->setSpacing(6);
    auto* search = new VornDocKit::VornIconView(VornDocKit::VornIcon::search, filterBox);
    search->setFixedSize(11, 11);
    filterRow->addWidget(search);
    filter_ = new QLineEdit(filterBox);
    filter_->setObjectName(QStringLiteral("panel.vorny.filter"));
    filter_->setPlaceholderText(QStringLiteral("Filter chats"));
    // A placeholder is gone once the field holds text, and Qt's bridge reads it as the description
    // only: the field is named by it all the same.
    filter_->setAccessibleName(QStringLiteral("Filter chats"));
    filter_->setFrame(false);
    filter_->setFont(Fonts::system(12));
    chromeField(filter_, Chrome::text, Chrome::muted);
    // A filter already set in the store is shown from the start, matching the list built at the
    // end of the constructor.
    filter_->setText(store_.listFilter());
    filterRow->addWidget(filter_, 1);
    ChipButton::Look clearLook;
    clearLook.symbol = QStringLiteral("xmark.circle.fill");
    clearLook.symbolSize = 10;
    clearLook.foreground = Chrome::faint;
    clear_ = new ChipButton(QString(), clearLook, filterBox);
    clear_->setAccessibleName(QStringLiteral("Clear filter"));
    clear_->setToolTip(QStringLiteral("Clear filter"));
    clear_->setObjectName(QStringLiteral("panel.vorny.filter.clear"));
    // Only the store is told; the changed handler below then empties the field, hides this button
    // and rebuilds the list.
    connect(clear_, &QAbstractButton::clicked, this, [this] { store_.setListFilter(QString()); });
    filterRow->addWidget(clear_);
    // textEdited fires for the user's edits and not for setText, so the handler below can write
    // the store's filter into the field without sending it back here.
    connect(filter_, &QLineEdit::textEdited, this, [this](const QString& text) { store_.setListFilter(text); });
    headColumn->addWidget(filterBox);

    status_ = new ChromeLabel(QString(), VornDocKit::VornDocTypography::meta(), Chrome::muted, head);
    headColumn->addWidget(status_);
    column->addWidget(head);
    column->addWidget(new ChromeRule(this));

    // The list asks for its rows one at a time; `past` tells whether the index counts in the
    // section's history or in its chats.
    list_ = new VornyChatList([this](const VornChatListSection& section, bool past, int index) {
        return past ? historyRow(section, index) : chatRow(section, index);
    }, this);
    column->addWidget(list_, 1);

    connect(&store_, &VornChatStore::changed, this, [this](VornChatStore::Field field) {
        using F = VornChatStore::Field;
        // While the user types, the field already holds the store's text. Setting it again would
        // throw the caret to the end, so an edit in the middle of a word would lose its place.
        if (field == F::listFilter && filter_->text() != store_.listFilter())
            filter_->setText(store_.listFilter());
        // The filter counts for the head as well as the list, since the clear button shows only
        // while there is a filter.
        if (field == F::choice || field == F::catalog || field == F::deviceCatalogs || field == F::devices || field == F::listFilter)
            refreshHead();
        if (field == F::chats || field == F::current || field == F::history || field == F::listFilter || field == F::displayName)
            rebuildList();
        // What a new filter finds is read from its first match.
        if (field == F::listFilter)
            list_->verticalScrollBar()->setValue(0);
    });
    // The signal reports later changes only, so the first state is read by hand.
    refreshHead();
    rebuildList();
}

// openHistory's task holds the same flag and reads it before it touches the panel again.
VornyPanel::~VornyPanel() { *alive_ = false; }

void VornyPanel::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
    rebuildList();
}

void VornyPanel::refreshHead()
{
    clear_->setVisible(!store_.listFilter().isEmpty());
    // A refusal takes precedence over the device's model ID, as both share one label. With
    // neither, the label is hidden and takes no room in the column.
    const auto reason = store_.refusalReason();
    const auto* device = store_.choice().as<VornModelChoice::Device>();
    if (reason) {
        status_->setColor(Chrome::muted);
        status_->setFont(VornDocKit::VornDocTypography::meta());
        status_->setWordWrap(true);
        status_->setFullText(*reason);
        status_->setObjectName(QStringLiteral("panel.vorny.refusalReason"));
    } else if (device) {
        status_->setColor(Chrome::faint);
        status_->setFont(VornDocKit::VornDocTypography::bodyCode());
        // Cut at the left, so the end of a long model ID stays readable.
        status_->setElided(Qt::ElideLeft);
        status_->setFullText(device->modelID);
        status_->setObjectName(QStringLiteral("panel.vorny.modelID"));
    }
    status_->setVisible(reason || device);
}

void VornyPanel::rebuildList()
{
    // Read once and used for both the buckets and the rows' dates, so the two agree even when
    // midnight falls during the rebuild.
    const QDateTime now = clock_();
    auto sections = store_.listSections(now);
    if (!sections.empty()) {
        list_->setSections(std::move(sections), now);
        return;
    }
    // An empty list has two meanings: with a filter nothing matched, without one there are no
    // chats at all, and the greeting stands in their place.
    if (!store_.listFilter().isEmpty()) {
        auto* none = new ChromeLabel(QStringLiteral("No matches"), VornDocKit::VornDocTypography::meta(), Chrome::muted);
        none->setAlignment(Qt::AlignHCenter);
        none->setContentsMargins(0, 12, 0, 0);
        none->setObjectName(QStringLiteral("panel.vorny.list.empty"));
        list_->setSections({}, now, none);
    } else {
        auto* hero = new VornGreetingHero(store_.displayName());
        hero->setFixedHeight(220);
        list_->setSections({}, now, hero, 8);
    }
}

VornChatListRow VornyPanel::chatRow(const VornChatListSection& section, int index)
{
    // The index must lie within section.chats; it is not checked here. The closures below copy the
    // shared pointer, so they keep the chat alive and do not depend on the section.
    const std::shared_ptr<VornChat>& chat = section.chats[size_t(index)];
    VornChatListRow row;
    row.title = chat->title();
    row.date = chat->updatedAt();
    row.isTurning = chat->isTurning();
    // Compared by id, and false when no chat is current.
    row.isOpen = store_.current() && store_.current()->id == chat->id;
    row.identifier = QStringLiteral("panel.vorny.list.row.%1.%2").arg(vornChatListBucketName(section.bucket)).arg(index);
    // The prefix keeps a chat and a past conversation apart even if their ids are equal.
    row.subject = QStringLiteral("chat:") + chat->id;
    row.open = [this, chat] {
        store_.makeCurrent(chat);
        store_.showThread();
        store_.requestComposerFocus(chat, false);
    };
    row.rename = [this, chat] { rename(chat); };
    row.remove = [this, chat] { store_.remove(chat); };
    return row;
}

VornChatListRow VornyPanel::historyRow(const VornChatListSection& section, int index)
{
    const VornRemoteConversation& conversation = section.history[size_t(index)];
    VornChatListRow row;
    // A missing title and an empty one both show as "New chat".
    row.title = conversation.title && !conversation.title->isEmpty() ? *conversation.title : QStringLiteral("New chat");
    row.date = VornChatStore::remoteDate(conversation.updatedAt);
    // Busy only while this very conversation is being opened; with nothing opening, the empty
    // optional equals no id.
    row.isTurning = openingHistory_ == conversation.id;
    row.identifier = QStringLiteral("panel.vorny.list.history.%1.%2").arg(vornChatListBucketName(section.bucket)).arg(index);
    row.subject = QStringLiteral("past:") + conversation.id;
    // The closure carries its own copy of the conversation, as the section it came from is only
    // borrowed for this call. No rename is set for a past conversation.
    row.open = [this, conversation] { openHistory(conversation); };
    row.remove = [this, id = conversation.id] { store_.deleteHistory(id); };
    return row;
}

void VornyPanel::startNewChat()
{
    const auto chat = store_.startChat();
    // The chat is made current before the thread is shown and the composer asked for focus, the
    // same order as when a row is opened.
    store_.makeCurrent(chat);
    store_.showThread();
    store_.requestComposerFocus(chat, false);
}

void VornyPanel::rename(const std::shared_ptr<VornChat>& chat)
{
    Platform::ViewKit::PromptRequest request;
    request.title = QStringLiteral("Name this chat");
    request.initialText = chat->title();
    request.placeholder = QStringLiteral("New chat");
    request.okButton = QStringLiteral("Rename");
    request.cancelButton = QStringLiteral("Cancel");
    request.parent = window();
    // Without an answer from the prompt the title stays as it was; an answer is handed to the
    // store as typed.
    if (const auto name = Platform::ViewKit::Presenter::current().prompt(request))
        store_.rename(chat, *name);
}

void VornyPanel::openHistory(const VornRemoteConversation& conversation)
{
    // One at a time: further clicks wait for this one to end.
    if (openingHistory_)
        return;
    openingHistory_ = conversation.id;
    // Rebuilt now so that the row shows as busy while the conversation is on its way.
    rebuildList();
    // Everything the task needs comes in as parameters, which live in the coroutine's frame.
    // Captures would live in this temporary lambda, which is gone once the task first suspends and
    // the statement ends.
    [](VornChatStore* store, VornRemoteConversation conversation, std::shared_ptr<bool> alive, VornyPanel* panel) -> QCoro::Task<> {
        const std::shared_ptr<VornChat> chat = co_await store->openHistory(std::move(conversation));
        // A panel that went meanwhile is not touched.
        if (!*alive)
            co_return;
        // Cleared before the rebuild, so the row drops its busy state, and cleared even when no
        // chat came back, so that another conversation can be opened.
        panel->openingHistory_.reset();
        panel->rebuildList();
        if (chat) {
            store->makeCurrent(chat);
            store->showThread();
            store->requestComposerFocus(chat, false);
        }
    }(&store_, conversation, alive_, this);
}

void VornyPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    wantsModels_ = store_.wantDeviceModels();
    // Each showing gets a flag of its own. If the panel is hidden and shown again while the
    // catalogue loads, the earlier task finds its own flag false and stops, while the new one goes
    // on with a true one.
    shownSpell_ = std::make_shared<bool>(true);
    [](QPointer<VornChatStore> store, std::shared_ptr<bool> spell) -> QCoro::Task<> {
        co_await store->loadCatalog(false);
        // Hidden meanwhile, or the store gone with the catalogue still on its way: the rest of the
        // task is dropped.
        if (!store || !*spell)
            co_return;
        co_await store->loadHistory();
    }(QPointer<VornChatStore>(&store_), shownSpell_);
}

void VornyPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    wantsModels_.reset();
    // The flag is null if the panel was never shown.
    if (shownSpell_)
        *shownSpell_ = false;
}

void VornyPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ground_->setGeometry(rect());
    ground_->lower();
    // Narrow, the new-chat button shows its symbol alone.
    const QFontMetrics metrics(newChat_->look().font);
    // The 20 is the head's side margins; then come the 12-point symbol, the 5-point spacing, the
    // text and two 6-point paddings. With a text 58 wide the button needs 87, so the words show
    // from a panel width of 107. These numbers repeat the look set in the constructor and must
    // change with it.
    const bool fits = width() - 20 >= 12 + 5 + metrics.horizontalAdvance(QStringLiteral("New Chat")) + 12;
    // The text is touched only when the panel crosses that width, not on every step of a resize.
    if (fits != !newChat_->text().isEmpty())
        newChat_->setText(fits ? QStringLiteral("New Chat") : QString());
}

} // namespace OxbaneStudio
