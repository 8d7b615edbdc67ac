#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"

#include <QString>

#include <map>

namespace Platform::Settings {
class SettingsStore;
}

namespace OxbaneStudio {

// How much of an answer the studio reads. A model or a server may stream without end; everything
// taken is drawn, kept in the chat, archived and sent again with every later ask, so a turn takes
// at most `text` bytes (UTF-8) of answer and thinking text, and a tool call at most `arguments`
// bytes of arguments. Both are settings; a missing or unusable value reads as the default.
struct VornAnswerLimits {
    static inline const QString textKey = QStringLiteral("zorlo.answerLimitBytes");
    static inline const QString argumentsKey = QStringLiteral("zorlo.toolArgumentsLimitBytes");
    static constexpr qsizetype defaultText = qsizetype(1) << 20;
    static constexpr qsizetype defaultArguments = qsizetype(64) << 10;

    qsizetype text = defaultText;
    qsizetype arguments = defaultArguments;

    static VornAnswerLimits read(const Platform::Settings::SettingsStore &settings);
    // "1 MiB", "64 KiB", "1500 bytes".
    static QString sizeText(qsizetype bytes);
    bool operator==(const VornAnswerLimits &) const = default;
};

// What is left of one turn's limits while its streams are read, stream after stream.
class VornAnswerBudget {
public:
    explicit VornAnswerBudget(VornAnswerLimits limits) : limits_(limits), textLeft_(limits.text) {}

    enum class Take {
        whole, // fold the event as it is
        cut,   // its text was cut to what fits: fold it, then end the stream with `fault`
        none,  // fold nothing of it: end the stream with `fault`
    };
    // Counts `event` against the limits.
    Take take(VornAgentStreamEvent &event);
    // A chunked tool call's arguments are counted per stream, by the call's index.
    void newStream() { chunkedArguments_.clear(); }
    // The sentence that ends a stream past a limit.
    const QString &fault() const { return fault_; }

private:
    VornAnswerLimits limits_;
    qsizetype textLeft_;
    QString fault_;
    std::map<int64_t, qsizetype> chunkedArguments_;
};

// The length of `text` in UTF-8 bytes, without encoding it.
qsizetype utf8Length(QStringView text);

} // namespace OxbaneStudio
