#pragma once
// A picture from an authored source, loaded and decoded off the main thread and kept in the shared
// cache; the caller's content decides what each phase (empty, success, failure) looks like.
#include "VornDocKit/Images/VornImageFetch.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace VornDocKit {

namespace VornRemoteImageLoader {
inline constexpr int maxPixelSize = 4096;
// The cached bitmap, else fetched and decoded in the thread pool (upright, at most 4096 pixels a side)
// and cached. Throws VornImageFetchError or the fetch's error; failures are never cached.
QCoro::Task<QImage> load(QUrl url, const QObject* context = nullptr);
}  // namespace VornRemoteImageLoader

struct AsyncImagePhase {
    enum class Kind : quint8 { empty, success, failure };
    Kind kind = Kind::empty;
    QImage image;
    std::exception_ptr error;

    // The loader's own error, when that is what failed.
    std::optional<VornImageFetchError> fetchError() const;
};

class VornRemoteImage final : public QWidget {
public:
    // Builds the view shown for a phase; called whenever the phase changes.
    using Content = std::function<QWidget*(const AsyncImagePhase& phase)>;

    VornRemoteImage(std::optional<QUrl> url, Content content, QWidget* parent = nullptr);
    ~VornRemoteImage() override;

    const std::optional<QUrl>& url() const { return url_; }
    // A new address cancels the running load; a cached picture shows at once.
    void setUrl(std::optional<QUrl> url);
    const AsyncImagePhase& phase() const { return phase_; }
    // Every phase the view went through, in order (what tests look at).
    const QList<AsyncImagePhase::Kind>& phaseHistory() const { return history_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void cancel();
    void setPhase(AsyncImagePhase phase);
    static QCoro::Task<> run(QPointer<VornRemoteImage> view, quint64 generation, QUrl url, const QObject* context);

    std::optional<QUrl> url_;
    Content content_;
    AsyncImagePhase phase_;
    QList<AsyncImagePhase::Kind> history_;
    QWidget* shown_ = nullptr;
    QObject* task_ = nullptr;  // the running load's context: deleting it cancels the request
    quint64 generation_ = 0;
    // The address's load is running or has its outcome: nothing cancelled it since it started.
    bool started_ = false;
};

}  // namespace VornDocKit
