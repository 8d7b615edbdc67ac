// The fixed text of a new Live 11.3 set: an empty audio track, a clip, the master and pre-hear
// tracks, the scenes and the transport. Whitespace between elements is Live's own and ignored.

#include "RuruvavOzed/Export/LiveSetTemplates.h"

namespace RuruvavOzed::LiveSetTemplates {

// The start of the document, up to the opened Tracks element that the tail closes. The text begins
// directly after the raw string's bracket because an XML declaration must be the very first thing
// in a file; a line break before it would make the document malformed. NEXT_POINTEE is the one
// placeholder, and it must lie above every id used below: 39 for a set without tracks, 65 with
// one, since the master and pre-hear tracks take 1 to 38 and each audio track takes 26 more. There
// is no line break at the end, as xml puts one before each track.
const char* const head =
R"lst(<?xml version="1.0" encoding="UTF-8"?>
<Ableton MajorVersion="5" MinorVersion="11.0_11300" SchemaChangeCount="7" Creator="Ableton Live 11.3.43" Revision="b466d4f56c257b99a64e3ce7e0d969fd407f6251">
	<LiveSet>
		<NextPointeeId Value="@NEXT_POINTEE@" />
		<OverwriteProtectionNumber Value="2819" />
		<LomId Value="0" />
		<LomIdView Value="0" />
		<Tracks>)lst";

