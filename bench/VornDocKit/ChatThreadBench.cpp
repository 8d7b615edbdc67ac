// A 2,000-message thread with reactions as the kit's bubbles against a QTextBrowser showing the same
// messages as HTML, in the same run, at 480 points: built, laid out to its whole height and painted tile
// by tile. Goal: at most 1.5x the browser's time.
// Counters: main_ms (main-thread time per iteration), messages.
#include "bench/VornDocKit/DocumentBench.h"
#include "VornDocKit/Blocks/ChatThread/VornChatThread.h"

#include <QTextBrowser>

namespace {

using namespace VornDocKit;

// Both benchmarks draw the same list from threadMessages, so they show the same texts, times and
// reactions. BM_ChatThread hands the list to the kit widget, while BM_ThreadBrowser first turns it
// into HTML with threadHtml. Each prepares its input before the loop, builds a fresh view in every
// iteration and reads the clock after the last tile, so main_ms leaves out preparing the input and
// destroying the view.
constexpr int messageCount = 2000;

// Sides repeat every 3 messages, senders and reactions every 2, minutes every 60. Message 2 is
// own, from Ada, at 1:02 PM, with reactions; message 3 is them, from Pellor, at 1:03 PM, with
// none.
QList<VornChatMessage> threadMessages()
{
    QList<VornChatMessage> messages;
    for (int i = 0; i < messageCount; ++i) {
        VornChatMessage message;
        message.side = i % 3 == 2 ? VornChatSide::own : VornChatSide::them;
        message.sender = i % 2 ? QStringLiteral("Pellor") : QStringLiteral("Ada");
        message.timestamp = QStringLiteral("1:%1 PM").arg(i % 60, 2, 10, QChar(u'0'));
        message.text = QStringLiteral("Shipping the **review** round today, take %1 of the ledger notes.").arg(i);
        if (i % 2 == 0) message.reactions = {{QStringLiteral("Love"), 2, i % 4 == 0}, {QStringLiteral("+1"), 4, false}};
        messages << message;
    }
    return messages;
}

// Expects a timestamp on every message and a sender on those from the other side, since both are
// dereferenced here.
QString threadHtml(const QList<VornChatMessage>& messages)
{
    QString html;
    for (const VornChatMessage& message : messages) {
        const bool own = message.side == VornChatSide::own;
        html += own ? QStringLiteral("<div align=right>") : QStringLiteral("<div>");
        if (!own) html += QStringLiteral("<p><small><b>%1</b></small></p>").arg(message.sender->toHtmlEscaped());
        QString text = message.text.toHtmlEscaped();
        // Runs after the escaping, which would otherwise turn the inserted bold tags into visible
        // text. Only this exact phrase is converted, so other Markdown added to the messages would
        // keep its asterisks here.
        text.replace(QStringLiteral("**review**"), QStringLiteral("<b>review</b>"));
        html += QStringLiteral("<p style=\"background:%1\">%2</p>").arg(own ? QStringLiteral("#2f6fed") : QStringLiteral("#f2f2f2"), text);
        if (!message.reactions.isEmpty()) {
            html += QStringLiteral("<p>");
            for (const VornChatReaction& reaction : message.reactions)
                html += QStringLiteral("<span style=\"background:#e8e8e8\">%1</span> ")
                            .arg(VornChatThreadStyle::reactionLabel(reaction.label, reaction.count).toHtmlEscaped());
            html += QStringLiteral("</p>");
        }
        html += QStringLiteral("<p><small>%1</small></p></div>").arg(message.timestamp->toHtmlEscaped());
    }
    return html;
}

void BM_ChatThread(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const QList<VornChatMessage> messages = threadMessages();
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new VornChatThread({std::nullopt, std::nullopt, std::nullopt, std::nullopt, messages}, &window));
        // The height depends on the width, so it is asked for before the resize. The floor of 1
        // makes paintTiles draw at least one tile.
        const int height = std::max(1, layout->totalHeightForWidth(OxbaneBench::documentBenchWidth));
        window.resize(OxbaneBench::documentBenchWidth, height);
        layout->activate();
        OxbaneBench::paintTiles(height, [&](QPainter& painter, const QRect& tile) {
            window.render(&painter, QPoint(), QRegion(tile), QWidget::DrawChildren);
        });
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["messages"] = messageCount;
}

void BM_ThreadBrowser(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const QString html = threadHtml(threadMessages());
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTextBrowser browser;
        browser.setHtml(html);
        QTextDocument* document = browser.document();
        document->setTextWidth(OxbaneBench::documentBenchWidth);
        const int height = int(document->documentLayout()->documentSize().height());
        OxbaneBench::paintTiles(height, [&](QPainter& painter, const QRect& tile) {
            // drawContents paints in document coordinates, so the tile at 1024 has to be moved up
            // by 1024 to land in the picture; QWidget::render does that shift itself.
            painter.translate(0, -tile.top());
            document->drawContents(&painter, tile);
        });
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["messages"] = messageCount;
}

} // namespace

BENCHMARK(BM_ChatThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThreadBrowser)->Unit(benchmark::kMillisecond)->Iterations(3);
