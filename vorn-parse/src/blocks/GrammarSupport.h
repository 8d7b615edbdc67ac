// The parser-core services every block grammar calls: attribute readers, nested-directive readers,
// link checks, splitters, pipe tables, vocabularies, block metadata and the dispatch itself.
#pragma once

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/ClassGate.h"
#include "vorn-parse/src/blocks/Grammar.h"
#include "vorn-parse/src/blocks/LinkChecks.h"
#include "vorn-parse/src/blocks/NestedDirectives.h"
#include "vorn-parse/src/blocks/PipeTable.h"
#include "vorn-parse/src/blocks/ResolveBlock.h"
#include "vorn-parse/src/blocks/TextSplitters.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"
#include "vorn-parse/src/url_policy/UrlPolicy.h"
#include "vorn-parse/src/vocab/AppShellLayout.h"
#include "vorn-parse/src/vocab/PresetSpan.h"
#include "vorn-parse/src/vocab/SizeClass.h"
