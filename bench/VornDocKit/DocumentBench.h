#pragma once
// The document bench every card family is timed with: a document of `blockCount` blocks cycled from the
// family's markup samples, drawn through the parser and the inline renderer at 480 points, against Qt's
// own Markdown reader given the parser's Markdown fallback of the same blocks, in the same run.
// 1. first: parse (timed apart), draw, lay out and paint the whole height;
// 2. edit: one block in the middle changes and the document is shown again (the renderer keeps every
//    widget and pushes the one new payload), laid out and painted; Qt sets the edited Markdown again.
// Goals: first at most 2x Qt's time, edit at most 0.5x.
// Counters: main_ms (main-thread time per iteration), parse_ms, blocks.
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace OxbaneBench {

inline constexpr int documentBenchWidth = 480;
inline constexpr int documentBenchTile = 1024;

// The document: sample i % samples.size() for block i; `edit` gives the block whose sample is replaced by
// `edited`, or -1 for none.
inline QString benchDocument(const QStringList& samples, int blockCount, int edit, const QString& edited)
{
    QString text;
    for (int i = 0; i < blockCount; ++i) text += (i == edit ? edited : samples[i % samples.size()]) + QStringLiteral("\n\n");
    return text;
}

// What the parser's Markdown fallback writes for every block of `markup` (MarkdownFallback.cpp, apart
// from Qt: the parser's records have members Qt's keywords would rewrite).
std::string parserMarkdownFallback(const std::string& markup);
inline QString markdownFallback(const QString& markup)
{
    return QString::fromStdString(parserMarkdownFallback(markup.toStdString()));
}

// Paints the whole height tile by tile into one page-sized picture, as a window scrolled top to bottom.
inline void paintTiles(int height, const std::function<void(QPainter&, const QRect&)>& paint)
{
    QImage tile(documentBenchWidth, documentBenchTile, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < height; top += documentBenchTile) {
        tile.fill(Qt::white);
        QPainter painter(&tile);
        paint(painter, QRect(0, top, documentBenchWidth, documentBenchTile));
    }
}

inline void kitDocument(benchmark::State& state, const QStringList& samples, int blockCount, const QString& edited)
{
    kitApplication();
    VornDocKit::registerKitBlockViews();
    const bool edit = state.range(0) == 1;
    const QString before = benchDocument(samples, blockCount, -1, {});
    const QString after = benchDocument(samples, blockCount, blockCount / 2, edited);
    double mainMs = 0, parseMs = 0;
    for (auto _ : state) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        const auto first = VornDocKit::DefaultVornDocParser().parseVornDoc(before);
        const auto changed = VornDocKit::DefaultVornDocParser().parseVornDoc(after);
        parseMs += parseTimer.nsecsElapsed() / 1e6 / 2;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* renderer = new VornDocKit::VornDocInlineRenderer(&window);
        layout->addWidget(renderer);
        const auto draw = [&](const auto& blocks) {
            renderer->show(blocks);
            const int height = std::max(1, layout->totalHeightForWidth(documentBenchWidth));
            window.resize(documentBenchWidth, height);
            layout->activate();
            QCoreApplication::processEvents();
            paintTiles(height, [&](QPainter& painter, const QRect& tile) {
                window.render(&painter, QPoint(), QRegion(tile), QWidget::DrawChildren);
            });
        };
        QElapsedTimer timer;
        if (!edit) timer.start();
        draw(first);
        if (edit) {
            timer.start();
            draw(changed);
        }
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["parse_ms"] = parseMs / double(state.iterations());
    state.counters["blocks"] = blockCount;
}

inline void qtMarkdown(benchmark::State& state, const QStringList& samples, int blockCount, const QString& edited)
{
    kitApplication();
    const bool edit = state.range(0) == 1;
    const QString before = markdownFallback(benchDocument(samples, blockCount, -1, {}));
    const QString after = markdownFallback(benchDocument(samples, blockCount, blockCount / 2, edited));
    double mainMs = 0;
    for (auto _ : state) {
        QTextDocument document;
        const auto draw = [&](const QString& text) {
            document.setMarkdown(text);
            document.setTextWidth(documentBenchWidth);
            const int height = int(document.documentLayout()->documentSize().height());
            paintTiles(height, [&](QPainter& painter, const QRect& tile) {
                painter.translate(0, -tile.top());
                document.drawContents(&painter, tile);
            });
        };
        QElapsedTimer timer;
        if (!edit) timer.start();
        draw(before);
        if (edit) {
            timer.start();
            draw(after);
        }
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["blocks"] = blockCount;
}

} // namespace OxbaneBench
