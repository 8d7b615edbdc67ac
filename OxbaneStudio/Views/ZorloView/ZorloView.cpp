#include "OxbaneStudio/Views/ZorloView/ZorloView.h"

#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioToolPort.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloFaceLeaving.h"

#include "Platform/ViewKit/AccessibleMenu.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Layout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QBackingStore>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace OxbaneStudio {

namespace {

ChipButton* sheetButton(const QString& text, const QString& symbol, QWidget* parent)
{
    ChipButton::Look look;
    look.symbol = symbol;
    look.symbolSize = 14;
    look.font = VornDocKit::VornDocTypography::body();
    look.foreground = Chrome::text;
    look.height = 28;
    look.spacing = 8;
    return new ChipButton(text, look, parent);
}

// The face as the window shows it now, copied from the window's own backing store. A grab draws the
// face again, and first walks every widget of the window to send the moves and resizes they still owe:
// with a megabyte of blocks shown it held the window 85-100 ms. A face the window has not put on the
// screen is drawn as a grab does.
QPixmap shownPicture(QWidget* face)
{
    QWidget* window = face->window();
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    const QWindow* handle = window->windowHandle();
    if (!device || device->devType() != QInternal::Image || !handle || !handle->isExposed() || !face->isVisible())
        return face->grab();
    const auto* shown = static_cast<const QImage*>(device);
    const qreal ratio = shown->devicePixelRatio();
    const QRect inWindow(face->mapTo(window, QPoint()), face->size());
    const QRect pixels = QRectF(QPointF(inWindow.topLeft()) * ratio, QSizeF(inWindow.size()) * ratio).toAlignedRect();
    if (!shown->rect().contains(pixels))
        return face->grab();
    QPixmap picture = QPixmap::fromImage(shown->copy(pixels));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

// ----- head sheet

VornyHeadSheet::VornyHeadSheet(VornChatStore& store, std::function<void()> close, std::function<void()> openSettings,
                               std::function<void()> showChats, QWidget* parent)
    : QWidget(parent)
{
    identify(this, QStringLiteral("studio.zorlo.sheet"), QStringLiteral("Zorlo menu"));
    // A screen reader meets a popup menu of rows, the columns and the scroll area that hold them unsaid.
    using Platform::ViewKit::AccessibleMenu::Row;
    Platform::ViewKit::AccessibleMenu::present(this, QStringLiteral("Zorlo menu"));
    setFixedWidth(sheetWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    chats_ = sheetButton(QStringLiteral("Chats"), QStringLiteral("clock.arrow.circlepath"), this);
    identify(chats_, QStringLiteral("studio.zorlo.chats"));
    newChat_ = sheetButton(QStringLiteral("New chat"), QStringLiteral("square.and.pencil"), this);
    identify(newChat_, QStringLiteral("studio.zorlo.newChat"));
    Platform::ViewKit::AccessibleMenu::mark(chats_, Row::item);
    Platform::ViewKit::AccessibleMenu::mark(newChat_, Row::item);
    column->addWidget(chats_, 0, Qt::AlignLeft);
    column->addWidget(newChat_, 0, Qt::AlignLeft);
    auto* rule = new ChromeRule(this);
    Platform::ViewKit::AccessibleMenu::mark(rule, Row::separator);
    column->addWidget(rule);
    if (const auto& makeRows = VornChatParts::current().modelMenuRows) {
        // The rows come and go as the servers' model lists load; the sheet's height follows them.
        rowsArea_ = new QScrollArea(this);
        rowsArea_->setFrameShape(QFrame::NoFrame);
        rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowsArea_->setWidgetResizable(true);
        rowsArea_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QWidget* rows = makeRows(store, true, openSettings, rowsArea_);
        rowsArea_->setWidget(rows);
        // setWidget turns the rows' own fill on; the sheet's ground shows through instead.
        rows->setAutoFillBackground(false);
        rowsArea_->viewport()->setAutoFillBackground(false);
        rows->installEventFilter(this);
        column->addWidget(rowsArea_);
        fitRows();
    }
    // Height the sheet has beyond its rows' (the popover takes a new size a turn after the rows do)
    // goes below them: spread between the rows it moved "Chats" and "New chat" down from where the
    // pointer had found them, under a menu that stands.
    column->addStretch(1);
    connect(chats_, &QAbstractButton::clicked, this, [&store, close, showChats] {
        close();
        if (showChats)
            showChats();
        else
            store.showChats();
    });
    connect(newChat_, &QAbstractButton::clicked, this, [&store, close] {
        close();
        const auto chat = store.startChat();
        store.requestComposerFocus(chat, false);
    });
    // A model picked in the rows below closes the sheet as soon as the head label changes.
    connect(&store, &VornChatStore::changed, this, [&store, close, label = store.headerLabel()](VornChatStore::Field) {
        if (store.headerLabel() != label)
            close();
    });
}

void VornyHeadSheet::setRoom(int height)
{
    room_ = std::max(0, height);
    fitRows();
}

void VornyHeadSheet::fitRows()
{
    if (!rowsArea_)
        return;
    QWidget* rows = rowsArea_->widget();
    const QMargins margins = layout()->contentsMargins();
    const int rowsWidth = sheetWidth - margins.left() - margins.right();
    const int wanted = rows->hasHeightForWidth() ? rows->heightForWidth(rowsWidth) : rows->sizeHint().height();
    // What the sheet holds besides the rows: its margins, the two buttons and the rule, with their gaps
    // (the stretch below the rows takes no room of its own).
    int above = margins.top() + margins.bottom();
    for (int i = 0; i < layout()->count(); ++i)
        if (QLayoutItem* item = layout()->itemAt(i); item->widget() != rowsArea_ && !item->spacerItem())
            above += item->sizeHint().height() + static_cast<QVBoxLayout*>(layout())->spacing();
    const int height = std::clamp(wanted, 0, std::max(0, room_ - above));
    if (rowsArea_->height() != height || rowsArea_->minimumHeight() != height)
        rowsArea_->setFixedHeight(height);
}

bool VornyHeadSheet::eventFilter(QObject* watched, QEvent* event)
{
    // A row added, removed or rewrapped asks its layout to run again: the sheet takes the new height.
    if (rowsArea_ && watched == rowsArea_->widget() && event->type() == QEvent::LayoutRequest)
        fitRows();
    return QWidget::eventFilter(watched, event);
}

bool VornyHeadSheet::focusNextPrevChild(bool next)
{
    return ReadingOrder::move(this, next) || QWidget::focusNextPrevChild(next);
}

// Down and Up walk the rows as Tab and Shift+Tab do, the way a menu's arrows do.
void VornyHeadSheet::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        ReadingOrder::move(this, event->key() == Qt::Key_Down);
        return;
    }
    QWidget::keyPressEvent(event);
}

void VornyHeadSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Chrome::surfaceSolid.resolve(this));
}

