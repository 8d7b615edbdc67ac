/*
 * Supplies the two built-in chrome palettes, each built on first use and shared by reference, and
 * converts stored channels to Qt colours.
 */
#include "VornDocKit/VornChromePalette.h"

namespace VornDocKit {

QColor VornChromePalette::RGBA::color() const
{
    // Alpha is passed on undivided: {46, 138, 216, 0.14} becomes about 0.18, 0.54, 0.85 and 0.14.
    return QColor::fromRgbF(float(red / 255), float(green / 255), float(blue / 255), float(alpha));
}

const VornChromePalette& VornChromePalette::light()
{
    static const VornChromePalette palette{
        {238, 242, 246, 1}, {255, 255, 255, 0.66}, {255, 255, 255, 1}, {255, 255, 255, 0.45}, {22, 35, 46, 1},
        {91, 107, 122, 1},  {143, 160, 175, 1},    {22, 35, 46, 0.1},  {46, 138, 216, 1},     {46, 138, 216, 0.14}};
    return palette;
}

const VornChromePalette& VornChromePalette::dark()
{
    static const VornChromePalette palette{
        {11, 17, 23, 1},    {22, 31, 41, 0.62},  {21, 30, 40, 1},       {255, 255, 255, 0.04}, {232, 238, 244, 1},
        {147, 164, 179, 1}, {95, 113, 128, 1},   {255, 255, 255, 0.09}, {46, 138, 216, 1},     {46, 138, 216, 0.14}};
    return palette;
}

const VornChromePalette& VornChromePalette::resolve(Platform::ViewKit::Scheme scheme)
{
    // Every scheme value other than dark gets the light palette.
    return scheme == Platform::ViewKit::Scheme::dark ? dark() : light();
}

} // namespace VornDocKit