// The first half of an audio track, ending inside the Events element where the clip belongs;
// AudioTrack, DeviceChain, MainSequencer, Sample, ArrangerAutomation and Events stay open until
// trackTail closes them. It uses P0 to P13, and trackTail goes on with P14. P9 must remain the
// Volume's automation target, because the ride's envelope points at the block's first id plus 9.
// The one-line AutomationEnvelopes element must match emptyAutomation character for character, or
// a ride finds no place to go. SPEAKER is the opposite of muted: "true" means the track sounds.
// The eight clip slots match the eight scenes in the tail.
const char* const track =
R"lst(<AudioTrack Id="@TRACK_ID@">
	<LomId Value="0" />
	<LomIdView Value="0" />
	<IsContentSelectedInDocument Value="false" />
	<PreferredContentViewMode Value="0" />
	<TrackDelay>
		<Value Value="0" />
		<IsValueSampleBased Value="false" />
	</TrackDelay>
	<Name>
		<EffectiveName Value="@TRACK_NAME@" />
		<UserName Value="@TRACK_NAME@" />
		<Annotation Value="" />
		<MemorizedFirstClipName Value="@TRACK_NAME@" />
	</Name>
	<Color Value="@TRACK_COLOR@" />
	<AutomationEnvelopes><Envelopes /></AutomationEnvelopes>
	<TrackGroupId Value="-1" />
	<TrackUnfolded Value="true" />
	<DevicesListWrapper LomId="0" />
	<ClipSlotsListWrapper LomId="0" />
	<ViewData Value="{}" />
	<TakeLanes>
		<TakeLanes />
		<AreTakeLanesFolded Value="true" />
	</TakeLanes>
	<LinkedTrackGroupId Value="-1" />
	<SavedPlayingSlot Value="-1" />
	<SavedPlayingOffset Value="0" />
	<Freeze Value="false" />
	<VelocityDetail Value="0" />
	<NeedArrangerRefreeze Value="true" />
	<PostProcessFreezeClips Value="0" />
	<DeviceChain>
		<AutomationLanes>
			<AutomationLanes>
				<AutomationLane Id="0">
					<SelectedDevice Value="0" />
					<SelectedEnvelope Value="0" />
					<IsContentSelectedInDocument Value="false" />
					<LaneHeight Value="68" />
				</AutomationLane>
			</AutomationLanes>
			<AreAdditionalAutomationLanesFolded Value="false" />
		</AutomationLanes>
		<ClipEnvelopeChooserViewState>
			<SelectedDevice Value="0" />
			<SelectedEnvelope Value="0" />
			<PreferModulationVisible Value="false" />
		</ClipEnvelopeChooserViewState>
		<AudioInputRouting>
			<Target Value="AudioIn/External/M1" />
			<UpperDisplayString Value="Ext. In" />
			<LowerDisplayString Value="2" />
		</AudioInputRouting>
		<MidiInputRouting>
			<Target Value="MidiIn/External.All/-1" />
			<UpperDisplayString Value="Ext: All Ins" />
			<LowerDisplayString Value="" />
		</MidiInputRouting>
		<AudioOutputRouting>
			<Target Value="AudioOut/Master" />
			<UpperDisplayString Value="Master" />
			<LowerDisplayString Value="" />
		</AudioOutputRouting>
		<MidiOutputRouting>
			<Target Value="MidiOut/None" />
			<UpperDisplayString Value="None" />
			<LowerDisplayString Value="" />
		</MidiOutputRouting>
		<Mixer>
			<LomId Value="0" />
			<LomIdView Value="0" />
			<IsExpanded Value="true" />
			<On>
				<LomId Value="0" />
				<Manual Value="true" />
				<AutomationTarget Id="@P0@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<MidiCCOnOffThresholds>
					<Min Value="64" />
					<Max Value="127" />
				</MidiCCOnOffThresholds>
			</On>
			<ModulationSourceCount Value="0" />
			<ParametersListWrapper LomId="0" />
			<Pointee Id="@P1@" />
			<LastSelectedTimeableIndex Value="0" />
			<LastSelectedClipEnvelopeIndex Value="0" />
			<LastPresetRef>
				<Value />
			</LastPresetRef>
			<LockedScripts />
			<IsFolded Value="false" />
			<ShouldShowPresetName Value="false" />
			<UserName Value="" />
			<Annotation Value="" />
			<SourceContext>
				<Value />
			</SourceContext>
			<Sends />
			<Speaker>
				<LomId Value="0" />
				<Manual Value="@SPEAKER@" />
				<AutomationTarget Id="@P2@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<MidiCCOnOffThresholds>
					<Min Value="64" />
					<Max Value="127" />
				</MidiCCOnOffThresholds>
			</Speaker>
			<SoloSink Value="false" />
			<PanMode Value="0" />
			<Pan>
				<LomId Value="0" />
				<Manual Value="@PAN@" />
				<MidiControllerRange>
					<Min Value="-1" />
					<Max Value="1" />
				</MidiControllerRange>
				<AutomationTarget Id="@P3@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<ModulationTarget Id="@P4@">
					<LockEnvelope Value="0" />
				</ModulationTarget>
			</Pan>
			<SplitStereoPanL>
				<LomId Value="0" />
				<Manual Value="-1" />
				<MidiControllerRange>
					<Min Value="-1" />
					<Max Value="1" />
				</MidiControllerRange>
				<AutomationTarget Id="@P5@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<ModulationTarget Id="@P6@">
					<LockEnvelope Value="0" />
				</ModulationTarget>
			</SplitStereoPanL>
			<SplitStereoPanR>
				<LomId Value="0" />
				<Manual Value="1" />
				<MidiControllerRange>
					<Min Value="-1" />
					<Max Value="1" />
				</MidiControllerRange>
				<AutomationTarget Id="@P7@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<ModulationTarget Id="@P8@">
					<LockEnvelope Value="0" />
				</ModulationTarget>
			</SplitStereoPanR>
			<Volume>
				<LomId Value="0" />
				<Manual Value="@VOLUME@" />
				<MidiControllerRange>
					<Min Value="0.0003162277571" />
					<Max Value="1.99526238" />
				</MidiControllerRange>
				<AutomationTarget Id="@P9@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<ModulationTarget Id="@P10@">
					<LockEnvelope Value="0" />
				</ModulationTarget>
			</Volume>
			<ViewStateSesstionTrackWidth Value="93" />
			<CrossFadeState>
				<LomId Value="0" />
				<Manual Value="1" />
				<MidiControllerRange>
					<Min Value="0" />
					<Max Value="2" />
				</MidiControllerRange>
				<AutomationTarget Id="@P11@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
			</CrossFadeState>
			<SendsListWrapper LomId="0" />
		</Mixer>
		<MainSequencer>
			<LomId Value="0" />
			<LomIdView Value="0" />
			<IsExpanded Value="true" />
			<On>
				<LomId Value="0" />
				<Manual Value="true" />
				<AutomationTarget Id="@P12@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<MidiCCOnOffThresholds>
					<Min Value="64" />
					<Max Value="127" />
				</MidiCCOnOffThresholds>
			</On>
			<ModulationSourceCount Value="0" />
			<ParametersListWrapper LomId="0" />
			<Pointee Id="@P13@" />
			<LastSelectedTimeableIndex Value="0" />
			<LastSelectedClipEnvelopeIndex Value="0" />
			<LastPresetRef>
				<Value />
			</LastPresetRef>
			<LockedScripts />
			<IsFolded Value="false" />
			<ShouldShowPresetName Value="false" />
			<UserName Value="" />
			<Annotation Value="" />
			<SourceContext>
				<Value />
			</SourceContext>
			<ClipSlotList>
				<ClipSlot Id="0">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="1">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="2">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="3">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="4">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="5">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="6">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="7">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
			</ClipSlotList>
			<MonitoringEnum Value="2" />
			<Sample>
				<ArrangerAutomation>
					<Events>
)lst";

