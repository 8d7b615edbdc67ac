#include "VornDocKit/Renderer/VornDocViewModel.h"

#include "Platform/Process/OnPool.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VorndocRender/Operations.h"
#include "VornDocKit/VornDocPools.h"
#include "VorndocRender/Runtime/BindingInternalError.h"
#include "VorndocRender/Runtime/VornDocError.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;

QString rawValue(VornDocDisplayMode mode)
{
    return mode == VornDocDisplayMode::render ? QStringLiteral("render") : QStringLiteral("source");
}

std::optional<VornDocDisplayMode> displayModeFromRaw(QStringView raw)
{
    for (VornDocDisplayMode mode : allDisplayModes())
        if (raw == rawValue(mode)) return mode;
    return std::nullopt;
}

const std::vector<VornDocDisplayMode>& allDisplayModes()
{
    static const std::vector<VornDocDisplayMode> modes{VornDocDisplayMode::render, VornDocDisplayMode::source};
    return modes;
}

std::optional<VornTheme> VornDocParsing::resolveVornTheme(const QString& source)
{
    try {
        return VornTheme::fromNative(VorndocRender::parseToNative(source).theme);
    } catch (const std::exception&) {
        // A theme that cannot be resolved is no error: the document keeps the theme it had.
        return std::nullopt;
    }
}

