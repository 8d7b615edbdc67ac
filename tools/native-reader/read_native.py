#!/usr/bin/env python3
"""A second, independent reader of the parser's native document encoding.

    read_native.py DOC.bin                 print the NativeDoc in DOC.bin as JSON
    read_native.py --blocks BLOCKS.bin     the same for a bare list of blocks (parse_vorndoc's result)
    read_native.py --compare DIR           decode every DIR/*.bin and compare with DIR/*.json beside it
    read_native.py --sample OUT.bin        write a document holding every block and shape case, each
                                           field filled, for the other reader to decode

The .bin files hold the exact bytes that vorn_parse_fn_parse_to_native returned; the .json files
are what the renderer's bindings decoded from those bytes (tools `vorndoc_native_dump` writes
both). The record and case tables below are transcribed from the format's field tables, in the
tables' own notation, and share no code with the C++ readers. Only the standard library is used.

JSON shape: a record is an object keyed by field name; an enumeration case with a payload is its
payload object plus "case" (the case name); a case without payload is its name; an absent optional
is null; a double that is NaN or infinite is the text "NaN", "inf" or "-inf".
"""
import json
import math
import os
import struct
import sys

# Record name: field Type; ...   Types: String, Bool, UInt8, UInt16, UInt32, Int32, Double, a record
# or enumeration name, T? (optional) and [T] (sequence). Fields in wire order.
RECORDS = """
NativeBlockMeta: startLine UInt32; endLine UInt32; startOffset UInt32; endOffset UInt32; blockId String?; label String?
NativeTheme: packId String; accent String; onAccent String; accentInkLight String; accentInkDark String; fontDisplay String?; fontBody String?; radiusCard Double; radiusBtn Double; radiusChip Double; radiusImg Double; borderW Double; borderStyle String; shadow String; shadowHover String; bgTexture String; heroBg String; heroBtnRadius Double; bannerBtnRadius Double; ctaRadius Double; formSubmitRadius Double; controlRadius Double; featureCardRadius Double; featureCardPad Double; featureCardHoverTransform String; featureCardBg String; tileSurfaceBg String; postCardBg String; postCardRadius Double; pgCardBg String; pgCardRadius Double; pgTileRadius Double; detailsBg String; detailsRadius Double; formInputBg String; docPageBg String; docPageRadius Double; drawerLinkSize String; drawerLinkWeight String
NativeClassGate: classes [String]; minClass String?
NativeAdaptiveLayout: mobile String; tablet String; desktop String
NativePerClassU32: mobile UInt32; tablet UInt32; desktop UInt32
NativePresetSpan: col UInt32; row UInt32; colSpan UInt32; rowSpan UInt32
NativeColumnContent: content String
NativeTabPanel: label String; content String
NativeStyleProperty: key String; value String
NativeDiagramScene: width Double; height Double; shapes [NativeShape]
NativePoint: x Double; y Double
NativeAction: verb String; target String; payload String?; raw String
NativeCommandItem: label String; description String?; action NativeAction?; icon String?; group String?
NativeDropdownOption: label String; description String?; icon String?; action NativeAction?
NativeToolbarItem: kind String; label String?; action NativeAction?; icon String?; style String?; disabled Bool; value String?; color String?; options String?
NativeRowAction: label String; action NativeAction
NativeNavItem: label String; href String; icon String?
NativeTabBarItem: id String; label String; icon String?; unread Bool; role String?
NativeSegmentItem: id String; label String; icon String?; tint String?
NativeFilterField: label String; name String; options [String]
NativeTocEntry: text String; id String; level UInt32
NativeBindingEvent: event String; action String
NativePickerRow: core String; choices [String]; info String?
NativeChatMessage: side String; sender String?; timestamp String?; text String; reactions [NativeChatReaction]
NativeChatReaction: label String; count UInt32?; mine Bool
NativeTaskItem: done Bool; text String; assignee String?
NativeRelatedItem: title String?; href String; relation String?
NativeTimelineEntry: when String?; label String; group String?
NativeStepItem: title String; time String?; body String
NativeStatItem: value String; label String; color String?
NativeProgressStep: label String; status String
NativeInfoFact: label String; value String
NativeAlternativeRow: cells [String]
NativeReferenceEntry: key String; formatted String
NativeHeroButton: label String; href String; primary Bool
NativeFeatureCard: title String; icon String?; body String
NativeFaqItem: question String; answer String
NativeFooterSection: heading String; links [NativeNavItem]
NativeSocialLink: platform String; href String
NativeLogoItem: src String; name String?
NativeCarouselSlide: title String?; body String; image String?; alt String?
NativeBeforeAfterItem: label String; detail String
NativeGalleryItem: src String; caption String?; alt String?; category String?
NativePostItem: title String; href String; meta String?; excerpt String?; image String?; external Bool
NativeProductGroup: label String?; cols UInt32?; items [NativeProductItem]
NativeProductItem: name String; href String; emblem String?; tagline String?; cta1Label String?; cta1Href String?; cta2Label String?; cta2Href String?; bg String?
NativeStoreItem: name String; price String; blurb String?; badge String?; category String?
NativeBookingService: name String; duration String?; price String?
NativeBookingDay: date String; slots [String]
NativeHoursRow: day UInt8; label String; opens UInt16?; closes UInt16?; text String
NativeFormField: label String; name String; fieldType String; required Bool; placeholder String?; options [String]; group String?; constraints [String]
NativeModelField: name String; fieldType String; constraints [String]; computed String?
NativePipelineStep: label String; description String?
NativeCrateDep: name String; version String?; features [String]
NativeCrateEntry: name String; source String?; features String?
NativeDomainEntry: domain String; description String?
NativeEnvEntry: name String; defaultValue String?
NativeEnvVar: name String; description String?; required Bool
NativeSmokeCheck: method String; path String; expected UInt16
NativeVolumeEntry: name String; mount String
NativeFlowStep: title String?; repeat Bool; children [NativeBlock]; fields [NativeFormField]
NativeDoc: schemaVersion UInt32; theme NativeTheme; blocks [NativeBlock]; blockMeta [NativeBlockMeta]
"""

