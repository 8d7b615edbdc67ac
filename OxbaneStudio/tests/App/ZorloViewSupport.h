#pragma once
// What the assistant screen's tests share: a studio and effects host, a chat store of their own over
// the scripted model server on 127.0.0.1, the screen's parts with a parser that counts its parses,
// and rows made to order.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "../Model/Zorlo/ScriptedServer.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentLiveSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include "Platform/Settings/SettingsStore.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QWidget>

#include <condition_variable>
#include <mutex>

namespace ZorloTest {

using namespace OxbaneStudio;
namespace fs = std::filesystem;

// The bindings' parser, counting every parse with its start time and the length of its text. While
// held, a parse waits on its worker until let go: its blocks come when the test says, as a slow parse's do.
class CountingParser final : public VornDocKit::VornDocParsing {
public:
    struct Parse {
        qint64 startedMs;
        qsizetype length;
    };
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) override
    {
        {
            std::unique_lock guard(lock);
            parses.push_back({clock.elapsed(), source.size()});
            released.wait(guard, [this] { return !held; });
        }
        return inner.parseVornDoc(source);
    }
    void hold()
    {
        const std::lock_guard guard(lock);
        held = true;
    }
    void letGo()
    {
        {
            const std::lock_guard guard(lock);
            held = false;
        }
        released.notify_all();
    }
    std::vector<Parse> taken()
    {
        const std::lock_guard guard(lock);
        return parses;
    }
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
    std::vector<Parse> parses;
    QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    VornDocKit::DefaultVornDocParser inner;
};

// Puts the screen's parts in place for one test, with the counting parser, and back after it.
struct ScopedParts {
    std::shared_ptr<CountingParser> parser = std::make_shared<CountingParser>();
    VornChatParts previous;
    ScopedParts()
    {
        VornChatParts parts = VornChatParts::standard();
        parts.parser = [p = parser] { return p; };
        previous = VornChatParts::install(parts);
    }
    ~ScopedParts() { VornChatParts::install(previous); }
};

struct Screen {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    fs::path dir = StudioTest::scratch("zorlo-views");
    EffectsRack rack{EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr};
    Platform::Settings::SettingsStore settings{QString::fromStdString((dir / "chats.ini").string()), QSettings::IniFormat};
    OxbaneStudio::Test::ScriptedServer server;
    std::shared_ptr<LiveVornAgentSource> source =
        std::make_shared<LiveVornAgentSource>(server.url(), QStringLiteral("key-1"), std::make_shared<VornAPIKit::URLSessionTransport>());
    ScopedParts parts;
    std::unique_ptr<VornChatStore> store = std::make_unique<VornChatStore>(source, &settings, VornChatStore::Environment{}, false);

    // This computer's model server, the scripted one, with one small model picked.
    void useTheModelServer();
};

VornChatEntry ask(QString text, QStringList files = {});
VornChatEntry answer(QString text, std::optional<QString> speaker = std::nullopt);
VornChatEntry step(QString title, std::optional<VornChatEntry::Outcome> outcome, QString output = {});
VornChatEntry tool(VornChatEntry::Role role, QString text, std::optional<QString> title = std::nullopt);

// Chat-completions frames of a streamed answer, one per delta.
QByteArray streamed(const QStringList& deltas);

// The widgets under `root` with that object name.
QList<QWidget*> named(QWidget& root, const QString& name);
QWidget* one(QWidget& root, const QString& name);

} // namespace ZorloTest