// One unwarped audio clip, filled separately and placed between track and trackTail. START, END
// and LENGTH are in quarter notes, while FRAMES counts samples at the file's own SAMPLE_RATE. END
// equals LENGTH only because START is 0; a clip placed later would need END moved by the same
// amount. The two warp markers tie the file's start and end to the beat grid: 480000 frames at
// 48000 Hz and 120 BPM give SecTime 10 and BeatTime 20. The name and both paths stand inside
// quoted attributes, so they must arrive escaped. TRACK_COLOR is the track's own colour.
const char* const clip =
R"lst(<AudioClip Id="0" Time="@START@">
										<LomId Value="0" />
										<LomIdView Value="0" />
										<CurrentStart Value="@START@" />
										<CurrentEnd Value="@END@" />
										<Loop>
											<LoopStart Value="0" />
											<LoopEnd Value="@LENGTH@" />
											<StartRelative Value="0" />
											<LoopOn Value="false" />
											<OutMarker Value="@LENGTH@" />
											<HiddenLoopStart Value="0" />
											<HiddenLoopEnd Value="@LENGTH@" />
										</Loop>
										<Name Value="@CLIP_NAME@" />
										<Annotation Value="" />
										<Color Value="@TRACK_COLOR@" />
										<LaunchMode Value="0" />
										<LaunchQuantisation Value="0" />
										<TimeSignature>
											<TimeSignatures>
												<RemoteableTimeSignature Id="0">
													<Numerator Value="@NUM@" />
													<Denominator Value="@DEN@" />
													<Time Value="0" />
												</RemoteableTimeSignature>
											</TimeSignatures>
										</TimeSignature>
										<Envelopes>
											<Envelopes />
										</Envelopes>
										<ScrollerTimePreserver>
											<LeftTime Value="0" />
											<RightTime Value="0" />
										</ScrollerTimePreserver>
										<TimeSelection>
											<AnchorTime Value="0" />
											<OtherTime Value="0" />
										</TimeSelection>
										<Legato Value="false" />
										<Ram Value="false" />
										<GrooveSettings>
											<GrooveId Value="-1" />
										</GrooveSettings>
										<Disabled Value="false" />
										<VelocityAmount Value="0" />
										<FollowAction>
											<FollowTime Value="4" />
											<IsLinked Value="true" />
											<LoopIterations Value="1" />
											<FollowActionA Value="4" />
											<FollowActionB Value="0" />
											<FollowChanceA Value="100" />
											<FollowChanceB Value="0" />
											<JumpIndexA Value="1" />
											<JumpIndexB Value="1" />
											<FollowActionEnabled Value="false" />
										</FollowAction>
										<Grid>
											<FixedNumerator Value="1" />
											<FixedDenominator Value="16" />
											<GridIntervalPixel Value="20" />
											<Ntoles Value="2" />
											<SnapToGrid Value="true" />
											<Fixed Value="false" />
										</Grid>
										<FreezeStart Value="0" />
										<FreezeEnd Value="0" />
										<IsWarped Value="false" />
										<TakeId Value="1" />
										<SampleRef>
											<FileRef>
												<RelativePathType Value="3" />
												<RelativePath Value="@REL_PATH@" />
												<Path Value="@ABS_PATH@" />
												<Type Value="1" />
												<LivePackName Value="" />
												<LivePackId Value="" />
												<OriginalFileSize Value="@FILE_SIZE@" />
												<OriginalCrc Value="@FILE_CRC@" />
											</FileRef>
											<LastModDate Value="@MOD_DATE@" />
											<SourceContext />
											<SampleUsageHint Value="0" />
											<DefaultDuration Value="@FRAMES@" />
											<DefaultSampleRate Value="@SAMPLE_RATE@" />
										</SampleRef>
										<Onsets>
											<UserOnsets />
											<HasUserOnsets Value="false" />
										</Onsets>
										<WarpMode Value="0" />
										<GranularityTones Value="30" />
										<GranularityTexture Value="65" />
										<FluctuationTexture Value="25" />
										<TransientResolution Value="6" />
										<TransientLoopMode Value="2" />
										<TransientEnvelope Value="100" />
										<ComplexProFormants Value="100" />
										<ComplexProEnvelope Value="128" />
										<Sync Value="true" />
										<HiQ Value="true" />
										<Fade Value="true" />
										<Fades>
											<FadeInLength Value="0" />
											<FadeOutLength Value="0" />
											<ClipFadesAreInitialized Value="true" />
											<CrossfadeInState Value="0" />
											<FadeInCurveSkew Value="0" />
											<FadeInCurveSlope Value="0" />
											<FadeOutCurveSkew Value="0" />
											<FadeOutCurveSlope Value="0" />
											<IsDefaultFadeIn Value="true" />
											<IsDefaultFadeOut Value="true" />
										</Fades>
										<PitchCoarse Value="0" />
										<PitchFine Value="0" />
										<SampleVolume Value="1" />
										<MarkerDensity Value="2" />
										<AutoWarpTolerance Value="4" />
										<WarpMarkers>
											<WarpMarker Id="0" SecTime="0" BeatTime="0" />
											<WarpMarker Id="1" SecTime="@WARP_SEC@" BeatTime="@WARP_BEAT@" />
										</WarpMarkers>
										<SavedWarpMarkersForStretched />
										<MarkersGenerated Value="false" />
										<IsSongTempoMaster Value="false" />
									</AudioClip>
									)lst";