# Tag case: payload fields, in order.
SHAPES = """
1 rect: x Double; y Double; w Double; h Double; corner Double; fill NativeRole; stroke NativeRole; strokeWidth Double
2 line: points [NativePoint]; stroke NativeRole; strokeWidth Double; dashed Bool; markerStart NativeMarker; markerEnd NativeMarker
3 polygon: points [NativePoint]; fill NativeRole; stroke NativeRole
4 ellipse: cx Double; cy Double; rx Double; ry Double; fill NativeRole?; stroke NativeRole?
5 label: x Double; y Double; text String; role NativeRole; size Double; bold Bool; mono Bool; anchor NativeAnchor
"""

BLOCKS = """
1 markdown: content String
2 callout: calloutType String; title String?; content String
3 code: language String?; filePath String?; content String
4 dataTable: headers [String]; rows [[String]]; sortable Bool; caption String?; total [String]
5 tasks: items [NativeTaskItem]
6 decision: status String; date String?; deciders [String]; content String
7 metric: label String; value String; trend String?; unit String?; min String?; max String?
8 summary: content String
9 figure: src String; caption String?; alt String?
10 video: src String; poster String?; autoplay Bool; loops Bool; muted Bool; controls Bool; playsinline Bool; caption String?; alt String?; aspect String?
11 tabs: tabs [NativeTabPanel]
12 columns: columns [NativeColumnContent]
13 quote: content String; attribution String?
14 cta: label String; href String; primary Bool
15 testimonial: content String; author String?; role String?; company String?
16 faq: items [NativeFaqItem]
17 details: title String?; open Bool; content String
18 divider: label String?
19 hero: headline String?; anchor String?; subtitle String?; badge String?; align String; image String?; video String?; poster String?; buttons [NativeHeroButton]; content String
20 features: cards [NativeFeatureCard]; cols NativePerClassU32?
21 steps: steps [NativeStepItem]
22 stats: items [NativeStatItem]
23 comparison: headers [String]; rows [[String]]; highlight String?
24 toc: depth UInt32; entries [NativeTocEntry]
25 beforeAfter: beforeItems [NativeBeforeAfterItem]; afterItems [NativeBeforeAfterItem]; transition String?
26 pipeline: steps [NativePipelineStep]
27 form: fields [NativeFormField]; submitLabel String; steps Bool; model String?
28 gallery: items [NativeGalleryItem]; columns NativePerClassU32
29 sectionContainer: bg String?; headline String?; anchor String?; subtitle String?; children [NativeBlock]
30 appShell: layout String; adaptive NativeAdaptiveLayout?; children [NativeBlock]
31 panelSlot: role String; kind String; pinned Bool; parks Bool; gate NativeClassGate; children [NativeBlock]
32 preset: name String; title String?; icon String?; columns [Double]; rows [Double]; spans [NativePresetSpan]; slots [String]; isDefault Bool
33 sidebar: position String; collapsible Bool; width NativePerClassU32?; gate NativeClassGate; children [NativeBlock]
34 panel: position String; resizable Bool; height UInt32?; desktopOnly Bool; gate NativeClassGate; children [NativeBlock]
35 tabBar: active String?; items [NativeTabBarItem]
36 tabContent: tab String; width NativePerClassU32?; align String?; gate NativeClassGate; children [NativeBlock]
37 toolbar: title String?; titleSource String?; items [NativeToolbarItem]
38 drawer: name String; position String; width NativePerClassU32?; trigger String?; gate NativeClassGate; children [NativeBlock]
39 modal: name String; title String?; children [NativeBlock]
40 commandPalette: trigger String?; items [NativeCommandItem]
41 codeEditor: lang String?; source String?; lineNumbers Bool; content String
42 blockEditor: source String?
43 terminal: shell String?; cwd String?
44 navTree: source String?; onSelect NativeAction?; onRename NativeAction?; onDelete NativeAction?
45 badge: value String; color String?
46 suggestionChips: source String?; max UInt32?; dismissible Bool
47 chatThread: source String?; onAction NativeAction?; onReact NativeAction?; onDocOpen NativeAction?; messages [NativeChatMessage]
48 chatInputSimple: placeholder String?; action NativeAction?
49 chipInput: label String?; placeholder String?; source String?; onChange NativeAction?; chips [String]
50 progress: source String?; steps [NativeProgressStep]; value String?; max String?
51 logStream: source String?; tail UInt32?
52 problemList: source String?
53 list: source String; display String; itemTemplate String; filters [String]; sortField String?; sortDescending Bool; preload Bool; stream String?; onSelect NativeAction?
54 board: source String; columns [String]; cardTemplate String?; preload Bool
55 filterBar: targetSelector String; fields [NativeFilterField]
56 search: source String; placeholder String?
57 recipientPicker: source String; mode String; onSubmit NativeAction?
58 qr: mode String; onResolve NativeAction?
59 site: name String?; description String?; accent String?; font String?; domain String?; extras [String]
60 page: route String; title String?; layout String?; children [NativeBlock]
61 nav: logo String?; items [NativeNavItem]
62 heroImage: src String; alt String?
63 footer: copyright String?; sections [NativeFooterSection]; social [NativeSocialLink]
64 embed: src String; title String?; embedType String
65 pricingTable: headers [String]; rows [[String]]; highlight String?; current String?
66 productCard: title String; subtitle String?; badge String?; badgeColor String?; body String; features [String]; ctaLabel String?; ctaHref String?; price String?; currency String?
67 chart: chartType String; source String; period String?; scene NativeDiagramScene?
68 row: icon String; title String; description String; href String?; state String; avatar String?; rtime String?; unreadCount UInt32?; actions [NativeRowAction]
69 infoCard: intent String; title String; subtitle String; summary String; image String?; facts [NativeInfoFact]; steps [String]; state String
70 diagram: diagramType String; title String?; content String; scene NativeDiagramScene?
71 banner: headline String?; subtitle String?; anchorId String?; buttons [NativeHeroButton]; content String
72 cite: key String; formatted String
73 bibliography: heading String; entries [NativeReferenceEntry]
74 gate: title String?; subtitle String?; action String; fieldLabel String?; submitLabel String?; error String?
75 productGrid: tiles Bool; cols NativePerClassU32?; groups [NativeProductGroup]
76 postGrid: title String?; subtitle String?; items [NativePostItem]
77 slide: layout String; kicker String?; notes String?; children [NativeBlock]
78 splitPane: ratio String; backLabel String?; backAction String?; left [NativeBlock]; right [NativeBlock]
79 style: properties [NativeStyleProperty]
80 dropdownSelect: label String?; icon String?; selected String?; align String; options [NativeDropdownOption]
81 segmentedControl: active String?; size String; action NativeAction?; segments [NativeSegmentItem]
82 route: method String; path String; auth String?; returns String?; body String?; handler String?; content String; filter String?; sort String?
83 action: method String; target String; label String; fields [NativeFormField]; confirm String?
84 model: name String; owner String; fields [NativeModelField]
85 app: name String; binary String?; region String?; port UInt32?; platform String?; auth String?; content String; children [NativeBlock]
86 logo: src String; alt String?; size UInt32?
87 auth: provider String; session String?; roles [String]; defaultRole String?
88 appDeploy: region String?; scale UInt32?; domain String?; memory String?; properties [NativeStyleProperty]
89 booking: title String?; serviceLabel String?; services [NativeBookingService]; days [NativeBookingDay]
90 schema: name String; fields [NativeModelField]
91 chatInput: action String; placeholder String?; modes [String]
92 store: title String?; currency String?; items [NativeStoreItem]
93 appEnv: vars [NativeEnvVar]
94 binding: source String; target String; events [NativeBindingEvent]
95 picker: bind String; tiers UInt32; layout String; emoji Bool; rows [NativePickerRow]
96 when: bind String?; op String?; value String?; expr String?; children [NativeBlock]
97 compute: name String; expr String; source String?
98 flow: model String?; submitLabel String; steps [NativeFlowStep]
99 schedule: bind String; tz String; title String?; body String?; link String?
100 build: base String?; runtime String?; edition String?; properties [NativeStyleProperty]
101 cicd: provider String?; properties [NativeStyleProperty]
102 concurrency: concurrencyType String?; hardLimit UInt32?; softLimit UInt32?; forceHttps Bool
103 crates: entries [NativeCrateEntry]
104 dashboard: source String; refresh UInt32?
105 infraDatabase: name String?; sharedAuth Bool; volumeGb UInt32?; properties [NativeStyleProperty]
106 deploy: env String?; app String?; machines UInt32?; memory UInt32?; autoStop String?; minMachines UInt32?; strategy String?; properties [NativeStyleProperty]
107 deployUrls: entries [NativeStyleProperty]
108 domains: entries [NativeDomainEntry]
109 editor: source String?; lang String?; preview Bool
110 infraEnv: tier String?; entries [NativeEnvEntry]
111 feed: source String; stream Bool
112 health: path String?; method String?; grace String?; interval String?; timeout String?
113 hours: title String?; timezone String?; rows [NativeHoursRow]
114 marquee: items [String]
115 carousel: slides [NativeCarouselSlide]
116 smoke: script String?; checks [NativeSmokeCheck]
117 use: crates [NativeCrateDep]
118 volumes: entries [NativeVolumeEntry]
119 related: items [NativeRelatedItem]
120 turn: participant String; time String?; role String; model String?; content String
121 timeline: title String?; entries [NativeTimelineEntry]
122 output: forId String?; timestamp String?; exit Int32?; format String?; content String
123 aiGenerated: model String?; date String?; reviewed Bool; content String
124 alternatives: headers [String]; rows [NativeAlternativeRow]
125 aiContext: model String?; tokens UInt32?; loaded Bool; content String
126 countdown: date String?; label String?
127 css: content String
128 footnote: id String?; content String
129 kernel: lang String?; env String?; runtime String?; packages [String]; sandbox String?; properties [NativeStyleProperty]
130 logoCloud: title String?; items [NativeLogoItem]
131 subscribe: action String?; placeholder String?; content String
132 notes: content String
"""

