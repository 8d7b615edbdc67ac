#pragma once
// The kit's resource bundle: its font files (Fonts/) and icon pictures, compiled into the kit's library.
// Everything of the kit that loads a resource asks for this root.
#include <QString>

namespace VornDocKit::VornDocResources {

inline constexpr const char* bundleName = "VornDocKit_VornDocKit.bundle";

// The bundle's root folder (a Qt resource path), looked up once per process; a program built without the
// bundle stops here with "unable to find bundle named VornDocKit_VornDocKit".
const QString& bundleRoot();

}  // namespace VornDocKit::VornDocResources