std::optional<VornTheme> VornDocParsing::resolveVornTheme(const QString& source,
                                                          const std::optional<QString>& stylePack,
                                                          const std::optional<QMap<QString, QString>>& tokens)
{
    if (!stylePack && !tokens) return resolveVornTheme(source);
    try {
        VornTheme theme = VornTheme::fromNative(
            VorndocRender::parseToNativeStyled(source, stylePack, std::nullopt, std::nullopt).theme);
        if (tokens && !tokens->isEmpty()) theme = theme.applying(*tokens);
        return theme;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<NativeBlock> DefaultVornDocParser::parseVornDoc(const QString& source)
{
    return VorndocRender::parseVorndoc(source);
}

QString describeParseFailure(const std::exception& error)
{
    using VorndocRender::VornDocError;
    if (const auto* doc = dynamic_cast<const VornDocError*>(&error)) {
        switch (doc->kind()) {
        case VornDocError::Case::Parse: return QStringLiteral("Parse error: ") + doc->msg();
        case VornDocError::Case::FrontmatterInvalid: return QStringLiteral("Invalid frontmatter: ") + doc->msg();
        case VornDocError::Case::Internal: return QStringLiteral("Internal error: ") + doc->msg();
        }
    }
    if (const auto* internal = dynamic_cast<const VorndocRender::BindingInternalError*>(&error))
        return internal->errorDescription();
    return QString::fromUtf8(error.what());
}

namespace {

// The thread every document's parse runs on. A parse keeps what it made for the next one on its
// thread (the texts of its lift, its payloads' memory, the parser's tables), bounded by about one
// large document's worth: on a pool of many threads, each taking the next parse in turn, that was
// one worth per thread (a 1 MiB answer visited again and again held 12 MiB more on each visit,
// until every one of fifteen threads held its own). One thread holds one, and a document parsed
// again, as a streaming answer is, always finds its last lift there. The application's end drops the
// parses queued behind it and waits only for the one under way (see VornDocPools).
QThreadPool& parseThread()
{
    static QThreadPool* const pool = poolWaitedForAtEnd("document parses", 1);
    return *pool;
}

} // namespace

struct VornDocViewModel::Outcome {
    bool succeeded = false;
    std::vector<NativeBlock> blocks;
    std::optional<VornTheme> theme;
    QString error;
};

VornDocViewModel::VornDocViewModel(std::shared_ptr<VornDocParsing> parser, QObject* parent)
    : QObject(parent), parser_(std::move(parser)), debounceTimer_(new QTimer(this))
{
    debounceTimer_->setSingleShot(true);
    debounceTimer_->setTimerType(Qt::PreciseTimer);
    connect(debounceTimer_, &QTimer::timeout, this, &VornDocViewModel::debounceTimerFired);
}

VornDocViewModel::~VornDocViewModel()
{
    // A parse whose end has not been handed over yet keeps its watcher past the view model: the outcome is
    // let go on this thread once the end has come, never while the worker's hand-over may still be on
    // its way (ended here at once, it was ended beside the worker's last writes to it).
    for (auto* watcher : findChildren<QFutureWatcher<Outcome>*>(Qt::FindDirectChildrenOnly)) {
        watcher->disconnect(this);
        watcher->setParent(nullptr);
        connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    }
}

void VornDocViewModel::setMode(VornDocDisplayMode mode)
{
    if (mode_ == mode) return;
    mode_ = mode;
    emit changed();
}

void VornDocViewModel::setIsParsing(bool parsing)
{
    isParsing_ = parsing;
    emit changed();
}

void VornDocViewModel::cancelDebounce()
{
    debounceTimer_->stop();
    debounceText_.reset();
    debounceRun_.cancel();
}

void VornDocViewModel::scheduleParse(const QString& text)
{
    cancelDebounce();
    debounceText_ = text;
    debounceDeadline_ = Platform::ViewKit::AnimationClock::current().now() + debounceSeconds;
    armDebounceTimer();
}

void VornDocViewModel::armDebounceTimer()
{
    // A manual clock moves only when a test moves it: look at it again every millisecond instead of
    // sleeping the wall-clock remainder.
    if (Platform::ViewKit::AnimationClock::isManual()) {
        debounceTimer_->start(1);
        return;
    }
    const double remaining = debounceDeadline_ - Platform::ViewKit::AnimationClock::current().now();
    debounceTimer_->start(std::max(0, static_cast<int>(std::ceil(remaining * 1000.0))));
}

void VornDocViewModel::debounceTimerFired()
{
    if (!debounceText_) return;
    if (Platform::ViewKit::AnimationClock::current().now() < debounceDeadline_) {
        armDebounceTimer();
        return;
    }
    const QString text = std::move(*debounceText_);
    debounceText_.reset();
    debounceRun_ = runParse(text);
}

QFuture<void> VornDocViewModel::parse(const QString& text)
{
    cancelDebounce();
    return runParse(text);
}

QFuture<void> VornDocViewModel::parse(const QString& text, std::optional<VornDocStyleContext> style)
{
    styleContext_ = std::move(style);
    emit changed();
    return parse(text);
}

QFuture<void> VornDocViewModel::runParse(const QString& text)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> handle = promise->future();
    promise->start();
    setIsParsing(true);

    // The background work holds the parser, the text and the style context, never the view model.
    auto work = [parser = parser_, text, style = styleContext_]() {
        Outcome outcome;
        try {
            outcome.blocks = parser->parseVornDoc(text);
        } catch (const std::exception& error) {
            outcome.error = describeParseFailure(error);
            return outcome;
        }
        outcome.theme = style ? parser->resolveVornTheme(text, style->stylePack, style->tokens)
                              : parser->resolveVornTheme(text);
        outcome.succeeded = true;
        return outcome;
    };
    // The outcome comes back through a watcher that lives on the view model's thread: the future posts
    // its end to the watcher under the future's own lock, so the worker never reaches the view model (a
    // continuation on the view model itself was called on the worker, which read the view model there
    // while its thread could be ending it). A view model that ends first takes its watcher with it and
    // nothing is handed over. The outcome is the worker's until the future has finished, then the view
    // model's alone: taken from the future, not copied.
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, promise] {
        // Handed over: no longer one of the view model's parses under way.
        watcher->setParent(nullptr);
        watcher->deleteLater();
        if (!promise->isCanceled()) publish(watcher->future().takeResult());
        setIsParsing(false);
        promise->finish();
    });
    watcher->setFuture(Platform::Process::onPool(parseThread(), std::move(work)));
    return handle;
}

void VornDocViewModel::publish(Outcome outcome)
{
    if (!outcome.succeeded) {
        parseError_ = std::move(outcome.error);
        emit changed();
        return;
    }
    blocks_ = std::move(outcome.blocks);
    ++blocksVersion_;
    emit changed();
    if (outcome.theme) {
        theme_ = std::move(*outcome.theme);
        emit changed();
    }
    parseError_.reset();
    emit changed();
}

} // namespace VornDocKit
