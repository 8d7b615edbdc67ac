/*
 * Stacks the two brand marks, the product line and the version line in one centred column and
 * fixes the window's size around it. All of it happens once, in the constructor, so the
 * application's version has to be set before the view is made.
 */
#include "OxbaneStudio/Views/Shell/AboutView.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/ViewKit/Layout.h"

#include <QCoreApplication>

namespace OxbaneStudio {

using namespace Platform::ViewKit;

AboutView::AboutView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AboutView"));
    auto* emblem = new BrandMark(Brand::Mark::emblem, false);
    emblem->setObjectName(QStringLiteral("AboutEmblem"));
    emblem->setHeight(84);
    auto* wordmark = new BrandMark(Brand::Mark::wordmark, false);
    wordmark->setObjectName(QStringLiteral("AboutWordmark"));
    wordmark->setHeight(30);
    auto* product = new StudioText(QStringLiteral("Studio"), Fonts::system(15, QFont::DemiBold));
    auto* version = new StudioText(versionText(), Fonts::system(10), &StudioPalette::muted);
    version->setObjectName(QStringLiteral("AboutVersion"));

    auto* stack = vstack(14, {emblem, wordmark, product, version}, this);
    stack->setContentsMargins(34, 34, 34, 34);
    for (QWidget* item : {static_cast<QWidget*>(emblem), static_cast<QWidget*>(wordmark),
                          static_cast<QWidget*>(product), static_cast<QWidget*>(version)})
        stack->setAlignment(item, Qt::AlignHCenter);
    setFixedWidth(windowWidth);
    // The height comes from the column's size hint, so it is taken last, once both marks have
    // their heights, the margins are set and the texts are in place.
    setFixedHeight(stack->sizeHint().height());
}

QString AboutView::versionText() {
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Version ") + (version.isEmpty() ? QStringLiteral("\u2013") : version);
}

}  // namespace OxbaneStudio
