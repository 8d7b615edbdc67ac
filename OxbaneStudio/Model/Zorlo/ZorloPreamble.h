#pragma once

#include <QString>

namespace OxbaneStudio::ZorloPreamble {

// The studio's standing instruction to the agent: the turn engine puts it, and a blank line, in
// front of the newest ask of every run that carries the studio's tools.
const QString &text();

// The ask as the person wrote it: `content` without the instruction and the blank line in front.
// Content without them is returned as it is.
QString stripped(const QString &content);

} // namespace OxbaneStudio::ZorloPreamble
