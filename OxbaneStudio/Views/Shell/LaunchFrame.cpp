#include "OxbaneStudio/Views/Shell/LaunchFrame.h"

#include "OxbaneStudio/Views/Shell/TextFocus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(400, window, [guarded] {
        if (guarded)
            TextFocus::release(guarded);
    });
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
