// A 200 kB answer streamed into the open chat as 50,000 deltas, through the chat's transcript, the
// answer row and its throttled reply, against a stock QTextBrowser given, in the same run, the same
// texts the reply parsed (its throttle's choices) with setMarkdown. Main-thread CPU time is compared
// (the parses run off the main thread). Goal: the chat takes at most 1.5 times the browser's.
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "bench/OxbaneStudioViews/StreamingChat.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"

#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "Platform/Settings/SettingsStore.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

#include <mutex>
#include <time.h>

namespace {

using namespace OxbaneStudio;

double chatThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The bindings' parser, remembering the length of every text it was given.
class RecordingParser final : public VornDocKit::VornDocParsing {
public:
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) override
    {
        {
            const std::lock_guard guard(lock);
            lengths.push_back(source.size());
        }
        return inner.parseVornDoc(source);
    }
    std::mutex lock;
    std::vector<qsizetype> lengths;
    VornDocKit::DefaultVornDocParser inner;
};

QString answerText()
{
    QString text;
    int p = 0;
    while (text.size() < 200'000) {
        text += QStringLiteral("Paragraph %1 walks through the verse tone: the drive's gain at six, the delay at 380 ms "
                               "feeding back twice, and the room reverb kept short so the riff stays up front.\n\n")
                    .arg(p);
        if (p % 25 == 10)
            text += QStringLiteral("| Pedal | Knob | Set |\n| --- | --- | --- |\n| Drive | Gain | 6 |\n| Delay | Time | 380 ms |\n\n");
        if (p % 25 == 20)
            text += QStringLiteral("```sh\noxb set delay.time 420\noxb set drive.gain 6\n```\n\n");
        ++p;
    }
    return text;
}

void ChatStreamAgainstTextBrowser(benchmark::State& state)
{
    OxbaneBench::app();
    auto parser = std::make_shared<RecordingParser>();
    VornChatParts parts = VornChatParts::standard();
    parts.parser = [parser] { return parser; };
    const VornChatParts previous = VornChatParts::install(parts);
    QTemporaryDir folder;
    Platform::Settings::SettingsStore settings(folder.filePath("chats.ini"), QSettings::IniFormat);
    const QString text = answerText();
    constexpr int deltaCount = 50'000;
    const qsizetype deltaSize = (text.size() + deltaCount - 1) / deltaCount;

    for (auto _ : state) {
        parser->lengths.clear();
        OxbaneBench::StreamingChat open(settings, QStringLiteral("Walk me through the verse tone"));
        const auto& chat = open.chat;
        const VornChatEntry& answer = open.answer;
        VornChatView& view = open.view;

        // The store's own way of streaming: the row follows the growing text, one notice a loop turn.
        QString streamed;
        chat->followStream(answer.id, streamed);
        const double chatStart = chatThreadSeconds();
        QElapsedTimer wall;
        wall.start();
        for (qsizetype at = 0; at < text.size(); at += deltaSize) {
            streamed += QStringView(text).mid(at, deltaSize);
            chat->noteStreamed();
            QCoreApplication::processEvents();
        }
        auto* row = view.findChild<VornChatAnswerRow*>();
        // The trailing parse of the whole text, drawn.
        while (true) {
            {
                const std::lock_guard guard(parser->lock);
                if (!parser->lengths.empty() && parser->lengths.back() == text.size() && row->reply()->viewModel().blocks().size() > 1
                    && !row->reply()->viewModel().isParsing())
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        chat->stopFollowing();
        QCoreApplication::processEvents();
        const double chatSeconds = chatThreadSeconds() - chatStart;

        std::vector<qsizetype> lengths;
        {
            const std::lock_guard guard(parser->lock);
            lengths = parser->lengths;
        }
        QTextBrowser browser;
        browser.resize(760, 900);
        browser.show();
        QCoreApplication::processEvents();
        const double browserStart = chatThreadSeconds();
        for (qsizetype length : lengths) {
            browser.setMarkdown(text.left(length));
            QCoreApplication::processEvents();
        }
        const double browserSeconds = chatThreadSeconds() - browserStart;

        state.counters["chat_ms"] = chatSeconds * 1000;
        state.counters["browser_ms"] = browserSeconds * 1000;
        state.counters["ratio"] = chatSeconds / browserSeconds;
        state.counters["parses"] = double(lengths.size());
        state.counters["stream_wall_ms"] = double(wall.elapsed());
    }
    VornChatParts::install(previous);
}
BENCHMARK(ChatStreamAgainstTextBrowser)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
