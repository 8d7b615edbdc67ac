/*
 * Settles the error's text once, at construction: a message from the thrower wins, and an empty
 * one falls back to a fixed sentence for the case. The same text is also kept as UTF-8, so that
 * what() can return a pointer that stays valid as long as the error does.
 */
#include "VorndocRender/Runtime/BindingInternalError.h"

namespace VorndocRender {

namespace {

QString describe(BindingInternalError::Case c)
{
    using C = BindingInternalError::Case;
    switch (c) {
    case C::bufferOverflow: return QStringLiteral("Reading the requested value would read past the end of the buffer");
    case C::incompleteData: return QStringLiteral("The buffer still has data after lifting its containing value");
    case C::unexpectedOptionalTag: return QStringLiteral("Unexpected optional tag; should be 0 or 1");
    case C::unexpectedEnumCase: return QStringLiteral("Raw enum value doesn't match any cases");
    case C::unexpectedNullPointer: return QStringLiteral("Raw pointer value was null");
    case C::unexpectedForeignCallStatusCode: return QStringLiteral("The call status code was not one the binding expects");
    case C::unexpectedForeignCallError: return QStringLiteral("CALL_ERROR but no errorClass specified");
    case C::unexpectedStaleHandle: return QStringLiteral("The object in the handle map has been dropped already");
    case C::foreignPanic: return QStringLiteral("The library panicked without a message");
    case C::negativeCount: return QStringLiteral("A length or count in the buffer is negative");
    case C::invalidUtf8: return QStringLiteral("A text in the buffer is not valid UTF-8");
    case C::nestingTooDeep: return QStringLiteral("Blocks in the buffer are nested deeper than any document can be");
    }
    // Every listed case returns above, so only a value outside the enumeration gets here, and its
    // description is empty.
    return {};
}

} // namespace

// utf8_ is built from description_, so it must stay declared after it in the class. For example,
// foreignPanic with an empty message reads "The library panicked without a message", while a
// message of "bad index" is kept as given.
BindingInternalError::BindingInternalError(Case c, QString message)
    : case_(c), description_(message.isEmpty() ? describe(c) : std::move(message)),
      utf8_(description_.toStdString())
{
}

} // namespace VorndocRender
