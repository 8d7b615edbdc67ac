#pragma once

#include "VornAPIKit/Models/AppRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace VornAPIKit {

// The block outline of a markup text, read by a line scanner instead of the markup parser: the
// routes of its pages in source order (duplicates kept) and one entry per directive line, with
// the route of the page it sits in and whether it is nested. Docs answer their block reads with
// it, and app sites their outlines.
struct MemoryOutline {
    QStringList routes;
    QList<AppSiteBlock> blocks;

    static MemoryOutline of(const QString &source);
    bool operator==(const MemoryOutline &) const = default;
};

} // namespace VornAPIKit