# Enumeration: cases in order, tags counted from 1.
ENUMS = """
NativeRole: surface surfaceAlt accent accentSoft stroke muted textPrimary textSecondary onAccent
NativeMarker: none arrow diamond diamondOpen triangleOpen
NativeAnchor: start middle end
"""

ERROR_CASES = ["Parse", "FrontmatterInvalid", "Internal"]

# Deeper nesting than the parser can produce is a broken buffer, not a document.
MAX_NESTING = 256
sys.setrecursionlimit(max(sys.getrecursionlimit(), 20 * MAX_NESTING))


class DecodeError(Exception):
    pass


def parse_type(text):
    text = text.strip()
    if text.endswith("?"):
        return ("opt", parse_type(text[:-1]))
    if text.startswith("[") and text.endswith("]"):
        return ("seq", parse_type(text[1:-1]))
    return text


def parse_fields(body):
    fields = []
    for part in body.split(";"):
        part = part.strip()
        if part:
            name, _, ty = part.partition(" ")
            fields.append((name, parse_type(ty)))
    return fields


def parse_records(text):
    out = {}
    for line in text.strip().splitlines():
        name, _, body = line.partition(":")
        out[name.strip()] = parse_fields(body)
    return out


def parse_cases(text):
    out = []
    for number, line in enumerate(text.strip().splitlines(), 1):
        head, _, body = line.partition(":")
        tag, name = head.split()
        if int(tag) != number:
            raise SystemExit("case table out of order at %s" % name)
        out.append((name, parse_fields(body)))
    return out


