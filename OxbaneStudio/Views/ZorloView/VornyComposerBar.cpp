/*
 * Builds the message bar of a chat: a strip of attachment chips over a box that holds the text
 * field, its fading hint and the attach, think, send and stop buttons. Typing goes from the field
 * into the chat's draft and then to the store, while changes made elsewhere come back through the
 * chat's signal, which updates the field, the chips or the buttons. The field knows neither chat
 * nor store and reports through callbacks the bar installs. The draft held by the chat is the
 * reference, and both directions compare texts first so that an edit does not echo. The bar keeps
 * the store by reference, so the store must outlive it.
 */
#include "OxbaneStudio/Views/ZorloView/VornyComposerBar.h"

#include "OxbaneStudio/Model/Zorlo/VornChatAttachmentReader.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Presenter.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QTimerEvent>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace OxbaneStudio {

namespace {

// Caps the field's height and sets when it may scroll: with 15 lines the field stays as tall as 12
// and the scroll bar is allowed. Both uses must read the same number, or text would be cut off
// with no way to see it.
constexpr int composerMaxLines = 12;

// The box around the row: solid surface, its outline the accent while the field has the keyboard.
class ComposerBox : public QWidget {
public:
    ComposerBox(QWidget* parent) : QWidget(parent) {}
    // Set by the bar after construction, because the field is itself a child of this box. Until
    // then it is null and the outline is painted unfocused.
    QWidget* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Chrome::surfaceSolid.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setBrush(Qt::NoBrush);
        // Read at each paint rather than stored: the field asks its parent for a repaint whenever
        // it gains or loses focus, so the field must stay a direct child of this box.
        const bool focused = field && field->hasFocus();
        painter.setPen(QPen((focused ? Chrome::accent : Chrome::border).resolve(this), 1));
        // A one pixel pen straddles its path, so the outline is drawn half a pixel inside the edge
        // to keep it whole and sharp. The radius shrinks by the same half, from 8 to 7.5, to stay
        // parallel to the filled shape.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }
};

// Gives send and stop one shape, so that swapping one for the other during a turn does not shift
// the row.
ChipButton::Look squareLook(const QString& symbol, double symbolSize, ChromeColor fill)
{
    ChipButton::Look look;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    look.foreground = ChromeColor(QColor(Qt::white));
    look.fill = std::move(fill);
    look.radius = 6;
    look.width = 30;
    look.height = 30;
    return look;
}

// A staged attachment: its preview, name, put back (pasted texts) and remove.
class AttachmentChip : public QWidget {
public:
    // The attachment is only read while the chip is built. The click handlers outlive that, so
    // they keep its id by value, share ownership of the chat and hold the store by reference.
    AttachmentChip(const VornChatAttachment& attachment, VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* focusTarget,
                   QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("panel.vorny.chip"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 3, 8, 3);
        row->setSpacing(5);
        // The name's prefix alone marks a pasted text; it picks the symbol and adds the put back
        // button. Whatever names such attachments has to keep this wording.
        const bool pasted = attachment.filename.startsWith(QLatin1String("Pasted text"));
        QImage picture;
        if (const auto* image = std::get_if<VornChatAttachment::Image>(&attachment.payload)) {
            // The encoded bytes are what follows the first comma of the data URL. Without a comma,
            // or with bytes that do not decode, the picture stays null and the chip falls back to
            // a symbol.
            const qsizetype comma = image->dataURL.indexOf(u',');
            if (comma >= 0) {
                const auto decoded = QByteArray::fromBase64Encoding(image->dataURL.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (decoded)
                    picture.loadFromData(*decoded);
            }
        }
        if (!picture.isNull()) {
            auto* preview = new QLabel(this);
            preview->setFixedSize(16, 16);
            // Scales the picture to cover the square, not to fit in it, and the drawing below
            // centres it. A 64 by 32 picture becomes 32 by 16 and is drawn at x = (16 - 32) / 2 =
            // -8, so its middle half shows.
            const QSize fill = picture.size().scaled(16, 16, Qt::KeepAspectRatioByExpanding);
            QPixmap square(16, 16);
            // A new pixmap's pixels are undefined; the corners outside the rounded clip are never
            // painted and must start out transparent.
            square.fill(Qt::transparent);
            QPainter painter(&square);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
            painter.setClipPath(clip);
            painter.drawImage(QRectF((16 - fill.width()) / 2.0, (16 - fill.height()) / 2.0, fill.width(), fill.height()), picture);
            // Painting has to end before the pixmap is copied into the label.
            painter.end();
            preview->setPixmap(square);
            preview->setObjectName(QStringLiteral("panel.vorny.chip.preview"));
            row->addWidget(preview);
        } else {
            auto* symbol = new MarkSymbol(pasted ? QStringLiteral("doc.plaintext") : QStringLiteral("doc"), 10, QFont::DemiBold, Chrome::accent, this);
            symbol->setObjectName(QStringLiteral("panel.vorny.chip.symbol"));
            row->addWidget(symbol);
        }
        QFont nameFont = VornDocKit::VornDocTypography::meta();
        nameFont.setWeight(QFont::DemiBold);
        row->addWidget(new ChromeLabel(attachment.filename, nameFont, Chrome::accent, this));
        // Both buttons start from this look; only the symbol is changed in between.
        ChipButton::Look small;
        small.symbolSize = 9;
        small.foreground = Chrome::accent;
        const QUuid id = attachment.id;
        if (pasted) {
            small.symbol = QStringLiteral("arrow.uturn.backward");
            auto* putBack = new ChipButton(QString(), small, this);
            putBack->setToolTip(QStringLiteral("Put back in the field"));
            putBack->setAccessibleName(QStringLiteral("Put back in the field"));
            putBack->setObjectName(QStringLiteral("panel.vorny.chip.putBack"));
            connect(putBack, &QAbstractButton::clicked, this, [&store, chat, id, focusTarget] {
                store.putBack(id, chat);
                focusTarget->setFocus(Qt::OtherFocusReason);
            });
            row->addWidget(putBack);
        }
        small.symbol = QStringLiteral("xmark");
        auto* remove = new ChipButton(QString(), small, this);
        remove->setAccessibleName(QStringLiteral("Remove ") + attachment.filename);
        remove->setToolTip(QStringLiteral("Remove ") + attachment.filename);
        remove->setObjectName(QStringLiteral("panel.vorny.chip.remove"));
        connect(remove, &QAbstractButton::clicked, this, [&store, chat, id] { store.removeAttachment(id, chat); });
        row->addWidget(remove);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Chrome::accentSoft.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
};

// The attach button's face: the kit's plus on the soft accent.
class AttachFace : public QWidget {
public:
    explicit AttachFace(QWidget* parent) : QWidget(parent)
    {
        // Clicks pass through to the button underneath, which would otherwise not hear presses on
        // its own icon.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* icon = new VornDocKit::VornIconView(VornDocKit::VornIcon::plus, this);
        // Centres the 14 pixel icon in the 30 pixel button: 8 + 14 + 8.
        icon->setGeometry(8, 8, 14, 14);
    }
};

} // namespace

// ----- field

VornyComposerField::VornyComposerField(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFont(Fonts::system(14));
    // Tab moves on to the next control instead of typing a tab character.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The layout may stretch the width only; the height is set by fit().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // The hint is the placeholder label laid over the field.
    chromeField(this, Chrome::text, Chrome::muted);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, &VornyComposerField::fit);
    // Called once by hand, since an empty new field has reported no text change yet.
    fit();
}

// Adds the document margin above and below the lines, and rounds up so that a fractional line
// spacing never clips the last line. With a spacing of 17 and no contents margins, three lines
// take 3 * 17 + 2 * 2 = 55.
int VornyComposerField::heightFor(int lines) const
{
    const QFontMetricsF metrics(font());
    return int(std::ceil(lines * metrics.lineSpacing() + 2 * document()->documentMargin() + contentsMargins().top() + contentsMargins().bottom()));
}

// Counts lines as wrapped at the present width, not paragraphs: one paragraph wrapped over three
// lines and a short one after it make four.
int VornyComposerField::lineCount() const
{
    // The plain text layout wraps a block only when asked for its bounds, so a text set from outside
    // is measured before its lines are counted.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        // A block without a layout, or with no lines laid out, still takes up one line.
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    return lines;
}

QSize VornyComposerField::sizeHint() const { return {200, heightFor(std::clamp(lineCount(), 1, composerMaxLines))}; }

QSize VornyComposerField::minimumSizeHint() const { return {40, heightFor(1)}; }

void VornyComposerField::fit()
{
    // From one line up to twelve, then it scrolls; below that no scroll bar takes room.
    setVerticalScrollBarPolicy(lineCount() > composerMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedHeight(sizeHint().height());
}

// Moves and resizes are both reported, because the hint is laid over the field by hand and no
// layout carries it along.
void VornyComposerField::moveEvent(QMoveEvent* event)
{
    QPlainTextEdit::moveEvent(event);
    if (onPlaced)
        onPlaced();
}

void VornyComposerField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    if (onPlaced)
        onPlaced();
}

// Takes Return, image paste and Escape before the editor sees them; other keys keep their usual
// effect. A handled event is accepted so that it does not travel on to the parent widgets.
void VornyComposerField::keyPressEvent(QKeyEvent* event)
{
    // Repeats of a held key skip the handlers below, so holding Return sends once and not again at
    // every repeat.
    if (event->isAutoRepeat()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Tested before Alt, so Shift wins when both are held. This break goes to the end of the
        // draft wherever the cursor stands, while Alt's break goes in at the cursor.
        if (modifiers & Qt::ShiftModifier) {
            if (onAppendBreak)
                onAppendBreak();
            event->accept();
            return;
        }
        if (modifiers & Qt::AltModifier) {
            insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        if (onSend)
            onSend();
        event->accept();
        return;
    }
    // The order of the tests matters: the callback comes last because calling it already stages
    // the picture. If it returns false the key falls through and the editor pastes as usual. The
    // keypad flag is masked out so that it does not spoil the exact match on Control.
    if (event->key() == Qt::Key_V && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier && onPasteImage && onPasteImage()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Nothing keeps the keyboard.
        clearFocus();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The outline that shows the focus belongs to the parent box, which has to be told to repaint.
void VornyComposerField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

void VornyComposerField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

// ----- bar

ComposerPlaceholder::ComposerPlaceholder(QWidget* parent) : ChromeLabel(QString(), Fonts::system(14), Chrome::muted, parent)
{
    Platform::ViewKit::AccessibleControl::install();
    // The hint lies on top of the field, so a click on it has to reach the field beneath and place
    // the cursor there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("panel.vorny.placeholder"));
}

// Works the opacity out from the clock at each call, so a late or missed tick changes smoothness
// but not the result. Fading from 1 to 0 with an eased progress of 0.75 gives 1 + (0 - 1) * 0.75 =
// 0.25.
double ComposerPlaceholder::opacity() const
{
    const double t = (Platform::ViewKit::AnimationClock::current().now() - start_) / duration;
    return from_ + (target_ - from_) * Platform::ViewKit::easeOut(t);
}

void ComposerPlaceholder::fadeTo(bool shown)
{
    const double target = shown ? 1 : 0;
    // The bar asks for this at every refresh; without the early return a repeated request would
    // restart the running fade.
    if (target == target_)
        return;
    // A fade turned half way starts from the opacity it had reached.
    // Before the box is on screen, and under reduced motion, the change is at once.
    const bool atOnce = vornReduceMotion() || !parentWidget() || !parentWidget()->isVisible();
    // Has to come before the two assignments below, since opacity() reads the target and start
    // time of the fade being replaced.
    from_ = atOnce ? target : opacity();
    target_ = target;
    start_ = Platform::ViewKit::AnimationClock::current().now();
    // A finished fade out has hidden the label, so it is shown again before it can fade in.
    show();
    // A timer still running from an earlier fade is kept, as the new start time extends its work.
    // With a manual clock no timer runs, and the paint below takes care of hiding.
    if (!timer_ && !Platform::ViewKit::AnimationClock::isManual() && from_ != target_)
        timer_ = startTimer(16, Qt::PreciseTimer);
    if (from_ == target_ && !shown)
        hide();
    update();
}

void ComposerPlaceholder::paintEvent(QPaintEvent*)
{
    const double shown = opacity();
    // The frame after a fade out has run: gone until the draft is empty again.
    if (shown <= 0 && !shows()) {
        // Hiding waits for the event loop because it should not happen inside a paint. The state
        // is tested again then, as a new fade in may have begun meanwhile.
        QMetaObject::invokeMethod(this, [this] { if (!shows()) hide(); }, Qt::QueuedConnection);
        return;
    }
    QPainter painter(this);
    painter.setOpacity(shown);
    style()->drawItemText(&painter, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), text(), foregroundRole());
}

void ComposerPlaceholder::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_)
        return;
    // Asked for before the end is tested, so the last frame is painted at the final opacity too.
    update();
    if (Platform::ViewKit::AnimationClock::current().now() - start_ < duration)
        return;
    killTimer(timer_);
    timer_ = 0;
    // Faded out, it is gone: nothing is left to draw and no one reads it.
    if (!shows())
        hide();
}

// The chat is moved into its member, so everything here reads chat_ and not the emptied parameter.
// Child widgets come first, signal connections next, and the two refreshes last, when every widget
// they touch exists.
VornyComposerBar::VornyComposerBar(VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* parent)
    : QWidget(parent), store_(store), chat_(std::move(chat)), lastDraft_(chat_->draft())
{
    identify(this, QStringLiteral("panel.vorny.bar"), QStringLiteral("Message"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    chipScroll_ = new QScrollArea(this);
    chipScroll_->setFrameShape(QFrame::NoFrame);
    chipScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll_->setWidgetResizable(true);
    chipScroll_->viewport()->setAutoFillBackground(false);
    chipScroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    chipScroll_->setMaximumWidth(760);
    chips_ = new QWidget;
    chips_->setObjectName(QStringLiteral("panel.vorny.chips"));
    chipRow_ = new QHBoxLayout(chips_);
    chipRow_->setContentsMargins(12, 0, 12, 6);
    chipRow_->setSpacing(6);
    // Stays the last item of the row for good: it keeps the chips to the left, and refreshChips()
    // counts on it.
    chipRow_->addStretch(1);
    // Comes before the filling is turned off below, because setWidget turns it on.
    chipScroll_->setWidget(chips_);
    // The scroll area fills its widget with the window colour of the application's palette, a light
    // band in the dark appearance: the chips lie on the bar's own ground instead.
    chips_->setAutoFillBackground(false);
    // The strip stands over the composer's box, as wide as it is.
    const auto centred = [&](QWidget* widget, int bottom) {
        // With a stretch of 100 against 1 on each side the widget takes nearly all the width until
        // it meets its maximum. In a bar 1000 wide, 976 remain inside the margins, the widget
        // stops at 760 and each side gets 108.
        auto* line = new QHBoxLayout;
        line->setContentsMargins(12, 0, 12, bottom);
        line->addStretch(1);
        line->addWidget(widget, 100);
        line->addStretch(1);
        column->addLayout(line);
    };
    centred(chipScroll_, 0);

    auto* box = new ComposerBox(this);
    box_ = box;
    box_->setMaximumWidth(760);
    centred(box_, 12);

    auto* inner = new QVBoxLayout(box_);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->setSpacing(4);
    refusal_ = new ChromeLabel(QString(), VornDocKit::VornDocTypography::meta(), Chrome::muted, box_);
    refusal_->setMaximumLines(2);
    refusal_->setContentsMargins(4, 0, 4, 0);
    identify(refusal_, QStringLiteral("panel.vorny.composer.reason"));
    inner->addWidget(refusal_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    inner->addLayout(row);

    ChipButton::Look attachLook;
    attachLook.fill = ChromeColor(Chrome::accentSoft);
    attachLook.width = 30;
    attachLook.height = 30;
    attach_ = new ChipButton(QString(), attachLook, box_);
    new AttachFace(attach_);
    attach_->setToolTip(QStringLiteral("Attach files"));
    attach_->setAccessibleName(QStringLiteral("Attach files"));
    attach_->setObjectName(QStringLiteral("panel.vorny.attach"));
    connect(attach_, &QAbstractButton::clicked, this, &VornyComposerBar::attachFiles);
    // The buttons are held to the bottom edge, so they stay beside the last line as the field
    // grows.
    row->addWidget(attach_, 0, Qt::AlignBottom);

    field_ = new VornyComposerField(box_);
    box->field = field_;
    field_->setObjectName(QStringLiteral("panel.vorny.composer"));
    // Filled before textChanged is connected, so that restoring a draft does not count as typing
    // and a long one is not handed to the store as a paste.
    field_->setPlainText(chat_->draft());
    field_->onSend = [this] { sendNow(); };
    // Changes the chat's draft, not the field; the text comes back through followDraft(), which
    // also puts the cursor at the end.
    field_->onAppendBreak = [this] { chat_->setDraft(chat_->draft() + u'\n'); };
    field_->onPasteImage = [this] { return pasteImage(); };
    row->addWidget(field_, 1, Qt::AlignVCenter);
    // Belongs to no layout, so placePlaceholder() must be called whenever the field may have
    // moved.
    placeholder_ = new ComposerPlaceholder(box_);
    // The box lays the field out after the bar has its size: the placeholder follows the field.
    field_->onPlaced = [this] { placePlaceholder(); };

    ChipButton::Look thinkLook;
    thinkLook.symbol = QStringLiteral("brain");
    thinkLook.symbolSize = 10;
    thinkLook.font = Fonts::system(11, QFont::DemiBold);
    thinkLook.padding = 8;
    thinkLook.height = 28;
    think_ = new ChipButton(QStringLiteral("Think"), thinkLook, box_);
    think_->setObjectName(QStringLiteral("panel.vorny.think"));
    connect(think_, &QAbstractButton::clicked, this, &VornyComposerBar::toggleThink);
    row->addWidget(think_, 0, Qt::AlignBottom);

    send_ = new ChipButton(QString(), squareLook(QStringLiteral("arrow.up"), 14, Chrome::accent), box_);
    send_->setToolTip(QStringLiteral("Send"));
    send_->setAccessibleName(QStringLiteral("Send"));
    send_->setObjectName(QStringLiteral("panel.vorny.send"));
    connect(send_, &QAbstractButton::clicked, this, &VornyComposerBar::sendNow);
    row->addWidget(send_, 0, Qt::AlignBottom);
    stop_ = new ChipButton(QString(), squareLook(QStringLiteral("stop.fill"), 13, Chrome::accent), box_);
    stop_->setToolTip(QStringLiteral("Stop"));
    stop_->setAccessibleName(QStringLiteral("Stop"));
    stop_->setObjectName(QStringLiteral("panel.vorny.stop"));
    connect(stop_, &QAbstractButton::clicked, this, &VornyComposerBar::stop);
    row->addWidget(stop_, 0, Qt::AlignBottom);

    // Focus given to the bar goes on to the field.
    setFocusProxy(field_);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = field_->toPlainText();
        if (text == chat_->draft())
            return;
        // Taken before the draft is overwritten, since the store is given the text on both sides
        // of the edit.
        const QString before = chat_->draft();
        // The change signal leads back to followDraft(), which finds the field already equal and
        // leaves its text and cursor alone.
        chat_->setDraft(text);
        // What the user typed or pasted: the store takes a long paste back out into a chip.
        store_.draftChanged(before, text, chat_);
    });
    connect(chat_.get(), &VornChat::changed, this, [this](VornChat::Field field) {
        using F = VornChat::Field;
        // The field and chips are brought up to date before refresh(), which places the hint by
        // the field's geometry.
        if (field == F::draft)
            followDraft();
        else if (field == F::attachments)
            refreshChips();
        if (field == F::draft || field == F::attachments || field == F::isTurning || field == F::thinks)
            refresh();
    });
    // The model's name, its kind and the refusal reason come from the store, so they can change
    // without any change in the chat.
    connect(&store_, &VornChatStore::changed, this, [this] { refresh(); });
    refreshChips();
    refresh();
}

void VornyComposerBar::followDraft()
{
    // The store's own edits (a put back, a queued ask taken back) reach the field as they are: a
    // long text put back must not bounce into a chip again.
    const QString now = chat_->draft();
    lastDraft_ = now;
    // True only for edits that did not start in the field. Setting the text regardless would throw
    // the cursor to the end at each key typed.
    if (field_->toPlainText() != now) {
        const QSignalBlocker quiet(field_);
        field_->setPlainText(now);
        field_->moveCursor(QTextCursor::End);
        // The quieted field did not hear its own text change: it takes the new text's height here.
        field_->fit();
    }
}

// Governs only the look and state of the send button. Return goes straight to sendNow(), so an ask
// can still reach the store while a turn runs.
bool VornyComposerBar::canSend() const
{
    return !chat_->isTurning() && !store_.refusalReason() && VornChatTranscript::hasAsk(*chat_);
}

// Derives the whole state of the bar afresh from chat and store, so it can be called at any time
// and as often as needed.
void VornyComposerBar::refresh()
{
    const QString prompt = QStringLiteral("Ask ") + store_.composerName() + QStringLiteral("\u2026");
    field_->setAccessibleName(prompt);
    placeholder_->setFullText(prompt);
    placeholder_->fadeTo(chat_->draft().isEmpty());
    const auto reason = store_.refusalReason();
    refusal_->setVisible(reason.has_value());
    refusal_->setFullText(reason.value_or(QString()));
    const bool turning = chat_->isTurning();
    // Send and stop share one place in the row: exactly one of them is meant to show.
    send_->setVisible(!turning);
    stop_->setVisible(turning);
    const bool sendable = canSend();
    auto look = send_->look();
    look.fill = sendable ? ChromeColor(Chrome::accent) : ChromeColor(Chrome::faint);
    send_->setLook(look);
    send_->setEnabled(sendable);
    // The switch appears only when the store's choice is a device model.
    think_->setVisible(store_.choice().as<VornModelChoice::Device>() != nullptr);
    auto thinkLook = think_->look();
    const bool on = chat_->thinks();
    thinkLook.foreground = on ? ChromeColor(QColor(Qt::white)) : ChromeColor(Chrome::muted);
    thinkLook.fill = on ? ChromeColor(Chrome::accent) : ChromeColor(Chrome::surfaceAlt);
    think_->setLook(thinkLook);
    think_->setAccessibleName(QStringLiteral("Think"));
    think_->setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
    think_->setToolTip(on ? QStringLiteral("Think: on \u2014 the model reasons first; the thought collapses under the answer")
                          : QStringLiteral("Think: off \u2014 the model answers directly (default)"));
    // The refusal line above the row may have come or gone, and the prompt may have changed, so
    // the hint is placed anew.
    placePlaceholder();
}

void VornyComposerBar::refreshChips()
{
    // The trailing stretch is the one item left, hence a count above one means chips remain.
    while (chipRow_->count() > 1) {
        QLayoutItem* item = chipRow_->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Inserting at a rising index keeps the chat's order and leaves the stretch at the end.
    int at = 0;
    for (const VornChatAttachment& attachment : chat_->attachments()) {
        auto* chip = new AttachmentChip(attachment, store_, chat_, field_, chips_);
        chipRow_->insertWidget(at++, chip);
        // Shown now rather than with the next loop turn, so that the strip's height counts it.
        chip->show();
    }
    chipScroll_->setVisible(!chat_->attachments().empty());
    // Measured after the chips are in, as the scroll area would not take its height from them by
    // itself.
    chipScroll_->setFixedHeight(chips_->sizeHint().height());
}

// Centres the hint on the field's first line, not on the whole field. With a one-line height of 21
// and a hint 17 tall it sits 2 pixels below the field's top, however many lines there are. Field
// and hint share the box as parent, so the geometry needs no mapping.
void VornyComposerBar::placePlaceholder()
{
    const QRect field = field_->geometry();
    const int height = placeholder_->sizeHint().height();
    placeholder_->setGeometry(field.x() + 4, field.y() + (field_->heightFor(1) - height) / 2, std::max(0, field.width() - 4), height);
    placeholder_->raise();
}

void VornyComposerBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePlaceholder();
}

// The bar draws no ground of its own; the box and the chips paint themselves.
void VornyComposerBar::paintEvent(QPaintEvent*) {}

void VornyComposerBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Holds on to the store's request for device models while the bar is shown; hiding the bar
    // lets go of it.
    wantsModels_ = store_.wantDeviceModels();
}

void VornyComposerBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    wantsModels_.reset();
}

