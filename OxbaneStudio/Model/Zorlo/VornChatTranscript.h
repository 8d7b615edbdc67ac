#pragma once

#include "OxbaneStudio/Model/Zorlo/VornAgentRequest.h"
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace OxbaneStudio {

class VornChat;

// What a transcript sends and how a turn writes into it.
namespace VornChatTranscript {

// The conversation a turn starts from. Only the newest ask carries `latestImages`. Platform turns
// send asks and non-blank answers; device turns (`keepsTools`) also send each run of device steps
// as the assistant's tool calls followed by one tool message per call.
std::vector<VornAgentChatMessage> wireMessages(const std::vector<VornChatEntry> &entries,
                                               const std::optional<QStringList> &latestImages, bool keepsTools);
// Puts `line` and a blank line in front of the newest user message.
std::vector<VornAgentChatMessage> withLine(std::vector<VornAgentChatMessage> messages, const QString &line);
// Whether the composer holds anything to send: non-blank text or a staged file.
bool hasAsk(const VornChat &chat);
// The text after its first `utf8Offset` bytes; a character cut by the offset reads as U+FFFD.
QString segment(const QString &text, qsizetype utf8Offset);
// The final text of the answer row at `row`; an answer with versions gains it as its newest.
void close(qsizetype row, const QString &text, VornChat &chat);
// Shows the app: refreshes the row of the same app, or adds an app row at the end.
void land(const VornChatAppRef &app, VornChat &chat);

} // namespace VornChatTranscript

} // namespace OxbaneStudio
