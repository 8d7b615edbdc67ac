#pragma once
// The gallery's index of document profiles: whole-document presentations a document chooses with the
// type line of its front matter (a "type: spreadsheet" document opens as the workbook). Its entries are
// the same records as the block kinds', marked as profiles, found and searched by the same rule.
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornProfileCatalog {

// The profile entries, built on the first read and never changed: the workbook alone.
const QList<VornBlockEntry>& all();
// The entry whose type word is exactly `name` ("spreadsheet"; not "Spreadsheet" nor "workbook"), or none.
const VornBlockEntry* entry(QStringView name);
// The entries the gallery search finds for `query`, in the order of `all`.
QList<VornBlockEntry> filter(QStringView query);
// The title and identifier of the group the profile entries form.
QString groupTitle();
QString groupID();

} // namespace VornDocKit::VornProfileCatalog