// ----- face fade

ZorloFaceFade::ZorloFaceFade(QPixmap face, QWidget* parent)
    : QWidget(parent), face_(std::move(face)), start_(Platform::ViewKit::AnimationClock::current().now())
{
    setObjectName(QStringLiteral("studio.zorlo.fade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!Platform::ViewKit::AnimationClock::isManual())
        timer_ = startTimer(16, Qt::PreciseTimer);
}

double ZorloFaceFade::opacity() const
{
    const double t = (Platform::ViewKit::AnimationClock::current().now() - start_) / duration;
    return 1 - Platform::ViewKit::easeInOut(t);
}

void ZorloFaceFade::paintEvent(QPaintEvent*)
{
    // Drawn over the new face, the old one at 1 - p leaves the new one showing at p: a cross-fade.
    const double alpha = opacity();
    if (alpha <= 0) {
        deleteLater();
        return;
    }
    QPainter painter(this);
    painter.setOpacity(alpha);
    painter.drawPixmap(rect(), face_);
}

void ZorloFaceFade::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_)
        return;
    if (opacity() <= 0)
        deleteLater();
    else
        update();
}

// ----- head button

VornyHeadButton::VornyHeadButton(VornChatStore& store, std::function<void()> openSettings, std::function<void()> showChats,
                                 QWidget* parent)
    : QAbstractButton(parent), store_(store), openSettings_(std::move(openSettings)), showChats_(std::move(showChats))
{
    Platform::ViewKit::AccessibleControl::install();
    identify(this, QStringLiteral("panel.vornychat.model"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pill_ = VornChatParts::current().modelPill ? VornChatParts::current().modelPill(store_, this) : new QWidget(this);
    pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto refreshHelp = [this] { setToolTip(QStringLiteral("Zorlo: ") + store_.headerLabel()); };
    refreshHelp();
    connect(&store_, &VornChatStore::changed, this, [this, refreshHelp] {
        refreshHelp();
        updateGeometry();
    });
    connect(this, &QAbstractButton::clicked, this, &VornyHeadButton::openSheet);
}

QString VornyHeadButton::accessibleValueText() const { return store_.headerLabel(); }

QSize VornyHeadButton::sizeHint() const { return pill_->sizeHint(); }

void VornyHeadButton::resizeEvent(QResizeEvent*) { pill_->setGeometry(rect()); }

void VornyHeadButton::openSheet()
{
    if (sheet_)
        return;
    auto* popover = new Platform::ViewKit::Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(QStringLiteral("studio.zorlo.popover"));
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    // The popover is exactly as big as the sheet, also when the sheet's rows change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* sheet = new VornyHeadSheet(store_, [this] { closeSheet(); }, openSettings_, showChats_, popover);
    layout->addWidget(sheet);
    // It hangs 6 points below the button: it may reach down to the screen's edge, less a margin.
    if (QScreen* screen = this->screen())
        sheet->setRoom(screen->availableGeometry().bottom() - mapToGlobal(QPoint(0, height())).y() - 6 - 8);
    // The sheet follows the user's appearance like a window of its own, its kit colours too.
    themed(popover);
    followStudioScheme(popover);
    sheet_ = popover;
    connect(popover, &QObject::destroyed, this, [this] { sheet_ = nullptr; });
    // The keyboard goes to the menu's first row, so that a screen reader says where it is and the
    // arrows walk on from there; opened from the keyboard, the row wears the ring.
    const bool fromKeyboard = Platform::ViewKit::FocusMark::keyboardFocused() == this;
    popover->present();
    if (fromKeyboard)
        Platform::ViewKit::FocusMark::giveKeyboard(sheet->chatsButton());
    else
        sheet->chatsButton()->setFocus(Qt::OtherFocusReason);
}

void VornyHeadButton::closeSheet()
{
    if (sheet_)
        sheet_->close();
}

// ----- screen

ZorloView::ZorloView(AppModel& model, EffectsRack& rack, QWidget* parent)
    : ZorloView(model, rack, VornChatStore::shared(), ZorloConnection::shared(), parent)
{
}

ZorloView::ZorloView(AppModel& model, EffectsRack& rack, VornChatStore& store, ZorloConnection& connection, QWidget* parent)
    : QWidget(parent), model_(model), rack_(rack), store_(store), connection_(connection)
{
    Platform::ViewKit::AccessibleControl::install();
    identify(this, QStringLiteral("studio.zorlo.root"));
    ground_ = new VornGroundBloom(this);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    connect(&store_, &VornChatStore::changed, this, [this](VornChatStore::Field field) {
        if (field == VornChatStore::Field::leftFace || field == VornChatStore::Field::current)
            rebuild();
    });
    connect(&connection_, &ZorloConnection::revisionChanged, this, [this] {
        // While the screen is shown the store follows every saved change of the settings; it tells by
        // its own signature whether the change needs a new source.
        if (shown_)
            store_.applyConnection(connection_);
    });
    followStudioScheme(this);
    rebuild();
}

QString ZorloView::face() const
{
    return store_.leftFace() == VornChatStore::LeftFace::chats ? QStringLiteral("chats") : QStringLiteral("thread");
}

void ZorloView::wire()
{
    // The tools reach the studio through the surface whenever one runs, so they always act on the
    // song open at that moment.
    auto surface = std::make_shared<StudioSurface>(&model_, &rack_);
    store_.studioTools = std::make_shared<ZorloStudioToolPort>(ZorloStudioTools(surface));
    store_.applyConnection(connection_);
}

void ZorloView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        wire();
    }
}

