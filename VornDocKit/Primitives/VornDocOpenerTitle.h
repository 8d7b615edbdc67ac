#pragma once
// The title of an opener (a callout's, a disclosure's): a word-wrapped plain label, or, when the title
// has more characters than one text layout holds, prose in pieces standing in the label's place. A
// label measures and paints its whole text at every ask, which for a title of megabytes is seconds.
class QBoxLayout;
class QFont;
class QLabel;
class QString;

namespace VornDocKit {

class VornDocProseText;

namespace VornDocOpenerTitle {

// Shows `text` in `font` in `label`, or (a long title) in prose made in the label's place in `row`,
// which is returned; `longTitle`, the one shown before, is deleted. With `shown` false neither shows.
VornDocProseText* show(QLabel& label, QBoxLayout& row, VornDocProseText* longTitle, const QString& text, const QFont& font,
                       bool shown = true);

} // namespace VornDocOpenerTitle

} // namespace VornDocKit