void VornyComposerBar::sendNow()
{
    // The store decides: it queues behind a running turn, turns a refusal into the chat's fault, or
    // does nothing without an ask.
    store_.send(chat_);
}

// The running task may be absent, so it is tested first. The denial is given in either case, after
// the cancel.
void VornyComposerBar::stop()
{
    if (chat_->turnTask)
        chat_->turnTask->cancel();
    store_.answerApproval(VornDeviceApprovalAnswer::deny, chat_);
}

// The button is not touched here: the chat's change signal repaints it through refresh(). The new
// setting is then saved.
void VornyComposerBar::toggleThink()
{
    chat_->setThinks(!chat_->thinks());
    store_.persistChats();
}

void VornyComposerBar::attachFiles()
{
    Platform::ViewKit::OpenPanelRequest request;
    request.title = QStringLiteral("Attach to Zorlo");
    request.multiple = true;
    request.directories = false;
    request.parent = window();
    const QStringList paths = Platform::ViewKit::Presenter::current().openPanel(request);
    // A cancelled panel leaves the attachments and the focus as they were.
    if (paths.isEmpty())
        return;
    QList<QUrl> urls;
    // By the bytes of each path: a name that is not UTF-8 reaches the reader as the file picked.
    for (const QString& path : paths)
        urls << Platform::ViewKit::LocalPath::url(path);
    // Read away from the window, each file only as far as its attachment can hold.
    auto* watcher = new QFutureWatcher<std::vector<VornChatAttachment>>(this);
    // Connected before the future is set, so that a read which ends at once is still heard. The
    // watcher is a child of the bar: should the bar go first, the watcher goes with it and nothing
    // is staged.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        for (VornChatAttachment& attachment : watcher->result())
            store_.stage(std::move(attachment), chat_);
        watcher->deleteLater();
        field_->setFocus(Qt::OtherFocusReason);
    });
    watcher->setFuture(VornChatAttachmentReader::read(urls));
}

// Returns true only once a picture has been staged; false tells the field to carry on with its
// normal paste.
bool VornyComposerBar::pasteImage()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Text wins over a picture: a clipboard offering both, as copied spreadsheet cells often do,
    // is pasted as text.
    if (!data || data->hasText() || !data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // TIFF through the image plugins; PNG where they are missing (the bytes name no format of theirs).
    if (!QImageWriter(&buffer, "tiff").write(image)) {
        // Goes back to the start and drops whatever the failed attempt wrote, so that the PNG does
        // not follow leftover bytes.
        buffer.seek(0);
        bytes.clear();
        if (!image.save(&buffer, "PNG"))
            return false;
    }
    store_.stage(VornChatAttachment::make(QUrl::fromLocalFile(QStringLiteral("Pasted image.tiff")), bytes), chat_);
    return true;
}

} // namespace OxbaneStudio