void ZorloView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!isVisible())
        shown_ = false;
}

void ZorloView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ground_->setGeometry(rect());
    ground_->lower();
    setPanelSlotWidth(this, width());
}

void ZorloView::leaveForGood()
{
    // Nothing of the store, the chat or the settings reaches the screen again: an answer still
    // streaming goes on without it, and the next screen built for the section shows it.
    leaveInSlices(this, {&store_, &connection_, chatView_ ? chatView_->chat().get() : nullptr});
}

ZorloFaceFade* ZorloView::fade() const
{
    // A fade that has run draws nothing and goes with the next deferred delete.
    return fade_ && fade_->opacity() > 0 ? fade_.data() : nullptr;
}

void ZorloView::crossFade(const std::function<void()>& change)
{
    fadeNext_ = true;
    change();
    fadeNext_ = false;
}

void ZorloView::rebuild()
{
    const bool chats = store_.leftFace() == VornChatStore::LeftFace::chats;
    // The open chat's view is built afresh for another chat, so none of its state carries over.
    const QString key = chats ? QStringLiteral("chats") : QStringLiteral("thread:") + store_.current()->id;
    if (key == builtFor_)
        return;
    builtFor_ = key;
    // The face being left is kept as a picture that fades out over the new one, when the user
    // turned the face and motion is not reduced.
    ZorloFaceFade* fading = nullptr;
    if (fadeNext_ && face_ && isVisible() && !vornReduceMotion()) {
        delete fade_.data();
        fading = new ZorloFaceFade(shownPicture(face_), this);
        fade_ = fading;
        fading->setGeometry(face_->geometry());
    }
    // Whether the keyboard was on the face being left or on a menu of it (the head's sheet, a
    // popup of its own whose parent is in the face), and whether Tab or a key put it there.
    const auto inFace = [face = face_](const QWidget* widget) {
        for (; face && widget; widget = widget->parentWidget())
            if (widget == face) return true;
        return false;
    };
    const bool focusWasHere = inFace(QApplication::focusWidget());
    const bool byKeyboard = inFace(Platform::ViewKit::FocusMark::keyboardFocused());
    if (face_) {
        stack_->removeWidget(face_);
        // The chat it showed may go on streaming: none of it reaches the face that leaves.
        leaveInSlices(face_, {&store_, chatView_ ? chatView_->chat().get() : nullptr});
    }
    chatView_ = nullptr;
    head_ = nullptr;
    face_ = chats ? makeChatsFace() : makeThreadFace();
    stack_->addWidget(face_);
    if (fading) {
        fading->raise();
        fading->show();
    }
    if (chats && focusWasHere) {
        // The keyboard lands on what the command opened (its first chat, else the way back), not on
        // the window the leaving face handed it to. A turn later: the list makes its rows as it is laid out.
        QTimer::singleShot(0, face_, [face = QPointer(face_), byKeyboard] {
            if (!face || !face->isVisible()) return;
            const QWidget* focus = QApplication::focusWidget();
            if (focus && focus != face->window() && !focus->isAncestorOf(face)) return;
            QWidget* target = nullptr;
            if (auto* list = face->findChild<QWidget*>(QStringLiteral("panel.vorny.list")))
                for (QWidget* row : list->findChildren<QWidget*>())
                    if ((row->focusPolicy() & Qt::TabFocus) && row->isVisible()) {
                        target = row;
                        break;
                    }
            if (!target) target = face->findChild<QWidget*>(QStringLiteral("studio.zorlo.chats.back"));
            if (!target) return;
            if (byKeyboard)
                Platform::ViewKit::FocusMark::giveKeyboard(target);
            else
                target->setFocus(Qt::OtherFocusReason);
        });
    }
    setAccessibleDescription(face());
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent change(this, face());
        QAccessible::updateAccessibility(&change);
    }
}

