#include "OxbaneStudio/Views/Shell/LaunchFrame.h"

#include "OxbaneStudio/Views/Shell/TextFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace OxbaneStudio {

namespace {

std::optional<std::pair<double, double>> twoNumbers(const QString& text, QChar separator)
{
    std::vector<double> numbers;
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = piece.toDouble(&ok);
        if (ok && std::isfinite(value))
            numbers.push_back(value);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return std::pair{numbers[0], numbers[1]};
}

// The launch's focus release, and what the user did in the window before it runs: the widget their
// last click landed on, their last key went to, or they moved the keyboard to (Tab, a shortcut). A
// text field the studio or the window system handed the keyboard at launch gives it up; one the user
// chose in the first moments keeps it, so that what they type next is not taken for the studio's
// one-key commands (Space plays, R records). So does the field the screen hands the keyboard after the
// user clicked or typed into a field: a screen that builds its field anew (the assistant's composer as
// its chat comes up) gives the new one the keyboard the user meant for the old.
class LaunchRelease : public QObject {
public:
    explicit LaunchRelease(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("launchFocusRelease"));
        qApp->installEventFilter(this);
        QTimer::singleShot(400, this, [this] {
            QWidget* focus = QApplication::focusWidget();
            const bool kept = focus && ((chosen_ && (chosen_ == focus || focus->isAncestorOf(chosen_))) ||
                                        (choseText_ && TextFocus::takesText(focus)));
            if (window_ && !kept)
                TextFocus::release(window_);
            deleteLater();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!window_)
            return false;
        // The window's own input, before Qt hands it on (a click goes on to the widget under the
        // pointer and up its parents while they ignore it, a key to the focus widget and up).
        if (watched == static_cast<QObject*>(window_->windowHandle())) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                choose(window_->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            else if (event->type() == QEvent::KeyPress)
                choose(QApplication::focusWidget());
            return false;
        }
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason)
                choose(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void choose(QWidget* widget)
    {
        chosen_ = widget;
        choseText_ = widget && TextFocus::takesText(widget);
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> chosen_;
    // The user's last click, key or move of the keyboard went to a text field.
    bool choseText_ = false;
};

} // namespace

std::optional<LaunchFrame> LaunchFrame::parse(const QString& value)
{
    const QStringList pieces = value.split('@', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const auto size = twoNumbers(pieces[0], 'x');
    if (!size)
        return std::nullopt;
    LaunchFrame frame{QSizeF(size->first, size->second), std::nullopt};
    if (pieces.size() > 1)
        if (const auto origin = twoNumbers(pieces[1], ','))
            frame.origin = QPointF(origin->first, origin->second);
    return frame;
}

QRect LaunchFrame::placed(const QRect& current, const QRect& screen) const
{
    const int width = int(std::lround(size.width()));
    const int height = int(std::lround(size.height()));
    if (!origin)
        return QRect(current.topLeft(), QSize(width, height));
    const int left = screen.left() + int(std::lround(origin->x()));
    const int top = screen.top() + screen.height() - int(std::lround(origin->y())) - height;
    return QRect(left, top, width, height);
}

void LaunchFrame::attach(QWidget* window)
{
    new LaunchRelease(window);
    QPointer<QWidget> guarded(window);
    const QString value = qEnvironmentVariable("OXBANE_STUDIO_FRAME");
    if (value.isEmpty())
        return;
    const auto frame = parse(value);
    if (!frame)
        return;
    QTimer::singleShot(0, window, [guarded, frame] {
        if (!guarded)
            return;
        QScreen* screen = guarded->screen() ? guarded->screen() : QGuiApplication::primaryScreen();
        const QRect target = frame->placed(guarded->geometry(), screen ? screen->geometry() : QRect());
        guarded->resize(target.size());
        if (frame->origin)
            guarded->move(target.topLeft());
    });
}

} // namespace OxbaneStudio
