#include "VornDocKit/Primitives/VornDocNavigator.h"

namespace VornDocKit {

VornDocNavigator& VornDocNavigator::shared() {
    static auto* navigator = new VornDocNavigator;  // never destroyed: hosts may still be connected at exit
    return *navigator;
}

}  // namespace VornDocKit