// The second half of an audio track. It first closes the Events, ArrangerAutomation and Sample
// elements left open by track, then completes the main sequencer, adds a freeze sequencer without
// clips and an empty device chain, and closes the track. P14 to P25 continue the numbering of the
// first half, so both must be filled with the same values. An added id placeholder would be P26
// and needs idsPerTrack raised to 27; otherwise it would stay unfilled. The eight freeze slots
// repeat the eight clip slots of the main sequencer.
const char* const trackTail =
R"lst(					</Events>
					<AutomationTransformViewState>
						<IsTransformPending Value="false" />
						<TimeAndValueTransforms />
					</AutomationTransformViewState>
				</ArrangerAutomation>
			</Sample>
			<VolumeModulationTarget Id="@P14@">
				<LockEnvelope Value="0" />
			</VolumeModulationTarget>
			<TranspositionModulationTarget Id="@P15@">
				<LockEnvelope Value="0" />
			</TranspositionModulationTarget>
			<GrainSizeModulationTarget Id="@P16@">
				<LockEnvelope Value="0" />
			</GrainSizeModulationTarget>
			<FluxModulationTarget Id="@P17@">
				<LockEnvelope Value="0" />
			</FluxModulationTarget>
			<SampleOffsetModulationTarget Id="@P18@">
				<LockEnvelope Value="0" />
			</SampleOffsetModulationTarget>
			<PitchViewScrollPosition Value="-1073741824" />
			<SampleOffsetModulationScrollPosition Value="-1073741824" />
			<Recorder>
				<IsArmed Value="false" />
				<TakeCounter Value="1" />
			</Recorder>
		</MainSequencer>
		<FreezeSequencer>
			<LomId Value="0" />
			<LomIdView Value="0" />
			<IsExpanded Value="true" />
			<On>
				<LomId Value="0" />
				<Manual Value="true" />
				<AutomationTarget Id="@P19@">
					<LockEnvelope Value="0" />
				</AutomationTarget>
				<MidiCCOnOffThresholds>
					<Min Value="64" />
					<Max Value="127" />
				</MidiCCOnOffThresholds>
			</On>
			<ModulationSourceCount Value="0" />
			<ParametersListWrapper LomId="0" />
			<Pointee Id="@P20@" />
			<LastSelectedTimeableIndex Value="0" />
			<LastSelectedClipEnvelopeIndex Value="0" />
			<LastPresetRef>
				<Value />
			</LastPresetRef>
			<LockedScripts />
			<IsFolded Value="false" />
			<ShouldShowPresetName Value="false" />
			<UserName Value="" />
			<Annotation Value="" />
			<SourceContext>
				<Value />
			</SourceContext>
			<ClipSlotList>
				<ClipSlot Id="0">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="1">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="2">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="3">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="4">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="5">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="6">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
				<ClipSlot Id="7">
					<LomId Value="0" />
					<ClipSlot>
						<Value />
					</ClipSlot>
					<HasStop Value="true" />
					<NeedRefreeze Value="true" />
				</ClipSlot>
			</ClipSlotList>
			<MonitoringEnum Value="1" />
			<Sample>
				<ArrangerAutomation>
					<Events />
					<AutomationTransformViewState>
						<IsTransformPending Value="false" />
						<TimeAndValueTransforms />
					</AutomationTransformViewState>
				</ArrangerAutomation>
			</Sample>
			<VolumeModulationTarget Id="@P21@">
				<LockEnvelope Value="0" />
			</VolumeModulationTarget>
			<TranspositionModulationTarget Id="@P22@">
				<LockEnvelope Value="0" />
			</TranspositionModulationTarget>
			<GrainSizeModulationTarget Id="@P23@">
				<LockEnvelope Value="0" />
			</GrainSizeModulationTarget>
			<FluxModulationTarget Id="@P24@">
				<LockEnvelope Value="0" />
			</FluxModulationTarget>
			<SampleOffsetModulationTarget Id="@P25@">
				<LockEnvelope Value="0" />
			</SampleOffsetModulationTarget>
			<PitchViewScrollPosition Value="-1073741824" />
			<SampleOffsetModulationScrollPosition Value="-1073741824" />
			<Recorder>
				<IsArmed Value="false" />
				<TakeCounter Value="1" />
			</Recorder>
		</FreezeSequencer>
		<DeviceChain>
			<Devices />
			<SignalModulations />
		</DeviceChain>
	</DeviceChain>
