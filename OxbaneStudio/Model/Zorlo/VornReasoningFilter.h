#pragma once

#include <QString>

#include <utility>

namespace OxbaneStudio {

// Separates a model's reasoning, written between "<think>" and "</think>", from its visible answer
// as the text streams in, however the pieces cut the markers. Only text that could still become a
// marker (at most seven characters) is held back. After a marker, the answer starts at its first
// character that is not white space.
class VornReasoningFilter {
public:
    explicit VornReasoningFilter(bool headIsThought = false) : inThought_(headIsThought) {}

    // The visible part and the reasoning part of the next piece (either may be empty).
    std::pair<QString, QString> consumeSplit(const QString &piece);
    // At the end of the text: what was held back, as answer (first) or reasoning (second).
    std::pair<QString, QString> flush();

private:
    QString release(QString visible);

    QString pending_;
    bool inThought_;
    bool sawMarker_ = false;
    bool releasedVisible_ = false;
};

} // namespace OxbaneStudio
