/*
 * Compile-time constants, grouped in one namespace per part of the chrome, with a few constexpr
 * helpers that turn a measured width or a font size into a layout choice. The helpers keep no
 * state and take the width from the caller, who must measure the right thing: a window, a pane or
 * a column. Equal numbers in different namespaces are separate constants, so changing one does not
 * move its twin. Several values add up with their neighbours, and the notes below give those sums.
 */
#pragma once
// The fixed layout numbers of the kit's desktop-style document chrome: the app shell, the reading pane,
// the messages roster, thread head, chat bubbles and composer, the task board, the progress stepper, the
// stat band and the split pane. Blocks read these names instead of writing numbers of their own, so one
// value sets the look of every block that shares it. Lengths are points; names ending in Alpha, Opacity
// or Fraction are fractions; LineHeight a multiple of the font size; Tracking a fraction of it; Weight a
// numeric font weight (100-900). A breakpoint named ...MaxWidth is an inclusive upper bound; a radius of
// 999 draws a capsule.
#include <QtGlobal>

#include <algorithm>

namespace VornDocKit::VornDocChromeMetrics {

namespace Mac {
    // The value fills just the low 24 bits and carries no opacity. A soft tint takes its alpha
    // separately, from accentSoftAlpha.
    inline constexpr quint32 accentHex = 0x2E8AD8;
    inline constexpr qreal accentSoftAlpha = 0.14;
    inline constexpr qreal radius = 14.0;
    inline constexpr qreal radiusSmall = 10.0;
    // Taking 10 of sidebar padding from each side leaves 220 for a row, and the row's own 12 on
    // each side leaves 196 for icon, gap and label.
    inline constexpr qreal sidebarWidth = 240.0;
    inline constexpr qreal sidebarPaddingVertical = 14.0;
    inline constexpr qreal sidebarPaddingHorizontal = 10.0;
    inline constexpr qreal sidebarRowSpacing = 2.0;
    inline constexpr qreal wordmarkGap = 10.0;
    inline constexpr qreal wordmarkPaddingTop = 6.0;
    inline constexpr qreal wordmarkPaddingHorizontal = 10.0;
    inline constexpr qreal wordmarkPaddingBottom = 16.0;
    inline constexpr qreal wordmarkNameSize = 22.0;
    inline constexpr qreal navRowGap = 11.0;
    inline constexpr qreal navRowPaddingVertical = 9.0;
    inline constexpr qreal navRowPaddingHorizontal = 12.0;
    inline constexpr qreal navRowRadius = 10.0;
    // With its vertical margins a separator takes 8 + 1 + 8 = 17 points of height. Its horizontal
    // margin equals navRowPaddingHorizontal, so the line starts where a row's content starts.
    inline constexpr qreal navSeparatorHeight = 1.0;
    inline constexpr qreal navSeparatorMarginVertical = 8.0;
    inline constexpr qreal navSeparatorMarginHorizontal = 12.0;
    // The same 0.14 as accentSoftAlpha, but written out on its own, so a new tint strength has to
    // be set in both places.
    inline constexpr qreal navActiveFillAlpha = 0.14;
    inline constexpr qreal navLabelSize = 13.5;
    // Weights are int and lengths qreal, as a weight is a whole step on the 100-900 scale and is
    // not a length to be scaled.
    inline constexpr int navLabelWeight = 900;
    inline constexpr qreal unreadDotSize = 7.0;
    // A 34-point icon button centred in the bar leaves 9 points above and below it.
    inline constexpr qreal topBarHeight = 52.0;
    inline constexpr qreal topBarGap = 6.0;
    inline constexpr qreal topBarPaddingHorizontal = 14.0;
    inline constexpr qreal chipGap = 8.0;
    // Five points above and below the 24-point avatar make a chip 34 high, level with
    // iconButtonSize. Changing either number puts chips and icon buttons at different heights in
    // one bar.
    inline constexpr qreal chipPaddingVertical = 5.0;
    inline constexpr qreal chipPaddingLeading = 6.0;
    inline constexpr qreal chipPaddingTrailing = 12.0;
    inline constexpr qreal chipLabelSize = 13.0;
    inline constexpr int chipLabelWeight = 600;
    inline constexpr qreal chipAvatarSize = 24.0;
    inline constexpr qreal chipAvatarLabelSize = 12.0;
    inline constexpr qreal chipAvatarFillAlpha = 0.25;
    inline constexpr qreal iconButtonSize = 34.0;
    inline constexpr qreal iconButtonRadius = 10.0;
    // Centred in the 34-point button, an 18-point glyph has 8 points free on each side.
    inline constexpr qreal iconButtonGlyphSize = 18.0;
    inline constexpr qreal panelHeadGlyphSize = 16.0;
    inline constexpr qreal circledButtonSize = 28.0;
    // One point of line and 4 of margin on each side make a separator 9 points wide, before any
    // gap of the bar itself.
    inline constexpr qreal separatorWidth = 1.0;
    inline constexpr qreal separatorHeight = 20.0;
    inline constexpr qreal separatorMarginHorizontal = 4.0;
    inline constexpr qreal vornyPillLabelSize = 13.0;
    inline constexpr int vornyPillLabelWeight = 600;
    inline constexpr qreal vornyPillGap = 7.0;
    inline constexpr qreal vornyPillPaddingVertical = 6.0;
    inline constexpr qreal vornyPillPaddingLeading = 10.0;
    inline constexpr qreal vornyPillPaddingTrailing = 14.0;
    inline constexpr qreal vornyPillRadius = 999.0;
    inline constexpr qreal contentPaddingTop = 26.0;
    inline constexpr qreal contentPaddingHorizontal = 30.0;
    // If the 30-point padding lies outside the column, a pane has to be wider than 940 before this
    // cap takes effect. Narrower panes give the column their width less 60.
    inline constexpr qreal contentMaxWidth = 880.0;
    inline constexpr qreal pageTitleSize = 27.0;
    inline constexpr int pageTitleWeight = 900;
    inline constexpr qreal rowGap = 13.0;
    // Around the 34-point icon this padding gives a row of 56 points, or 58 with a 1-point border
    // at top and bottom.
    inline constexpr qreal rowPaddingVertical = 11.0;
    inline constexpr qreal rowPaddingHorizontal = 14.0;
    inline constexpr qreal rowRadius = 14.0;
    inline constexpr qreal rowIconSize = 34.0;
    inline constexpr qreal rowIconRadius = 10.0;
    inline constexpr qreal rowTitleSize = 13.5;
    inline constexpr int rowTitleWeight = 600;
    inline constexpr qreal titleRowGap = 6.0;
    inline constexpr qreal titleRowMarginBottom = 16.0;
    inline constexpr qreal listRowSpacing = 6.0;
    inline constexpr qreal rowBorderWidth = 1.0;
    inline constexpr qreal rowHoverBorderAlpha = 0.5;
    inline constexpr qreal rowMetaSize = 12.0;
    inline constexpr qreal rowMetaSpacing = 2.0;
    inline constexpr qreal pillPaddingVertical = 1.0;
    inline constexpr qreal pillPaddingHorizontal = 8.0;
    inline constexpr qreal pillLabelSize = 11.0;
    // The three split values here have twins of equal value in the SplitPane namespace at the end.
    // Nothing ties them together, so change both or the two split layouts drift apart.
    inline constexpr qreal splitRailWidth = 280.0;
    inline constexpr qreal splitPaneGutter = 10.0;
    inline constexpr qreal splitBackControlMaxWidth = 767.0;
    inline constexpr qreal circleMutedButtonSize = 32.0;
    // Closed is zero and lies below panelWidthMin, so the limits apply to an open panel alone.
    // Clamping a closed panel to them would open it at 300.
    inline constexpr qreal panelWidthClosed = 0.0;
    // The opening width has to stay between panelWidthMin and panelWidthMax, or the first clamp
    // would make the panel jump.
    inline constexpr qreal panelWidthOpen = 360.0;
    inline constexpr qreal panelWidthMin = 300.0;
    inline constexpr qreal panelWidthMax = 520.0;
    inline constexpr qreal panelHeadGap = 10.0;
    // Ten points above and below the 30-point panelFinSize give a head 50 points high.
    inline constexpr qreal panelHeadPaddingVertical = 10.0;
    inline constexpr qreal panelHeadPaddingLeading = 16.0;
    inline constexpr qreal panelHeadPaddingTrailing = 12.0;
    inline constexpr qreal panelFinSize = 30.0;
    inline constexpr qreal panelFinGlyphSize = 26.0;
    inline constexpr qreal panelHeadTitleSize = 15.0;
    inline constexpr int panelHeadTitleWeight = 900;
    inline constexpr qreal tierSelectGap = 7.0;
    inline constexpr qreal tierSelectPaddingVertical = 6.0;
    inline constexpr qreal tierSelectPaddingHorizontal = 14.0;
    inline constexpr qreal tierSelectLabelSize = 12.5;
    inline constexpr int tierSelectLabelWeight = 800;
    inline constexpr qreal panelThreadPaddingVertical = 16.0;
    inline constexpr qreal panelThreadPaddingHorizontal = 14.0;
    inline constexpr qreal panelThreadSpacing = 10.0;
    inline constexpr qreal composerGap = 8.0;
    inline constexpr qreal composerPadding = 10.0;
    inline constexpr qreal composerFieldPaddingVertical = 9.0;
    inline constexpr qreal composerFieldPaddingHorizontal = 14.0;
    inline constexpr qreal composerFieldTextSize = 13.5;
    // The send button is taller than the 32-point attach button, and with composerPadding above
    // and below it asks for a row of at least 56 points.
    inline constexpr qreal composerSendSize = 36.0;
    inline constexpr qreal composerAttachSize = 32.0;
    // usesIconRail includes this value: a window 1023 wide gets the rail and one 1024 wide does
    // not. Widths are qreal, so 1023.5 already counts as wider.
    inline constexpr qreal mediumBreakpointMaxWidth = 1023.0;
    // Eight points of padding on each side leave 52 for a rail row. An 18-point glyph centred
    // there has 17 on each side.
    inline constexpr qreal railWidth = 68.0;
    inline constexpr qreal railPaddingVertical = 14.0;
    inline constexpr qreal railPaddingHorizontal = 8.0;
    inline constexpr qreal railRowPaddingVertical = 10.0;
    // Zero on purpose of the sum above: a rail row that added its own inset would take it from the
    // 52 points left for the glyph.
    inline constexpr qreal railRowPaddingHorizontal = 0.0;
    // A cap, not a fixed width: mediumOverlayPanelWidth gives 400 in a 1000-point window and 360
    // in a 360-point one. It does not apply panelWidthMin, so a 280-point window gives 280.
    inline constexpr qreal panelWidthMediumOverlay = 400.0;

// The app shell uses the icon rail up to and including the medium breakpoint.
constexpr bool usesIconRail(qreal windowWidth) { return windowWidth <= mediumBreakpointMaxWidth; }
// The side panel's width in the medium, overlaying layout.
constexpr qreal mediumOverlayPanelWidth(qreal windowWidth) { return std::min(windowWidth, panelWidthMediumOverlay); }

namespace Reading {
    // Top and side padding, column width and page title repeat the shell's content values. Change
    // them together if an opened document is to line up with the list page it came from.
    inline constexpr qreal panePaddingTop = 26.0;
    inline constexpr qreal panePaddingHorizontal = 30.0;
    inline constexpr qreal columnMaxWidth = 880.0;
    inline constexpr qreal pageTitleSize = 27.0;
    inline constexpr int pageTitleWeight = 900;
    inline constexpr qreal crumbBackSize = 28.0;
    inline constexpr qreal detailBarGap = 6.0;
    inline constexpr qreal detailBarMarginBottom = 6.0;
    inline constexpr qreal metaSize = 12.5;
    inline constexpr qreal metaGap = 14.0;
    inline constexpr qreal metaMarginTop = 6.0;
    inline constexpr qreal metaMarginBottom = 22.0;
    inline constexpr qreal cardBorderWidth = 1.0;
    inline constexpr qreal cardRadius = 14.0;
    inline constexpr qreal cardPaddingVertical = 28.0;
    // In a card of the full 880 points, 32 of padding and 1 of border on each side leave 880 - 66
    // = 814 for text.
    inline constexpr qreal cardPaddingHorizontal = 32.0;
    inline constexpr qreal bodySize = 14.0;
    // At bodySize this asks for 14 × 1.65 = 23.1 points a line. The natural height counts as 14 ×
    // 1.2 = 16.8, so extraLineSpacing returns 6.3. A multiple of 1.2 or less returns 0, so lines
    // are never pulled together.
    inline constexpr qreal lineHeight = 1.65;
    inline constexpr qreal h2Size = 19.0;
    inline constexpr int h2Weight = 900;
    // More space above than below ties a heading to the text it introduces.
    inline constexpr qreal h2MarginTop = 22.0;
    inline constexpr qreal h2MarginBottom = 10.0;
    inline constexpr qreal h1Size = 27.0;
    inline constexpr int h1Weight = 900;
    inline constexpr qreal h3Size = 16.0;
    inline constexpr int h3Weight = 800;
    inline constexpr qreal paragraphSpacing = 10.0;
    inline constexpr qreal listIndent = 20.0;
    inline constexpr qreal listItemSpacing = 4.0;
    // A factor on the surrounding text size, unlike the fixed codeSize: 12.6 points in 14-point
    // body text, 12.15 in a 13.5-point callout.
    inline constexpr qreal inlineCodeScale = 0.9;
    inline constexpr qreal inlineCodeRadius = 5.0;
    inline constexpr qreal codeSize = 12.5;
    // For 12.5-point code the line is 20 points, 5 more than the natural 15 that extraLineSpacing
    // assumes.
    inline constexpr qreal codeLineHeight = 1.6;
    inline constexpr qreal codePaddingVertical = 14.0;
    inline constexpr qreal codePaddingHorizontal = 16.0;
    inline constexpr qreal codeRadius = 14.0;
    inline constexpr qreal calloutBodySize = 13.5;
    inline constexpr qreal calloutTitleSize = 13.0;
    inline constexpr qreal tableCellSize = 14.0;
    inline constexpr qreal tableHeaderSize = 12.5;

// What a requested line height adds to the fonts' natural one (1.2 × size); never negative.
constexpr qreal extraLineSpacing(qreal size, qreal lineHeight) { return std::max(0.0, size * lineHeight - 1.2 * size); }
}  // namespace Reading

namespace Roster {
    inline constexpr qreal timeSize = 11.0;
    inline constexpr qreal timeMarginTop = 2.0;
    // Equal to badgeHeight, so a short label sits in a shape as wide as it is high. With 6 of
    // padding on each side, a label wider than 8 points makes the badge grow: 12 points of text
    // need 24.
    inline constexpr qreal badgeMinWidth = 20.0;
    inline constexpr qreal badgeHeight = 20.0;
    inline constexpr qreal badgePaddingHorizontal = 6.0;
    inline constexpr qreal badgeLabelSize = 11.0;
    inline constexpr qreal avatarSize = 34.0;
    inline constexpr qreal avatarLabelSize = 12.0;
}  // namespace Roster

namespace ThreadHead {
    // Counting 1.2 times the size for each line, name, margin and subtitle take 16.2 + 1 + 13.8 =
    // 31 points, which is less than the roster's 34-point avatar.
    inline constexpr qreal nameSize = 13.5;
    inline constexpr qreal subSize = 11.5;
    inline constexpr qreal subMarginTop = 1.0;
}  // namespace ThreadHead

namespace Bubble {
    inline constexpr qreal paddingVertical = 9.0;
    inline constexpr qreal paddingHorizontal = 13.0;
    // A one-line bubble is about 13.5 × 1.45 + 18 = 37.6 points high, more than twice this radius,
    // so the corner arcs of one side do not meet. Less padding or a larger radius could use up
    // that margin.
    inline constexpr qreal radius = 16.0;
    inline constexpr qreal tightRadius = 6.0;
    inline constexpr qreal textSize = 13.5;
    inline constexpr qreal lineHeight = 1.45;
    // widthCap switches from the fraction to this limit at 640 / 0.75, about 853 points. A pane of
    // 600 gives 450, and one of 1000 gives 640 rather than 750.
    inline constexpr qreal maxWidth = 640.0;
    inline constexpr qreal maxWidthFraction = 0.75;
    inline constexpr qreal timeSize = 10.5;
    inline constexpr qreal timeOpacity = 0.6;
    inline constexpr qreal timeMarginTop = 3.0;
    inline constexpr qreal gap = 10.0;
    inline constexpr qreal senderSize = 11.0;
    inline constexpr qreal reactPillPaddingVertical = 2.0;
    inline constexpr qreal reactPillPaddingHorizontal = 8.0;
    inline constexpr qreal reactPillTextSize = 12.0;
    inline constexpr qreal reactPillGap = 4.0;
    inline constexpr qreal reactPillsMarginTop = 4.0;

// The widest a chat bubble may grow in a pane.
constexpr qreal widthCap(qreal paneWidth) { return std::min(maxWidthFraction * paneWidth, maxWidth); }
}  // namespace Bubble

namespace Compose {
    inline constexpr qreal rowPaddingVertical = 12.0;
    inline constexpr qreal rowPaddingHorizontal = 16.0;
    inline constexpr qreal rowGap = 7.0;
    inline constexpr qreal labelSize = 13.0;
    inline constexpr qreal inputSize = 13.5;
    inline constexpr qreal chipGap = 6.0;
    // At 1.2 times its size the label needs 15 points, so the chip is about 21 high and the
    // 16-point remove control fits without stretching it.
    inline constexpr qreal chipPaddingVertical = 3.0;
    inline constexpr qreal chipPaddingLeading = 10.0;
    inline constexpr qreal chipPaddingTrailing = 6.0;
    inline constexpr qreal chipLabelSize = 12.5;
    inline constexpr qreal chipRemoveSize = 16.0;
    inline constexpr qreal resultsInset = 12.0;
    inline constexpr qreal resultsGap = 2.0;
    inline constexpr qreal resultsPadding = 6.0;
    inline constexpr qreal resultsMarginTop = 4.0;
    inline constexpr qreal resultGap = 10.0;
    inline constexpr qreal resultPaddingVertical = 8.0;
    inline constexpr qreal resultPaddingHorizontal = 10.0;
    inline constexpr qreal resultRadius = 8.0;
    // The name and subtitle lines take about 15.6 + 13.8 = 29.4 points, slightly more than this
    // avatar, so in a two-line result the text sets the height.
    inline constexpr qreal resultAvatarSize = 28.0;
    inline constexpr qreal resultAvatarLabelSize = 11.0;
    inline constexpr qreal resultNameSize = 13.0;
    inline constexpr qreal resultSubSize = 11.5;
    inline constexpr qreal emptySize = 12.5;
}  // namespace Compose

namespace Board {
    // The same 30 as the page's side padding, which lets the board run to the pane's edges.
    // scrollportPaddingHorizontal and lanePaddingHorizontal then add 23 + 7 = 30 back, so the
    // first lane's cards line up with the page's text. Change the three together.
    inline constexpr qreal bleed = 30.0;
    inline constexpr qreal scrollportPaddingHorizontal = 23.0;
    inline constexpr qreal scrollportPaddingBottom = 6.0;
    inline constexpr qreal scrollportMinHeight = 320.0;
    // At this minimum, lane padding leaves 226 - 14 = 212 for a card, and the card's padding and
    // border leave 212 - 26 = 186 for its title.
    inline constexpr qreal laneMinWidth = 226.0;
    inline constexpr qreal lanePaddingHorizontal = 7.0;
    inline constexpr qreal headSize = 11.0;
    inline constexpr int headWeight = 700;
    // A fraction of the font size: 11 × 0.05 = 0.55 points between letters.
    inline constexpr qreal headTracking = 0.05;
    inline constexpr qreal headPaddingTop = 4.0;
    inline constexpr qreal headPaddingHorizontal = 6.0;
    inline constexpr qreal headPaddingBottom = 8.0;
    inline constexpr int countWeight = 600;
    inline constexpr qreal cardsGap = 8.0;
    inline constexpr qreal cardsRadius = 12.0;
    // Keeps a lane without cards tall enough to see and to drop on.
    inline constexpr qreal cardsMinHeight = 60.0;
    inline constexpr qreal cardRadius = 12.0;
    inline constexpr qreal cardPadding = 12.0;
    inline constexpr qreal cardBorderWidth = 1.0;
    inline constexpr qreal cardHoverBorderAlpha = 0.5;
    inline constexpr qreal tileSize = 28.0;
    inline constexpr qreal tileRadius = 6.0;
    inline constexpr qreal tileLabelSize = 7.5;
    inline constexpr int tileLabelWeight = 800;
    inline constexpr qreal tileMarginBottom = 9.0;
    inline constexpr qreal titleSize = 13.0;
    inline constexpr int titleWeight = 600;
    // A 13-point title gets lines of 18.2 points, 2.6 over the natural height counted as 1.2 times
    // the size.
    inline constexpr qreal titleLineHeight = 1.4;
    inline constexpr qreal titleMarginBottom = 9.0;
    inline constexpr qreal metaSize = 11.5;
    inline constexpr qreal metaGap = 6.0;
    inline constexpr qreal emptySize = 12.0;
    inline constexpr qreal emptyPaddingVertical = 8.0;
    inline constexpr qreal emptyPaddingHorizontal = 6.0;
    inline constexpr qreal dropOutlineWidth = 2.0;
    // A length in points. QPen measures dash patterns in pen widths, so on the 2-point outline
    // this dash is a pattern value of 3.
    inline constexpr qreal dropOutlineDash = 6.0;
    // stacksLanes compares this with the column's width, not the window's. At 768 the lanes stand
    // side by side: three at their minimum take 678 points, while a fourth makes 904 and has to be
    // scrolled to.
    inline constexpr qreal stackedMaxWidth = 767.0;

// The board stacks its lanes up to and including the stacked breakpoint.
constexpr bool stacksLanes(qreal columnWidth) { return columnWidth <= stackedMaxWidth; }
}  // namespace Board

namespace Stepper {
    // Equal to currentHaloWidth, which leaves room for the halo above the current node.
    inline constexpr qreal marginTop = 4.0;
    inline constexpr qreal marginBottom = 20.0;
    inline constexpr qreal paddingBottom = 4.0;
    inline constexpr qreal stepGap = 5.0;
    // Five steps at this width with four gaps of 5 need 390 points; a narrower place has to scroll
    // or clip them.
    inline constexpr qreal stepMinWidth = 74.0;
    // The line covers 8 to 10 points from the top and so crosses the middle of the 17-point node,
    // at 8.5. A new nodeSize needs a new value here.
    inline constexpr qreal connectorTop = 8.0;
    inline constexpr qreal connectorHeight = 2.0;
    inline constexpr qreal nodeSize = 17.0;
    inline constexpr qreal nodeBorderWidth = 2.0;
    // Drawn around the node, the halo makes the current step 17 + 8 = 25 points across.
    inline constexpr qreal currentHaloWidth = 4.0;
    inline constexpr qreal labelSize = 10.5;
    inline constexpr int labelWeight = 600;
    inline constexpr int labelCurrentWeight = 700;
    inline constexpr qreal labelTracking = 0.02;
    inline constexpr qreal durationSize = 9.5;
    inline constexpr int durationWeight = 500;
}  // namespace Stepper

namespace StatBand {
    inline constexpr qreal borderWidth = 1.0;
    inline constexpr qreal radius = 14.0;
    inline constexpr qreal paddingVertical = 14.0;
    inline constexpr qreal paddingHorizontal = 16.0;
    inline constexpr qreal marginBottom = 12.0;
    inline constexpr qreal headSize = 14.0;
    inline constexpr qreal headMarginBottom = 10.0;
    // In an 880-point band, padding and border leave 846 points. Seven gaps of 6 take 42, so each
    // of the eight columns gets 100.5.
    inline constexpr int columns = 8;
    inline constexpr qreal gap = 6.0;
    inline constexpr qreal statPaddingVertical = 7.0;
    inline constexpr qreal statPaddingHorizontal = 2.0;
    inline constexpr qreal statRadius = 10.0;
    inline constexpr qreal valueSize = 12.5;
    inline constexpr int valueWeight = 700;
    inline constexpr qreal labelSize = 9.5;
    inline constexpr int labelWeight = 700;
    inline constexpr qreal labelTracking = 0.06;
    inline constexpr qreal labelMarginTop = 2.0;
    inline constexpr qreal currentFillAlpha = 0.14;
    inline constexpr int smallColumns = 4;
    // Just above this width eight columns are still about 86 points each. At 767 itself, four
    // columns share 733 - 18 = 715 points and get about 179 each.
    inline constexpr qreal smallMaxWidth = 767.0;

// The bound is inclusive: 767 gives 4 columns and 767.5 gives 8. The result does not depend on how
// many stats there are, so the caller handles rows that are not full.
constexpr int columnCount(qreal width) { return width <= smallMaxWidth ? smallColumns : columns; }
}  // namespace StatBand

}  // namespace Mac

namespace SplitPane {
    // Rail and gutter take 290 points, so at 768, the first whole width above backControlMaxWidth,
    // the other pane still has 478.
    inline constexpr qreal railWidth = 280.0;
    inline constexpr qreal paneGutter = 10.0;
    inline constexpr qreal backControlMaxWidth = 767.0;
    inline constexpr qreal paneRowSpacing = 6.0;
}  // namespace SplitPane

}  // namespace VornDocKit::VornDocChromeMetrics
