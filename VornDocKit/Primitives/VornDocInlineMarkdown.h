#pragma once
// One authored string of inline Markdown as runs: emphasis, strong, strikethrough, code and links are
// read the way md4c reads them, while block syntax is not (a line that starts with "#", "-" or "1." is
// text), and line breaks and runs of spaces stay exactly as written. Every block that draws short authored
// text with marks draws these runs.
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace VornDocKit {

struct VornDocInlineRun {
    QString text;
    bool emphasis = false;
    bool strong = false;
    bool strikethrough = false;
    bool code = false;
    QString link;  // the authored destination, empty outside a link

    bool sameMarks(const VornDocInlineRun& other) const {
        return emphasis == other.emphasis && strong == other.strong && strikethrough == other.strikethrough &&
               code == other.code && link == other.link;
    }
    friend bool operator==(const VornDocInlineRun&, const VornDocInlineRun&) = default;
};

namespace VornDocInlineMarkdown {

// The runs of `text`, adjacent runs with equal marks merged. Text the reader cannot take comes back as
// one unmarked run of the same characters.
QList<VornDocInlineRun> runs(const QString& text);
// The plain text of `runs`, and the formats a QTextLayout draws them with over any base font: code runs in
// the kit's code face, the rest only italic, bold, struck out or anchored on top of the base.
QString plainText(const QList<VornDocInlineRun>& runs);
QList<QTextLayout::FormatRange> formats(const QList<VornDocInlineRun>& runs, const QFont& codeFont);

}  // namespace VornDocInlineMarkdown

}  // namespace VornDocKit
