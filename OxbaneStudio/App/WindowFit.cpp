#include "OxbaneStudio/App/WindowFit.h"

#include "Platform/Settings/SettingsStore.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace OxbaneStudio::WindowFit {

using Platform::Settings::SettingsStore;

namespace {

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame this desktop's window manager drew around the last window it framed. A window gets its
// frame only once it is mapped, some moments after it shows, and a window sized without one runs
// off a screen it barely fits (a title bar's height below it) until it is cut to size: so a window
// that has no frame yet is sized with the one the last did, and only the studio's first start on a
// window manager sees its window cut once it is framed.
const QString frameKey = QStringLiteral("windowFrameMargins");

QMargins rememberedFrame()
{
    const QStringList sides = SettingsStore::shared().value(frameKey).toString().split(QLatin1Char(','));
    if (sides.size() != 4)
        return {};
    int side[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool number = false;
        side[i] = sides[i].toInt(&number);
        // A title bar or border is never more than a fraction of a screen.
        if (!number || side[i] < 0 || side[i] > 200)
            return {};
    }
    return QMargins(side[0], side[1], side[2], side[3]);
}

void rememberFrame(const QMargins& frame)
{
    if (frame == rememberedFrame())
        return;
    SettingsStore::shared().setValue(frameKey, QStringLiteral("%1,%2,%3,%4")
                                                   .arg(frame.left())
                                                   .arg(frame.top())
                                                   .arg(frame.right())
                                                   .arg(frame.bottom()));
}

// What the window system draws around the window now.
QMargins drawnFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame the window has, or, before it first shows, the one it will most likely get.
QMargins frameOf(const QWidget* window)
{
    const QMargins drawn = drawnFrame(window);
    return drawn.isNull() && !window->isVisible() ? rememberedFrame() : drawn;
}

bool sizedByWindowManager(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// Runs `check` once after the window system's events that are waiting now, however many of them ask
// for it. A window manager that maximises or restores a window sends its new size before its new
// state: the window is looked at once both have arrived, never in between, when a maximised window
// still reads as a normal one.
class Settled {
public:
    explicit Settled(QObject* owner, std::function<void()> check) : owner_(owner), check_(std::move(check)) {}
    void ask()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, owner_, [this] { now(); });
    }
    // Runs it now when it was asked for.
    void now()
    {
        if (!pending_)
            return;
        pending_ = false;
        check_();
    }

private:
    QObject* owner_;
    std::function<void()> check_;
    bool pending_ = false;
};

// Fits the window a turn after it shows, and again when the window system gives it its first frame
// (once the window manager has framed it), which is then remembered for the next window. A frame
// that changes later comes with the window manager sizing the window itself (maximising it, or
// restoring it), and a window manager tells the new size and frame before the new state: a size or a
// place asked of the window then would become the one the window manager gives back on restore. So
// the window is left to it then, and never touched while it reads as maximised, full screen or
// minimised.
//
// A busy window's thread may first look at the window long after it showed, with the window
// manager's events of a maximise or a restore read only in part: the new size without the new state
// yet, or a restore's first step (the borders back around the maximised size). Fitting then asks the
// window manager for that size, which it keeps as the window's own. So the window is fitted only while
// it has the size the studio last gave it; one of another size was sized by the window manager or
// the user, and is looked at again once the studio's size is back.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(QWidget*)> fitter)
        : QObject(window), window_(window), fitter_(std::move(fitter)), settled_(this, [this] { check(); })
    {
        window->installEventFilter(this);
    }

    void fit()
    {
        fitter_(window_);
        given_ = window_->size();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] {
                if (ours())
                    fit();
            });
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            settled_.ask();
        return false;
    }

private:
    bool ours() const { return !sizedByWindowManager(window_) && window_->size() == given_; }

    void check()
    {
        if (framed_ || !window_->isVisible() || !ours())
            return;
        const QMargins frame = drawnFrame(window_);
        if (frame.isNull())
            return;
        framed_ = true;
        rememberFrame(frame);
        fit();
    }

    QWidget* window_;
    std::function<void(QWidget*)> fitter_;
    Settled settled_;
    QSize given_;
    bool framed_ = false;
};

// Fits the window again whenever its column asks for another size.
class ColumnWatch : public QObject {
public:
    ColumnWatch(QWidget* window, QScrollArea* scroll, FrameWatch* frames) : QObject(window), frames_(frames)
    {
        scroll->widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Fitted after the column's own layout has taken the request in.
        if (event->type() == QEvent::LayoutRequest && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                frames_->fit();
            });
        }
        return false;
    }

