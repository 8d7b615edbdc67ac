#pragma once
// The pieces of a bound block's preview (a list, a board): the head with the kind's symbol and label and
// the bound source at the trailing end, and the footnotes under it (a symbol and one line of text in the
// meta font and the tertiary colour). What a document shows of data only a host holds.
#include <QWidget>

class QLabel;

namespace VornDocKit {

class VornDocLineLimitedText;
class VornDocSymbolMark;

class VornDocBindingHead final : public QWidget {
public:
    explicit VornDocBindingHead(QWidget* parent = nullptr);

    void setLabel(const QString& symbol, const QString& label);
    // The source in the monospaced meta font, cut in the middle; hidden when empty.
    void setSource(const QString& source);
    QLabel* label() const { return label_; }
    VornDocLineLimitedText* source() const { return source_; }
    VornDocSymbolMark* mark() const { return mark_; }

private:
    VornDocSymbolMark* mark_;
    QLabel* label_;
    VornDocLineLimitedText* source_;
};

class VornDocFootnote final : public QWidget {
public:
    // `monospaced` sets the text in the monospaced meta font (a template, a path).
    VornDocFootnote(QString symbol, bool monospaced, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setText(const QString& text);
    QString text() const;
    VornDocSymbolMark* mark() const { return mark_; }

private:
    VornDocSymbolMark* mark_;
    VornDocLineLimitedText* text_;
};

} // namespace VornDocKit