TABLES_RECORDS = parse_records(RECORDS)
TABLES_SHAPES = parse_cases(SHAPES)
TABLES_BLOCKS = parse_cases(BLOCKS)
TABLES_ENUMS = {name.strip(): body.split() for name, _, body in
                (line.partition(":") for line in ENUMS.strip().splitlines())}


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.depth = 0

    def take(self, n):
        if n > len(self.data) - self.pos:
            raise DecodeError("buffer ends at byte %d, %d more wanted" % (len(self.data), n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def unpack(self, fmt, n):
        return struct.unpack(">" + fmt, self.take(n))[0]

    def count(self):
        n = self.unpack("i", 4)
        if n < 0:
            raise DecodeError("negative count %d at byte %d" % (n, self.pos - 4))
        return n

    def case(self, cases, what):
        tag = self.unpack("i", 4)
        if not 1 <= tag <= len(cases):
            raise DecodeError("%s tag %d at byte %d" % (what, tag, self.pos - 4))
        return tag


def double_json(v):
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "inf" if v > 0 else "-inf"
    return v


def read_value(r, ty):
    if isinstance(ty, tuple):
        kind, inner = ty
        if kind == "opt":
            tag = r.unpack("B", 1)
            if tag == 0:
                return None
            if tag != 1:
                raise DecodeError("optional tag %d at byte %d" % (tag, r.pos - 1))
            return read_value(r, inner)
        # Each element takes at least one byte: read one by one, never trusting the count.
        return [read_value(r, inner) for _ in range(r.count())]
    if ty == "String":
        raw = r.take(r.count())
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError as e:
            raise DecodeError("text is not UTF-8: %s" % e)
    if ty == "Bool":
        return r.unpack("B", 1) != 0
    if ty == "UInt8":
        return r.unpack("B", 1)
    if ty == "UInt16":
        return r.unpack("H", 2)
    if ty == "UInt32":
        return r.unpack("I", 4)
    if ty == "Int32":
        return r.unpack("i", 4)
    if ty == "Double":
        return double_json(r.unpack("d", 8))
    if ty in TABLES_ENUMS:
        cases = TABLES_ENUMS[ty]
        return cases[r.case(cases, ty) - 1]
    if ty == "NativeShape":
        return read_case(r, TABLES_SHAPES, ty)
    if ty == "NativeBlock":
        r.depth += 1
        if r.depth > MAX_NESTING:
            raise DecodeError("blocks nested deeper than %d" % MAX_NESTING)
        value = read_case(r, TABLES_BLOCKS, ty)
        r.depth -= 1
        return value
    if ty in TABLES_RECORDS:
        return {name: read_value(r, fty) for name, fty in TABLES_RECORDS[ty]}
    raise SystemExit("no table for type %s" % ty)


def read_case(r, cases, what):
    name, fields = cases[r.case(cases, what) - 1]
    out = {name_: read_value(r, fty) for name_, fty in fields}
    out["case"] = name
    return out


def decode(data, ty):
    r = Reader(data)
    value = read_value(r, ty)
    if r.pos != len(data):
        raise DecodeError("%d bytes left after the value" % (len(data) - r.pos))
    return value


def decode_error(data):
    """The error value of a failed call (status 1): case name and message."""
    r = Reader(data)
    case = ERROR_CASES[r.case(ERROR_CASES, "VornDocError") - 1]
    msg = read_value(r, "String")
    if r.pos != len(data):
        raise DecodeError("%d bytes left after the error" % (len(data) - r.pos))
    return {"case": case, "msg": msg}


class Writer:
    """Writes values from the same tables; the sample document exercises every case and field."""

    def __init__(self):
        self.out = bytearray()
        self.counter = 0

    def next(self):
        self.counter += 1
        return self.counter

    def put(self, fmt, v):
        self.out += struct.pack(">" + fmt, v)

    def sample(self, ty, name, depth):
        n = self.next()
        if isinstance(ty, tuple):
            kind, inner = ty
            if kind == "opt":
                # Every third optional absent, the others present.
                if n % 3 == 0:
                    self.put("B", 0)
                    return
                self.put("B", 1)
                return self.sample(inner, name, depth)
            items = 0 if (inner == "NativeBlock" and depth > 2) else 1 + n % 2
            self.put("i", items)
            for _ in range(items):
                self.sample(inner, name, depth)
            return
        if ty == "String":
            raw = ("%s %d \u00e9\u2014" % (name, n)).encode("utf-8")
            self.put("i", len(raw))
            self.out += raw
        elif ty == "Bool":
            self.put("B", n % 2)
        elif ty == "UInt8":
            self.put("B", n % 256)
        elif ty == "UInt16":
            self.put("H", 65535 - n)
        elif ty == "UInt32":
            self.put("I", 4294967295 - n)
        elif ty == "Int32":
            self.put("i", -n)
        elif ty == "Double":
            special = [-0.0, math.inf, -math.inf, math.nan]
            self.put("d", special[n % 8] if n % 8 < 4 else [1.5e300, -2.25, 1 / 3.0, 5e-324][n % 4] * n)
        elif ty in TABLES_ENUMS:
            self.put("i", 1 + n % len(TABLES_ENUMS[ty]))
        elif ty == "NativeDiagramScene":
            self.put("d", 680.0)
            self.put("d", 380.0)
            self.put("i", len(TABLES_SHAPES))
            for tag, (case, fields) in enumerate(TABLES_SHAPES, 1):
                self.put("i", tag)
                for fname, fty in fields:
                    self.sample(fty, fname, depth)
        elif ty == "NativeBlock":
            self.put("i", 1)
            self.sample("String", "content", depth)
        elif ty in TABLES_RECORDS:
            for fname, fty in TABLES_RECORDS[ty]:
                self.sample(fty, fname, depth + (1 if ty == "NativeFlowStep" else 0))
        else:
            raise SystemExit("no table for type %s" % ty)

    def every_case(self, depth):
        self.put("i", len(TABLES_BLOCKS))
        for tag, (case, fields) in enumerate(TABLES_BLOCKS, 1):
            self.put("i", tag)
            for fname, fty in fields:
                if fty == ("seq", "NativeBlock") and depth < 2:
                    self.every_case(depth + 1) if tag == 29 else self.sample(fty, fname, depth + 1)
                else:
                    self.sample(fty, fname, depth + 1)


def sample_document():
    w = Writer()
    w.put("I", 16)
    w.sample("NativeTheme", "theme", 0)
    w.every_case(0)
    w.sample(("seq", "NativeBlockMeta"), "meta", 0)
    return bytes(w.out)


def first_difference(a, b, path="$"):
    if type(a) is not type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))
                                       and not isinstance(a, bool) and not isinstance(b, bool)):
        return "%s: %r != %r" % (path, a, b)
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                return "%s.%s: only on one side" % (path, k)
            d = first_difference(a[k], b[k], path + "." + k)
            if d:
                return d
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return "%s: %d elements != %d" % (path, len(a), len(b))
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, "%s[%d]" % (path, i))
            if d:
                return d
        return None
    return None if a == b else "%s: %r != %r" % (path, a, b)