private:
    FrameWatch* frames_;
    bool pending_ = false;
};

// Puts `window` on the opening screen at `wanted` and fits it with `fitter` now and as its frames come.
FrameWatch* openWatched(QWidget* window, QSize wanted, std::function<void(QWidget*)> fitter)
{
    // A window that was never placed stands at the origin of the whole desktop, maybe on another
    // screen: fitting moves it inside the opening screen, and the window system may place it there.
    if (QScreen* screen = openingScreen())
        window->setScreen(screen);
    if (wanted.isValid())
        window->resize(wanted);
    auto* frames = new FrameWatch(window, fitter ? std::move(fitter) : std::function<void(QWidget*)>(fit));
    frames->fit();
    return frames;
}

// The size is kept in memory as the window is resized and written when the studio quits or the
// window goes, and only when it differs from what is stored: a settings write ends in a sync to the
// disk (on the settings' writer thread), and dragging a window's edge resizes it many times a second.
// Only a size the user chose is kept: one that fills the screen's room in a direction is the screen's
// doing (a window cut to a small screen, or one the window manager maximises, whose new size can come
// before its new state), and would open the window at the small screen's size on a large one.
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget* window, const char* key)
        : QObject(window), window_(window), key_(QString::fromLatin1(key)), stored_(SettingsStore::shared().value(key_).toSize()),
          settled_(this, [this] { look(); })
    {
        window->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, &SizeKeeper::keep);
    }
    // The window is going: what it last settled at is all there is.
    ~SizeKeeper() override { store(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && window_->isVisible())
            settled_.ask();
        else if (event->type() == QEvent::Hide)
            keep();
        return false;
    }

private:
    void look()
    {
        if (sizedByWindowManager(window_))
            return;
        const QSize size = window_->size();
        const QSize limit = room(window_);
        if (size.width() < limit.width() && size.height() < limit.height())
            latest_ = size;
    }

    void keep()
    {
        settled_.now();
        store();
    }

    void store()
    {
        if (!latest_.isValid() || latest_ == stored_)
            return;
        SettingsStore::shared().setValue(key_, latest_);
        stored_ = latest_;
    }

    QWidget* window_;
    QString key_;
    QSize stored_, latest_;
    Settled settled_;
};

} // namespace

QScreen* openingScreen()
{
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen())
            return screen;
    if (QScreen* pointer = QGuiApplication::screenAt(QCursor::pos()))
        return pointer;
    return QGuiApplication::primaryScreen();
}

QSize room(const QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(frameOf(window));
}

void moveInside(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame(window->pos(), window->size().grownBy(frameOf(window)));
    const auto within = [](int at, int length, int low, int roomLength) {
        return std::clamp(at, low, std::max(low, low + roomLength - length));
    };
    const QPoint inside(within(frame.left(), frame.width(), area.left(), area.width()),
                        within(frame.top(), frame.height(), area.top(), area.height()));
    if (inside != frame.topLeft())
        window->move(inside);
}

void fit(QWidget* window)
{
    const QSize size = window->size().boundedTo(room(window)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    moveInside(window);
}

void open(QWidget* window, QSize wanted, std::function<void(QWidget*)> fitter)
{
    openWatched(window, wanted, std::move(fitter));
}

void openColumn(QWidget* window, QScrollArea* scroll)
{
    QPointer<QScrollArea> guarded(scroll);
    const auto fitter = [guarded](QWidget* window) {
        if (!guarded || !guarded->widget())
            return;
        const QWidget* column = guarded->widget();
        const int width = std::clamp(column->sizeHint().width(), column->minimumWidth(), column->maximumWidth());
        const int height = std::max(column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height(),
                                    column->minimumSizeHint().height());
        const int tallest = room(window).height();
        const bool scrolls = height > tallest;
        guarded->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        const int bar = scrolls ? guarded->verticalScrollBar()->sizeHint().width() : 0;
        window->setFixedSize(width + bar, scrolls ? tallest : height);
        moveInside(window);
    };
    new ColumnWatch(window, scroll, openWatched(window, {}, fitter));
}

void remember(QWidget* window, const char* key) { new SizeKeeper(window, key); }

QSize remembered(const char* key, QSize fallback)
{
    const QSize size = SettingsStore::shared().value(QString::fromLatin1(key)).toSize();
    return size.isValid() && !size.isEmpty() ? size : fallback;
}

} // namespace OxbaneStudio::WindowFit
