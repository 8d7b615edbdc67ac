#pragma once
// A long answer that grows paragraph by paragraph, a parser that makes one prose block of each paragraph,
// and a prose view that counts the payloads pushed into it: what the renderers' keep-by-position tests share.
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QLabel>

namespace growing {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
using namespace VornDocKit;

class CountingLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool expanded = false;
    int updates = 0;
};

// Paragraphs of a growing answer as Markdown blocks: one block per blank-line-separated paragraph.
class ParagraphParser final : public VornDocParsing {
public:
    std::vector<NativeBlock> parseVornDoc(const QString& source) override
    {
        std::vector<NativeBlock> blocks;
        for (const QString& paragraph : source.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
            block::Markdown payload;
            payload.content = paragraph;
            blocks.emplace_back(std::move(payload));
        }
        return blocks;
    }
    std::optional<VornTheme> resolveVornTheme(const QString&) override { return std::nullopt; }
};

inline void registerCountingProse(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::markdown,
                 {[](const NativeBlock& b, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new CountingLabel(b.get_if<block::Markdown>()->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& b, const VornDocEnvironment&) {
                      auto* label = static_cast<CountingLabel*>(view);
                      label->setText(b.get_if<block::Markdown>()->content);
                      ++label->updates;
                  }});
}

// About 40 kB of prose in paragraphs of about 500 characters.
inline QString fortyKilobyteAnswer()
{
    QString answer;
    int paragraph = 0;
    while (answer.size() < 40000) {
        answer += QStringLiteral("Paragraph %1 says something about the mix and the track. ").arg(paragraph);
        if (answer.size() / 500 > paragraph) {
            answer += QStringLiteral("\n\n");
            ++paragraph;
        }
    }
    return answer;
}

} // namespace growing