QWidget* ZorloView::makeThreadFace()
{
    auto* face = new QWidget(this);
    face->setObjectName(QStringLiteral("studio.zorlo.thread"));
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QWidget(face);
    identify(head, QStringLiteral("studio.zorlo.head"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(12, 8, 12, 8);
    head_ = new VornyHeadButton(
        store_,
        [this] {
            if (openSettings_)
                openSettings_();
        },
        [this] { crossFade([this] { store_.showChats(); }); }, head);
    row->addStretch(1);
    row->addWidget(head_);
    row->addStretch(1);
    column->addWidget(head);
    chatView_ = new VornChatView(store_.current(), true, store_, face);
    chatView_->setOpenSettings([this] {
        if (openSettings_)
            openSettings_();
    });
    column->addWidget(chatView_, 1);
    return face;
}

QWidget* ZorloView::makeChatsFace()
{
    auto* face = new QWidget(this);
    face->setObjectName(QStringLiteral("studio.zorlo.chatsFace"));
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QWidget(face);
    head->setFixedHeight(36);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    ChipButton::Look look;
    look.symbol = QStringLiteral("chevron.left");
    look.symbolSize = 11;
    look.font = Fonts::system(12.5, QFont::DemiBold);
    look.foreground = Chrome::accent;
    look.spacing = 4;
    auto* back = new ChipButton(QStringLiteral("Zorlo"), look, head);
    identify(back, QStringLiteral("studio.zorlo.chats.back"), QStringLiteral("Back to Zorlo"));
    connect(back, &QAbstractButton::clicked, this, [this] { crossFade([this] { store_.showThread(); }); });
    row->addWidget(back);
    row->addWidget(new ChromeLabel(QStringLiteral("\u00B7"), Fonts::system(12.5), Chrome::faint, head));
    row->addWidget(new ChromeLabel(QStringLiteral("Chats"), Fonts::system(12.5, QFont::DemiBold), Chrome::text, head));
    row->addStretch(1);
    column->addWidget(head);
    column->addWidget(new ChromeRule(face));
    if (const auto& panel = VornChatParts::current().panel)
        column->addWidget(panel(store_, face), 1);
    else
        column->addStretch(1);
    return face;
}

} // namespace OxbaneStudio
