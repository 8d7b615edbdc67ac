#pragma once
// The fixed text of a Live 11.3 set, with @KEY@ placeholders the Live Set writer fills.

namespace RuruvavOzed::LiveSetTemplates {

extern const char* const head;       // up to the opening tag of Tracks
extern const char* const track;      // an AudioTrack down to its arrangement clip list
extern const char* const clip;       // one AudioClip
extern const char* const trackTail;  // the rest of the AudioTrack
extern const char* const tail;       // master and pre-hear tracks, scenes, transport, the end
extern const char* const emptyAutomation;

} // namespace RuruvavOzed::LiveSetTemplates
