/*
 * Measures answers in UTF-8 bytes directly from UTF-16 units and stops a turn that passes its
 * limits. `take` charges answer and thinking text to one balance that carries over from stream to
 * stream, while chunked arguments add up per call index until `newStream`. Once it returns `cut`
 * or `none`, `fault` holds the sentence to end the stream with.
 */
#include "OxbaneStudio/Model/Zorlo/VornAnswerLimits.h"

#include "Platform/Settings/SettingsStore.h"

namespace OxbaneStudio {

namespace {

using Frame = VornAgentWireFrame;

// Bytes one UTF-16 unit adds in UTF-8: "a" 1, "é" 2, "€" 3.
qsizetype unitLength(QChar unit)
{
    const char16_t code = unit.unicode();
    if (code < 0x80)
        return 1;
    if (code < 0x800)
        return 2;
    if (QChar::isHighSurrogate(code))
        return 4; // with the low half that follows, which counts nothing
    if (QChar::isLowSurrogate(code))
        return 0;
    return 3;
}

// The longest start of `text` of at most `bytes` UTF-8 bytes that ends between two characters.
qsizetype fittingUnits(QStringView text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype length = unitLength(text[at]);
        // A surrogate pair is stepped over as one, so the cut never splits it. For "aé€" and 5
        // bytes, "a" and "é" use 3, "€" would make 6, and the result is 2 units.
        const qsizetype units = length == 4 && at + 1 < text.size() ? 2 : 1;
        if (used + length > bytes)
            break;
        used += length;
        at += units;
    }
    return at;
}

qsizetype positiveSetting(const Platform::Settings::SettingsStore &settings, const QString &key, qsizetype fallback)
{
    // Missing, non-numeric, zero and negative values all give the fallback.
    bool ok = false;
    const qlonglong value = settings.value(key).toLongLong(&ok);
    return ok && value > 0 ? qsizetype(value) : fallback;
}

} // namespace

qsizetype utf8Length(QStringView text)
{
    qsizetype length = 0;
    for (const QChar unit : text)
        length += unitLength(unit);
    return length;
}

VornAnswerLimits VornAnswerLimits::read(const Platform::Settings::SettingsStore &settings)
{
    return {positiveSetting(settings, textKey, defaultText), positiveSetting(settings, argumentsKey, defaultArguments)};
}

QString VornAnswerLimits::sizeText(qsizetype bytes)
{
    // Only exact multiples use the larger unit, so the limit is never rounded: 1572864 reads "1536
    // KiB" and 1500 stays "1500 bytes".
    if (bytes >= (qsizetype(1) << 20) && bytes % (qsizetype(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

VornAnswerBudget::Take VornAnswerBudget::take(VornAgentStreamEvent &event)
{
    auto *frame = std::get_if<Frame>(&event.value);
    if (!frame)
        return Take::whole;
    QString *text = nullptr;
    if (auto *delta = std::get_if<Frame::Delta>(&frame->value))
        text = &delta->text;
    else if (auto *thought = std::get_if<Frame::Thought>(&frame->value))
        text = &thought->text;
    if (text) {
        const qsizetype length = utf8Length(*text);
        // Text that fits exactly is still whole.
        if (length <= textLeft_) {
            textLeft_ -= length;
            return Take::whole;
        }
        text->truncate(fittingUnits(*text, textLeft_));
        // Bytes too few for the next character are given up as well, so no later, shorter text can
        // slip in after the gap.
        textLeft_ = 0;
        fault_ = QStringLiteral("The answer was cut at %1.").arg(VornAnswerLimits::sizeText(limits_.text));
        return Take::cut;
    }
    qsizetype arguments = 0;
    if (const auto *exec = std::get_if<Frame::ClientExec>(&frame->value))
        arguments = utf8Length(exec->input);
    else if (const auto *chunk = std::get_if<Frame::ToolCallChunk>(&frame->value))
        arguments = chunkedArguments_[chunk->index] += utf8Length(chunk->arguments);
    if (arguments <= limits_.arguments)
        return Take::whole;
    fault_ = QStringLiteral("The answer was cut at a tool call whose arguments passed %1.").arg(VornAnswerLimits::sizeText(limits_.arguments));
    return Take::none;
}

} // namespace OxbaneStudio