</AudioTrack>
			)lst";

// Closes Tracks and holds the rest of the set. Its ids are fixed numbers, 1 to 19 in the master
// track and 20 to 38 in the pre-hear track, so an id added here must also raise firstTrackId, or
// it would clash with the first audio track. TEMPO and SIG take effect in the master mixer; the
// eight scenes repeat them with their own tempo and signature switched off. The transport loops
// from 0 over LOOP_LENGTH quarter notes. The text is two adjacent literals that the compiler
// joins, so the tabs around the cut belong to a single line.
const char* const tail =
R"lst(
		</Tracks>
		<MasterTrack>
			<LomId Value="0" />
			<LomIdView Value="0" />
			<IsContentSelectedInDocument Value="false" />
			<PreferredContentViewMode Value="0" />
			<TrackDelay>
				<Value Value="0" />
				<IsValueSampleBased Value="false" />
			</TrackDelay>
			<Name>
				<EffectiveName Value="Master" />
				<UserName Value="" />
				<Annotation Value="" />
				<MemorizedFirstClipName Value="" />
			</Name>
			<Color Value="12" />
			<AutomationEnvelopes>
				<Envelopes />
			</AutomationEnvelopes>
			<TrackGroupId Value="-1" />
			<TrackUnfolded Value="false" />
			<DevicesListWrapper LomId="0" />
			<ClipSlotsListWrapper LomId="0" />
			<ViewData Value="{}" />
			<TakeLanes>
				<TakeLanes />
				<AreTakeLanesFolded Value="true" />
			</TakeLanes>
			<LinkedTrackGroupId Value="-1" />
			<DeviceChain>
				<AutomationLanes>
					<AutomationLanes>
						<AutomationLane Id="0">
							<SelectedDevice Value="0" />
							<SelectedEnvelope Value="0" />
							<IsContentSelectedInDocument Value="false" />
							<LaneHeight Value="68" />
						</AutomationLane>
					</AutomationLanes>
					<AreAdditionalAutomationLanesFolded Value="false" />
				</AutomationLanes>
				<ClipEnvelopeChooserViewState>
					<SelectedDevice Value="0" />
					<SelectedEnvelope Value="0" />
					<PreferModulationVisible Value="false" />
				</ClipEnvelopeChooserViewState>
				<AudioInputRouting>
					<Target Value="AudioIn/External/S0" />
					<UpperDisplayString Value="Ext. In" />
					<LowerDisplayString Value="1/2" />
				</AudioInputRouting>
				<MidiInputRouting>
					<Target Value="MidiIn/External.All/-1" />
					<UpperDisplayString Value="Ext: All Ins" />
					<LowerDisplayString Value="" />
				</MidiInputRouting>
				<AudioOutputRouting>
					<Target Value="AudioOut/External/S0" />
					<UpperDisplayString Value="Ext. Out" />
					<LowerDisplayString Value="" />
				</AudioOutputRouting>
				<MidiOutputRouting>
					<Target Value="MidiOut/None" />
					<UpperDisplayString Value="None" />
					<LowerDisplayString Value="" />
				</MidiOutputRouting>
				<Mixer>
					<LomId Value="0" />
					<LomIdView Value="0" />
					<IsExpanded Value="true" />
					<On>
						<LomId Value="0" />
						<Manual Value="true" />
						<AutomationTarget Id="1">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<MidiCCOnOffThresholds>
							<Min Value="64" />
							<Max Value="127" />
						</MidiCCOnOffThresholds>
					</On>
					<ModulationSourceCount Value="0" />
					<ParametersListWrapper LomId="0" />
					<Pointee Id="2" />
					<LastSelectedTimeableIndex Value="0" />
					<LastSelectedClipEnvelopeIndex Value="0" />
					<LastPresetRef>
						<Value />
					</LastPresetRef>
					<LockedScripts />
					<IsFolded Value="false" />
					<ShouldShowPresetName Value="false" />
					<UserName Value="" />
					<Annotation Value="" />
					<SourceContext>
						<Value />
					</SourceContext>
					<Sends />
					<Speaker>
						<LomId Value="0" />
						<Manual Value="true" />
						<AutomationTarget Id="3">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<MidiCCOnOffThresholds>
							<Min Value="64" />
							<Max Value="127" />
						</MidiCCOnOffThresholds>
					</Speaker>
					<SoloSink Value="false" />
					<PanMode Value="0" />
					<Pan>
						<LomId Value="0" />
						<Manual Value="0" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="4">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="5">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</Pan>
					<SplitStereoPanL>
						<LomId Value="0" />
						<Manual Value="-1" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="6">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="7">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</SplitStereoPanL>
					<SplitStereoPanR>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="8">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="9">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</SplitStereoPanR>
					<Volume>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="0.0003162277571" />
							<Max Value="1.99526238" />
						</MidiControllerRange>
						<AutomationTarget Id="10">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="11">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</Volume>
					<ViewStateSesstionTrackWidth Value="93" />
					<CrossFadeState>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="0" />
							<Max Value="2" />
						</MidiControllerRange>
						<AutomationTarget Id="12">
							<LockEnvelope Value="0" />
						</AutomationTarget>
					</CrossFadeState>
					<Tempo>
						<LomId Value="0" />
						<Manual Value="@TEMPO@" />
						<MidiControllerRange>
							<Min Value="60" />
							<Max Value="200" />
						</MidiControllerRange>
						<AutomationTarget Id="13">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="14">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</Tempo>
					<TimeSignature>
						<LomId Value="0" />
						<Manual Value="@SIG@" />
						<MidiControllerRange>
							<Min Value="0" />
							<Max Value="494" />
						</MidiControllerRange>
						<AutomationTarget Id="15">
							<LockEnvelope Value="0" />
						</AutomationTarget>
					</TimeSignature>
					<GlobalGrooveAmount>
						<LomId Value="0" />
						<Manual Value="100" />
						<MidiControllerRange>
							<Min Value="0" />
							<Max Value="131.25" />
						</MidiControllerRange>
						<AutomationTarget Id="16">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="17">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</GlobalGrooveAmount>
					<CrossFade>
						<LomId Value="0" />
						<Manual Value="0" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="18">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="19">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</CrossFade>
					<SendsListWrapper LomId="0" />
				</Mixer>
				<DeviceChain>
					<Devices />
					<SignalModulations />
				</DeviceChain>
			</DeviceChain>
		</MasterTrack>
		<PreHearTrack>
			<LomId Value="0" />
			<LomIdView Value="0" />
			<IsContentSelectedInDocument Value="false" />
			<PreferredContentViewMode Value="0" />
			<TrackDelay>
				<Value Value="0" />
				<IsValueSampleBased Value="false" />
			</TrackDelay>
			<Name>
				<EffectiveName Value="Master" />
				<UserName Value="" />
				<Annotation Value="" />
				<MemorizedFirstClipName Value="" />
			</Name>
			<Color Value="-1" />
			<AutomationEnvelopes>
				<Envelopes />
			</AutomationEnvelopes>
			<TrackGroupId Value="-1" />
			<TrackUnfolded Value="false" />
			<DevicesListWrapper LomId="0" />
			<ClipSlotsListWrapper LomId="0" />
			<ViewData Value="{}" />
			<TakeLanes>
				<TakeLanes />
				<AreTakeLanesFolded Value="true" />
			</TakeLanes>
			<LinkedTrackGroupId Value="-1" />
			<DeviceChain>
				<AutomationLanes>
					<AutomationLanes>
						<AutomationLane Id="0">
							<SelectedDevice Value="0" />
							<SelectedEnvelope Value="0" />
							<IsContentSelectedInDocument Value="false" />
							<LaneHeight Value="68" />
						</AutomationLane>
					</AutomationLanes>
					<AreAdditionalAutomationLanesFolded Value="false" />
				</AutomationLanes>
				<ClipEnvelopeChooserViewState>
					<SelectedDevice Value="0" />
					<SelectedEnvelope Value="0" />
					<PreferModulationVisible Value="false" />
				</ClipEnvelopeChooserViewState>
				<AudioInputRouting>
					<Target Value="AudioIn/External/S0" />
					<UpperDisplayString Value="Ext. In" />
					<LowerDisplayString Value="1/2" />
				</AudioInputRouting>
				<MidiInputRouting>
					<Target Value="MidiIn/External.All/-1" />
					<UpperDisplayString Value="Ext: All Ins" />
					<LowerDisplayString Value="" />
				</MidiInputRouting>
				<AudioOutputRouting>
					<Target Value="AudioOut/External/S0" />
					<UpperDisplayString Value="Ext. Out" />
					<LowerDisplayString Value="" />
				</AudioOutputRouting>
				<MidiOutputRouting>
					<Target Value="MidiOut/None" />
					<UpperDisplayString Value="None" />
					<LowerDisplayString Value="" />
				</MidiOutputRouting>
				<Mixer>
					<LomId Value="0" />
					<LomIdView Value="0" />
					<IsExpanded Value="true" />
					<On>
						<LomId Value="0" />
						<Manual Value="true" />
						<AutomationTarget Id="20">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<MidiCCOnOffThresholds>
							<Min Value="64" />
							<Max Value="127" />
						</MidiCCOnOffThresholds>
					</On>
					<ModulationSourceCount Value="0" />
					<ParametersListWrapper LomId="0" />
					<Pointee Id="21" />
					<LastSelectedTimeableIndex Value="0" />
					<LastSelectedClipEnvelopeIndex Value="0" />
					<LastPresetRef>
						<Value />
					</LastPresetRef>
					<LockedScripts />
					<IsFolded Value="false" />
					<ShouldShowPresetName Value="false" />
					<UserName Value="" />
					<Annotation Value="" />
					<SourceContext>
						<Value />
					</SourceContext>
					<Sends />
					<Speaker>
						<LomId Value="0" />
						<Manual Value="true" />
						<AutomationTarget Id="22">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<MidiCCOnOffThresholds>
							<Min Value="64" />
							<Max Value="127" />
						</MidiCCOnOffThresholds>
					</Speaker>
					<SoloSink Value="false" />
					<PanMode Value="0" />
					<Pan>
						<LomId Value="0" />
						<Manual Value="0" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="23">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="24">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</Pan>
					<SplitStereoPanL>
						<LomId Value="0" />
						<Manual Value="-1" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="25">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="26">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</SplitStereoPanL>
					<SplitStereoPanR>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="-1" />
							<Max Value="1" />
						</MidiControllerRange>
						<AutomationTarget Id="27">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="28">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</SplitStereoPanR>
					<Volume>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="0.0003162277571" />
							<Max Value="1.99526238" />
						</MidiControllerRange>
						<AutomationTarget Id="29">
							<LockEnvelope Value="0" />
						</AutomationTarget>
						<ModulationTarget Id="30">
							<LockEnvelope Value="0" />
						</ModulationTarget>
					</Volume>
					<ViewStateSesstionTrackWidth Value="93" />
					<CrossFadeState>
						<LomId Value="0" />
						<Manual Value="1" />
						<MidiControllerRange>
							<Min Value="0" />
							<Max Value="2" />
						</MidiControllerRange>
						<AutomationTarget Id="31">
							<LockEnvelope Value="0" />
						</AutomationTarget>
			)lst"
