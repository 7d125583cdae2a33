// Texts of recordings whose points wait when the program ends, and of their rescue copies.
// Looked up at every use.
#pragma once

#include "base/texts/KvLanguage.h"

namespace RecordingText {

// The close question's part about the recordings whose points are only in memory: the
// heading, one line a recording (its file and why it is not saved), then what closing does
// with them: kept in a rescue copy in %1 (the rescue folder), or lost when no folder takes one.
// The "One" texts say it of a single recording.
extern const TLanguageStrings CloseWaitingHeading;
extern const TLanguageStrings CloseWaitingKept;
extern const TLanguageStrings CloseWaitingLost;
extern const TLanguageStrings CloseWaitingHeadingOne;
extern const TLanguageStrings CloseWaitingKeptOne;
extern const TLanguageStrings CloseWaitingLostOne;
// The heading where every one of them is in a rescue copy already (kept while it waited).
extern const TLanguageStrings CloseWaitingCopiedHeading;
extern const TLanguageStrings CloseWaitingCopiedHeadingOne;
// Where the waiting recordings' rescue copies lie in different folders, or some have none:
// the close question's last part is Each, then one line a recording, its file %1 and the
// folder of its copy %2 (EachKept), or its file %1 (EachLost: no copy could be made).
extern const TLanguageStrings CloseWaitingEach;
extern const TLanguageStrings CloseWaitingEachKept;
extern const TLanguageStrings CloseWaitingEachLost;
// The program ended and the recording %1 (its file) could be kept nowhere: %2 the error text.
extern const TLanguageStrings KeptNowhere;
// What the start did with the rescue copies of the last run: the heading (HeadingOne when it
// tells of one copy), then one paragraph a copy. %1 the recording's own file; %2 the copy
// (Waits, WaitsOtherDisk, NotWritten), the error text (NotWritten), the file it was written
// into beside its own (WrittenBeside); %3 its own folder (Waits, WaitsOtherDisk), the copy
// (NotWritten).
extern const TLanguageStrings RescueHeading;
extern const TLanguageStrings RescueHeadingOne;
extern const TLanguageStrings RescueWritten;
extern const TLanguageStrings RescueWrittenBeside;
extern const TLanguageStrings RescueWaits;
extern const TLanguageStrings RescueWaitsOtherDisk;
extern const TLanguageStrings RescueNotWritten;
// %1 the rescue copy (or its note), %2 the error text.
extern const TLanguageStrings RescueUnreadable;
// %1 the note, %2 the file it names, %3 the tracks folder.
extern const TLanguageStrings RescueRefused;
// A rescue copy needed no more that could not be removed (its folder read-only): said after
// RescueWritten or RescueWrittenBeside, %1 the copy, %2 the error text. AlreadySaved: a copy
// whose own file held every point of it already, %1 the own file, %2 the copy; followed by
// CopyNotRemoved.
extern const TLanguageStrings RescueCopyNotRemoved;
extern const TLanguageStrings RescueAlreadySaved;
// A copy told at an earlier start that is still as it was: %1 the copy (or the note).
extern const TLanguageStrings RescueStillKept;

}  // namespace RecordingText
