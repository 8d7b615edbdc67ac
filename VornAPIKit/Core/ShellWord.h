#pragma once

#include <QString>

namespace VornAPIKit {

// Texts that go into a command line a person or a POSIX shell runs.
namespace ShellWord {

// True when the text is one plain word no shell reads specially and no program takes for an
// option: not empty, not starting with "-", and only ASCII letters, digits and "-._~:/@%+=,".
bool isPlain(const QString &text);

// The text as one single-quoted shell word, each single quote written as '\''.
QString quoted(const QString &text);

} // namespace ShellWord

} // namespace VornAPIKit
