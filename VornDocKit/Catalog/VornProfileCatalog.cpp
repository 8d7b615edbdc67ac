/*
 * One static list backs the lookup and the search, which both hand it to the shared catalogue
 * functions.
 */
#include "VornDocKit/Catalog/VornProfileCatalog.h"

#include "VornDocKit/Catalog/VornCatalogLookup.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookCatalog.h"

namespace VornDocKit::VornProfileCatalog {

const QList<VornBlockEntry>& all()
{
    // C++ initialises this once even with concurrent first calls, and pointers from entry() stay
    // valid because the list is never modified.
    static const QList<VornBlockEntry> entries{workbook()};
    return entries;
}

const VornBlockEntry* entry(QStringView name) { return catalogEntry(all(), name); }

QList<VornBlockEntry> filter(QStringView query) { return catalogMatches(all(), query); }

QString groupTitle() { return QStringLiteral("Profiles"); }

QString groupID() { return QStringLiteral("profiles"); }

} // namespace VornDocKit::VornProfileCatalog
