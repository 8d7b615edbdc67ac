#pragma once
// The one owner of one parsed document: it parses markup away from the main thread, resolves the
// document's theme, and publishes on the main thread what a host draws (blocks, theme, an error text and
// a busy flag). A failed parse keeps the last good blocks and theme, so the host can show the error beside
// the last good rendering.
#include "VornDocKit/VornTheme.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace VornDocKit {

enum class VornDocDisplayMode { render, source };

QString rawValue(VornDocDisplayMode mode);
std::optional<VornDocDisplayMode> displayModeFromRaw(QStringView raw);
// Both modes, in their order.
const std::vector<VornDocDisplayMode>& allDisplayModes();

// A host's steer for theme resolution: a style pack and token overrides keyed by CSS-variable name.
struct VornDocStyleContext {
    std::optional<QString> stylePack;
    QMap<QString, QString> tokens;

    friend bool operator==(const VornDocStyleContext&, const VornDocStyleContext&) = default;
};

// What the view model needs of a parser. Called from a background thread: an adopter must be callable
// from any thread. Only the block parse is required; both theme resolutions have defaults that go through
// the parser bindings and swallow their errors.
class VornDocParsing {
public:
    virtual ~VornDocParsing() = default;
    virtual std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) = 0;
    virtual std::optional<VornTheme> resolveVornTheme(const QString& source);
    virtual std::optional<VornTheme> resolveVornTheme(const QString& source, const std::optional<QString>& stylePack,
                                                      const std::optional<QMap<QString, QString>>& tokens);
};

// The bindings' parser; holds no state.
class DefaultVornDocParser final : public VornDocParsing {
public:
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) override;
};

class VornDocViewModel : public QObject {
    Q_OBJECT
public:
    explicit VornDocViewModel(std::shared_ptr<VornDocParsing> parser, QObject* parent = nullptr);
    ~VornDocViewModel() override;

    const std::vector<VorndocRender::NativeBlock>& blocks() const { return blocks_; }
    // Moves on each time a parse publishes its blocks: a view that hears `changed` for another field
    // (a publish sends it up to four times) need not compare every block again.
    std::uint64_t blocksVersion() const { return blocksVersion_; }
    const std::optional<QString>& parseError() const { return parseError_; }
    VornDocDisplayMode mode() const { return mode_; }
    void setMode(VornDocDisplayMode mode);
    bool isParsing() const { return isParsing_; }
    const VornTheme& theme() const { return theme_; }
    const std::optional<VornDocStyleContext>& styleContext() const { return styleContext_; }

    // For text a person is typing: one parse, debounceSeconds after the last of a burst of calls. Waits
    // on Platform::ViewKit::AnimationClock, so a test moves a manual clock instead of waiting.
    void scheduleParse(const QString& text);
    // For text the host paces itself: cancels a pending debounced run and parses now. The future ends
    // when the run has ended; cancelling it means its result is never published.
    QFuture<void> parse(const QString& text);
    // As parse, with the style context every later run uses (none clears it).
    QFuture<void> parse(const QString& text, std::optional<VornDocStyleContext> style);

    static constexpr double debounceSeconds = 0.2;

signals:
    // Sent once for every field that changed, after the new value is stored.
    void changed();

private:
    struct Outcome;
    QFuture<void> runParse(const QString& text);
    void cancelDebounce();
    void armDebounceTimer();
    void debounceTimerFired();
    void publish(Outcome outcome);
    void setIsParsing(bool parsing);

    std::vector<VorndocRender::NativeBlock> blocks_;
    std::uint64_t blocksVersion_ = 0;
    std::optional<QString> parseError_;
    VornDocDisplayMode mode_ = VornDocDisplayMode::render;
    bool isParsing_ = false;
    VornTheme theme_ = VornTheme::vornSimple();
    std::optional<VornDocStyleContext> styleContext_;
    std::shared_ptr<VornDocParsing> parser_;

    // The pending debounced run: its text and deadline while it sleeps, its future once it runs.
    QTimer* debounceTimer_;
    std::optional<QString> debounceText_;
    double debounceDeadline_ = 0;
    QFuture<void> debounceRun_;
};

// The error text a failed run publishes: "Parse error: …", "Invalid frontmatter: …", "Internal error: …"
// for the parser's own errors; any other error's readable description.
QString describeParseFailure(const std::exception& error);

} // namespace VornDocKit
