#!/usr/bin/env python3
"""Writes a font file the build bundles (the document kit's faces, the pedal faces' print faces): a
WOFF read back to plain TrueType/OpenType (Qt's font loader takes no WOFF); for the kit's display
and figures faces, a face renamed so that it registers under the kit's own family and PostScript
name; and, for the figures face, a face whose digits are the source's tabular ones."""
import argparse
import sys

from fontTools.ttLib import TTFont


def rename(font, family, style, postscript):
    names = font["name"]
    full = f"{family} {style}" if style != "Regular" else family
    # Legacy and typographic family/style, full name, PostScript name, unique id: every record a font
    # loader may read the face's name from.
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (2, style), (3, postscript), (4, full), (6, postscript),
                           (16, family), (17, style)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FullName = full
        top.FamilyName = family


DIGITS = [ord(c) for c in "0123456789"]


def tabular_digits(font):
    """Points the cmap's digits at the glyphs the source's 'tnum' feature substitutes for them, all
    with one advance: Qt 6.4 cannot switch a face's features on, so the figures must be the default."""
    cmap = font.getBestCmap()
    proportional = {cmap[code] for code in DIGITS if code in cmap}
    tabular = {}
    gsub = font["GSUB"].table if "GSUB" in font else None
    for record in gsub.FeatureList.FeatureRecord if gsub else []:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for table in lookup.SubTable:
                # An extension lookup (type 7) wraps the single substitution it holds.
                table = getattr(table, "ExtSubTable", table)
                for source, target in getattr(table, "mapping", {}).items():
                    if source in proportional:
                        tabular.setdefault(source, target)
    if len(tabular) != len(DIGITS):
        sys.exit(f"{font.reader.file.name}: its 'tnum' feature gives {len(tabular)} of the ten digits")
    metrics = font["hmtx"].metrics
    # A bold face's tabular figures can differ by a unit or two; the widest advance serves them all.
    advance = max(metrics[glyph][0] for glyph in tabular.values())
    for glyph in tabular.values():
        metrics[glyph] = (advance, metrics[glyph][1])
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for code in DIGITS:
            if code in table.cmap and table.cmap[code] in tabular:
                table.cmap[code] = tabular[table.cmap[code]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--family")
    parser.add_argument("--style", default="Regular")
    parser.add_argument("--postscript")
    parser.add_argument("--tabular-digits", action="store_true")
    args = parser.parse_args()
    # No outline changes here: the bounding boxes stand as the source has them, and recomputing them
    # from every glyph would be most of the time a face takes. The face keeps the source's modification
    # time too, so that two builds write the same bytes.
    font = TTFont(args.source, recalcBBoxes=False, recalcTimestamp=False)
    font.flavor = None
    if args.family:
        if not args.postscript:
            sys.exit("--family needs --postscript")
        rename(font, args.family, args.style, args.postscript)
    if args.tabular_digits:
        tabular_digits(font)
    font.save(args.target)


if __name__ == "__main__":
    main()
