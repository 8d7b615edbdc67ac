#!/usr/bin/env python3
"""Writes a font file the build bundles (the document kit's faces, the pedal faces' print faces): a
WOFF read back to plain TrueType/OpenType (Qt's font loader takes no WOFF), and, for the kit's
display face, a face renamed so that it registers under the kit's own family and PostScript name."""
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--family")
    parser.add_argument("--style", default="Regular")
    parser.add_argument("--postscript")
    args = parser.parse_args()
    font = TTFont(args.source)
    font.flavor = None
    if args.family:
        if not args.postscript:
            sys.exit("--family needs --postscript")
        rename(font, args.family, args.style, args.postscript)
    font.save(args.target)


if __name__ == "__main__":
    main()