def compare_dir(folder):
    bins = sorted(f for f in os.listdir(folder) if f.endswith(".bin"))
    if not bins:
        print("no .bin files in %s" % folder, file=sys.stderr)
        return 1
    failed = 0
    for name in bins:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        with open(os.path.join(folder, name[:-4] + ".json"), encoding="utf-8") as f:
            theirs = json.load(f)
        try:
            ours = decode(data, "NativeDoc")
        except DecodeError as e:
            print("%s: %s" % (name, e))
            failed += 1
            continue
        d = first_difference(ours, theirs)
        if d:
            print("%s: %s" % (name, d))
            failed += 1
    print("%d of %d documents agree" % (len(bins) - failed, len(bins)))
    return 1 if failed else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--compare":
        return compare_dir(argv[2])
    if len(argv) == 3 and argv[1] == "--sample":
        data = sample_document()
        decode(data, "NativeDoc")  # the writer and this reader agree before anyone else looks
        with open(argv[2], "wb") as f:
            f.write(data)
        return 0
    if len(argv) in (2, 3):
        ty = "NativeDoc"
        if argv[1] == "--blocks":
            ty = ("seq", "NativeBlock")
            argv = argv[1:]
        if len(argv) == 2:
            with open(argv[1], "rb") as f:
                data = f.read()
            try:
                value = decode(data, ty)
            except DecodeError as e:
                print("%s: %s" % (argv[1], e), file=sys.stderr)
                return 1
            json.dump(value, sys.stdout, ensure_ascii=False, indent=1)
            sys.stdout.write("\n")
            return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