R"lst(		</CrossFadeState>
					<ModulationTarget0 Id="32">
						<LockEnvelope Value="0" />
					</ModulationTarget0>
					<ModulationTarget1 Id="33">
						<LockEnvelope Value="0" />
					</ModulationTarget1>
					<ModulationTarget2 Id="34">
						<LockEnvelope Value="0" />
					</ModulationTarget2>
					<ModulationTarget3 Id="35">
						<LockEnvelope Value="0" />
					</ModulationTarget3>
					<ModulationTarget4 Id="36">
						<LockEnvelope Value="0" />
					</ModulationTarget4>
					<ModulationTarget5 Id="37">
						<LockEnvelope Value="0" />
					</ModulationTarget5>
					<ModulationTarget6 Id="38">
						<LockEnvelope Value="0" />
					</ModulationTarget6>
					<SendsListWrapper LomId="0" />
				</Mixer>
				<DeviceChain>
					<Devices />
					<SignalModulations />
				</DeviceChain>
			</DeviceChain>
		</PreHearTrack>
		<SendsPre />
		<Scenes>
			<Scene Id="0">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="1">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="2">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="3">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="4">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="5">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="6">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
			<Scene Id="7">
				<FollowAction>
					<FollowTime Value="4" />
					<IsLinked Value="true" />
					<LoopIterations Value="1" />
					<FollowActionA Value="4" />
					<FollowActionB Value="0" />
					<FollowChanceA Value="100" />
					<FollowChanceB Value="0" />
					<JumpIndexA Value="0" />
					<JumpIndexB Value="0" />
					<FollowActionEnabled Value="false" />
				</FollowAction>
				<Name Value="" />
				<Annotation Value="" />
				<Color Value="-1" />
				<Tempo Value="@TEMPO@" />
				<IsTempoEnabled Value="false" />
				<TimeSignatureId Value="@SIG@" />
				<IsTimeSignatureEnabled Value="false" />
				<LomId Value="0" />
				<ClipSlotsListWrapper LomId="0" />
			</Scene>
		</Scenes>
		<Transport>
			<PhaseNudgeTempo Value="10" />
			<LoopOn Value="true" />
			<LoopStart Value="0" />
			<LoopLength Value="@LOOP_LENGTH@" />
			<LoopIsSongStart Value="false" />
			<CurrentTime Value="0" />
			<PunchIn Value="false" />
			<PunchOut Value="false" />
			<MetronomeTickDuration Value="0" />
			<DrawMode Value="false" />
		</Transport>
		<SongMasterValues>
			<SessionScrollerPos X="0" Y="0" />
		</SongMasterValues>
		<GlobalQuantisation Value="4" />
		<AutoQuantisation Value="0" />
		<Grid>
			<FixedNumerator Value="1" />
			<FixedDenominator Value="16" />
			<GridIntervalPixel Value="20" />
			<Ntoles Value="2" />
			<SnapToGrid Value="true" />
			<Fixed Value="false" />
		</Grid>
		<ScaleInformation>
			<RootNote Value="0" />
			<Name Value="Major" />
		</ScaleInformation>
		<InKey Value="false" />
		<SmpteFormat Value="0" />
		<TimeSelection>
			<AnchorTime Value="0" />
			<OtherTime Value="0" />
		</TimeSelection>
		<SequencerNavigator>
			<BeatTimeHelper>
				<CurrentZoom Value="@ZOOM@" />
			</BeatTimeHelper>
			<ScrollerPos X="0" Y="0" />
			<ClientSize X="1000" Y="600" />
		</SequencerNavigator>
		<ViewStateLaunchPanel Value="false" />
		<ViewStateEnvelopePanel Value="false" />
		<ViewStateSamplePanel Value="false" />
		<ContentSplitterProperties>
			<Open Value="true" />
			<Size Value="180" />
		</ContentSplitterProperties>
		<ViewStates>
			<SessionIO Value="1" />
			<SessionSends Value="1" />
			<SessionReturns Value="1" />
			<SessionMixer Value="1" />
			<SessionTrackDelay Value="0" />
			<SessionCrossFade Value="0" />
			<SessionShowOverView Value="0" />
			<ArrangerIO Value="1" />
			<ArrangerReturns Value="1" />
			<ArrangerMixer Value="1" />
			<ArrangerTrackDelay Value="0" />
			<ArrangerShowOverView Value="1" />
		</ViewStates>
		<Annotation Value="@ANNOTATION@" />
		<SoloOrPflSavedValue Value="true" />
		<SoloInPlace Value="true" />
		<CrossfadeCurve Value="2" />
		<LatencyCompensation Value="2" />
		<HighlightedTrackIndex Value="0" />
		<GroovePool>
			<LomId Value="0" />
			<Grooves />
		</GroovePool>
		<AutomationMode Value="false" />
		<SnapAutomationToGrid Value="true" />
		<ArrangementOverdub Value="false" />
		<ColorSequenceIndex Value="0" />
		<AutoColorPickerForPlayerAndGroupTracks>
			<NextColorIndex Value="0" />
		</AutoColorPickerForPlayerAndGroupTracks>
		<AutoColorPickerForReturnAndMasterTracks>
			<NextColorIndex Value="0" />
		</AutoColorPickerForReturnAndMasterTracks>
		<ViewData Value="{}" />
		<MidiFoldIn Value="false" />
		<MidiFoldMode Value="0" />
		<MultiClipFocusMode Value="false" />
		<MultiClipLoopBarHeight Value="0" />
		<MidiPrelisten Value="false" />
		<LinkedTrackGroups />
		<AccidentalSpellingPreference Value="3" />
		<PreferFlatRootNote Value="false" />
		<UseWarperLegacyHiQMode Value="false" />
	</LiveSet>
</Ableton>
)lst";

// The search text that xml looks for in the track template, before filling, to put a volume ride
// in its place. It must stay identical to the line there, including the space before the slash and
// the lack of line breaks: if it is not found, the template is used as it is and the ride is left
// out without an error. A track without a ride keeps this element as its empty envelope list. The
// master and pre-hear tracks spread theirs over several lines, and the search does not touch them.
const char* const emptyAutomation = "<AutomationEnvelopes><Envelopes /></AutomationEnvelopes>";

} // namespace RuruvavOzed::LiveSetTemplates
