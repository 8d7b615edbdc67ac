/*
 * Settles which of the footer's groups show and which symbol a platform word gets, from the
 * arguments alone, so the widget and its gallery page reach the same answer for the same input.
 */
#include "VornDocKit/Blocks/Footer/VornFooterStyle.h"

#include "VornDocKit/Words.h"

#include <QHash>

#include <algorithm>

namespace VornDocKit {

VornFooterStyle VornFooterStyle::resolve(int sectionCount, int socialCount, const std::optional<QString>& copyright)
{
    const int sections = std::max(sectionCount, 0);
    const int social = std::max(socialCount, 0);
    // Only spaces and tabs make a copyright blank; a line break is something to draw.
    const bool copyrightShows = copyright && !trimSpacesAndTabs(*copyright).isEmpty();
    return {sections > 0, sections, social > 0, social, copyrightShows};
}

QString VornFooterStyle::socialSymbol(const QString& platform)
{
    static const QHash<QString, QString> marks{
        {QStringLiteral("instagram"), QStringLiteral("camera.fill")},
        {QStringLiteral("facebook"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("twitter"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("x"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("youtube"), QStringLiteral("play.rectangle.fill")},
        {QStringLiteral("linkedin"), QStringLiteral("briefcase.fill")},
        {QStringLiteral("tiktok"), QStringLiteral("music.note")},
        {QStringLiteral("github"), QStringLiteral("chevron.left.forwardslash.chevron.right")},
    };
    // Keys must be lower case to be found, since the word is lowered first: " GitHub " finds
    // github.
    return marks.value(trimSpacesAndTabs(platform).toString().toLower(), QStringLiteral("link"));
}

} // namespace VornDocKit
