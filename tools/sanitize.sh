#!/usr/bin/env bash
# Builds the studio's threaded core twice, once with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan) and once with ThreadSanitizer (build/tsan), and runs under each the tests of the
# song model, the engine, recording, the song's owner and the quit, the queued writes, the chat
# store, the audio devices (virtual, JACK, ALSA) and the view kit's own threads (the folder
# listing, the session bus, the desktop's chooser, the file dialog). Any
# report fails the run: it is mended, or, when it lies wholly inside a library not built with the
# sanitizer, listed with its reason in tools/testing/tsan.supp, asan.supp or lsan.supp.
#
#   tools/sanitize.sh                 both trees, every group below
#   tools/sanitize.sh asan|tsan       one tree
#   tools/sanitize.sh tsan -R Chat    extra ctest arguments narrow the run further
#   OXB_SANITIZE_SET=writes tools/sanitize.sh asan
#                                     the queued writes and the song files alone: the core modules
#                                     and those tests' files only, a build of a few minutes (the
#                                     default set, "threads", also builds the studio and its tests);
#                                     CI runs it under tsan (.ci/run)
#   OXB_SANITIZE_SET=studio tools/sanitize.sh tsan
#                                     every test of the studio's own program (OxbaneStudio_studio_tests,
#                                     about 20 min on three cores), but those listed below as bound by
#                                     the sanitizer itself (a list for each tree)
#   OXB_JOBS=N                        compile jobs (4 at most by default: a sanitizer's objects are
#                                     large and its compiles take twice the memory)
#
# The trees build only the modules and test programs the set needs, without benchmarks, with debug
# information so every report names its lines. A test a tree cannot run for a reason of the
# sanitizer's own is named below with that reason (tsan_skips); the audio devices' program runs
# under ThreadSanitizer with options of its own (see where it runs). Each tree's log of reports is in
# build/<tree>/sanitizer-reports/ (one file per test program's process) and counted at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

trees=(asan tsan)
if [[ $# -gt 0 && ( $1 == asan || $1 == tsan ) ]]; then
  trees=("$1")
  shift
fi
set_name=${OXB_SANITIZE_SET:-threads}
jobs=${OXB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

core_modules="Platform;TrackerEngine;LoudnessKit;PedalKit;RuruvavOzed"
# The song's files and how they are written: a file replaced whole and the exports' writer, queued
# writes, atomic files, the take's disk writer, the song's document and takes.
writes_tests='WholeFile|QueuedWrites|QueuedFiles|AtomicFile|DiskWriter|DiskWriterChild|WriteBackErrors|LockFile|SongDocument|SongTakes|TakeCacheTest'
# The audio devices' tests (Platform/Audio): their own program, which uses no Qt.
audio_tests='CycleTimes|VirtualDevice|AlsaDevice|AlsaInterfaces|HardwareWatch|JackServer|JackServerStopped|JackProbeAnswer|JackCancels'
# The view kit's tests (Platform/ViewKit): the threads of its folder listing, its session bus, the
# desktop's chooser and the studio's own file dialog, the accessible faces of its popups, beside the window's.
viewkit_tests='AccessiblePopups|ColorScheme|DesktopChooser|DesktopOpener|Environment|EventLoopTurns|FileDialog|FirstThatFits|FolderListing|LinkService|LocalPath|Popover|Presenter|ReachingTheSessionBus|Reveal|Shapes|Spinner|Stacks|TextFieldMenu'
# The tests a tree leaves out, each for a reason of the sanitizer's, not of the code under test:
# - JackCancels.ADeviceDropped…: it judges where each of libjack's cancels lands by stopping the
#   thread with a signal and waiting (10 s) for the thread's own handler to say where it stands.
#   ThreadSanitizer holds a signal back until the thread next enters a call the runtime sees, and a
#   process thread waits for its cycle in libjack's futex call, which it does not: 13 of 24 devices'
#   cancels "did not answer" (the test's own bound), in a test of 400 s. AddressSanitizer runs it.
tsan_skips='JackCancels\.ADeviceDroppedOnARunningStoppedOrKilledServerLeavesNoThreadCancelledWhereItHoldsALock'
# - FileDialog.AFolderOf20000TakesListsWithoutHoldingTheWindow: a bound of time on the window's
#   thread (16 ms) while the dialog takes in 20,000 rows, which allocate by the ten thousand. The
#   AddressSanitizer tree runs with fast_unwind_on_malloc=0 (see the studio set below), so every
#   allocation unwinds its stack from the unwind tables: the longest turn came to 607 ms; 22 ms with
#   fast_unwind_on_malloc=1; 2.6-6.3 ms built plain. ThreadSanitizer runs it.
asan_skips='FileDialog\.AFolderOf20000TakesListsWithoutHoldingTheWindow'
# Their files in the core's tests.
writes_files='/tests/(Song/(QueuedWrites|AtomicFile|WriteBackError|LockFile|SongDocument|SongTakes|TakeCache)Tests|Engine/DiskWriterTest)\.cpp$'
case "$set_name" in
  writes)
    modules=$core_modules
    core_test_files=$writes_files
    targets=(PlatformFiles_tests RuruvavOzed_tests)
    regex="^($writes_tests)\\."
    ;;
  threads)
    modules="" # the studio needs every module
    core_test_files=""
    targets=(PlatformFiles_tests PlatformAudio_tests PlatformViewKit_tests RuruvavOzed_tests TrackerEngine_tests OxbaneStudio_studio_tests OxbaneStudio_zorlo_tests)
    # The engine's cycle, state and record bank; the engine's owner with its takes; the studio's
    # model as it records, edits takes and opens songs, and as a stopped import's late removal of its
    # files meets a newer file on the take files' thread; the song's owner and the quit's plan, with
    # the long jobs it ends; the chat store and the assistant driving the studio (whose turns record
    # through the same path); the audio devices, their I/O threads and libjack's beside the list's
    # and the caller's; the view kit's threads.
    regex="^($writes_tests|EngineCycle|EngineState|RecordBank|Click|BeatIndex|BeatStart|EngineOwner|EngineOwnerClosed|EngineOwnerRates|EngineOwnerUnlocked|EngineOwnerEnd|SongOwner|QuitPlan|LongJobQuit|Recording|TakesAtOpen|TakeEdits|LongJobStop/LateRemoval|ChatOnTheStudio|ToolsOnTheStudio|ChatStore|$audio_tests|$viewkit_tests)\\."
    ;;
  studio)
    modules=""
    core_test_files=""
    targets=(OxbaneStudio_studio_tests)
    regex="" # the program's tests are picked by their command, below
    # Left out of this set under ThreadSanitizer, each for what the sanitizer does to the program, not
    # for a report:
    # - bounds of time (ThreadSanitizer runs the studio five to fifteen times slower): the longest
    #   turn of the window's thread, the quit's second, the end's second;
    # - bounds of memory (its shadow doubles what every touched page costs): a song's audio memory
    #   and the audition's flat memory;
    # - Termination.AFailedSaveMovesNothing: the studio under a 64-byte RLIMIT_FSIZE. The runtime
    #   keeps the shadow of read-only memory in a file it sizes in /tmp, which the limit leaves empty,
    #   so the first sanitized read of read-only memory (the engine's copy of its own code as it
    #   locks it) takes SIGBUS ("ThreadSanitizer: BUS").
    # - EngineRefusalMessagesDeathTest: it asks that a 64-kB memory-lock limit be said for the engine's
    #   code and for its audio memory. The runtime answers every mlock with success and locks nothing
    #   (its interceptor, shared with AddressSanitizer: "ThreadSanitizer ignores mlock/mlockall/
    #   munlock/munlockall" at verbosity=1), so the code's lock, a plain mlock, reads as done and is
    #   never said; the audio memory's is, as its bank weighs the limit against VmLck before it locks.
    #   Fifteen lines show it: the limit at 64 kB, CAP_IPC_LOCK out of the effective set, then mlock
    #   of 1 MiB: -1 (ENOMEM) built plain, 0 built with -fsanitize=thread or -fsanitize=address.
    # - the tests that start a JACK server and are its clients (SongInterface, JackBuffer, JackHotPlug,
    #   DeviceRefreshOffTheWindow): this program runs with ignore_noninstrumented_modules, which Qt
    #   needs, and under it a libjack thread cancelled inside an intercepted call (each client's close
    #   cancels one in its read) ends "with ignores enabled", which no suppression reaches: the runtime
    #   kills the process (tools/testing/tsan.supp shows it with a bare client). In one run of the set
    #   it killed 4 of these 13 tests (the Tuner's on a stopped server, three of JackBuffer's), as
    #   their clients closed; which ones is chance. The JACK device and libjack's threads beside the
    #   list's are run without that option, in the audio devices' program (the "threads" set).
    tsan_studio_left_out='^(SongInterface\..*|JackBuffer\..*|JackHotPlug\..*|DeviceRefreshOffTheWindow\..*|StudioScreen\.SwitchingTheAppearanceWithALongAnswerHoldsTheWindowNoTurnLong|SettingsKeyAtTheEndDeathTest\.AStalledKeyringHoldsTheQuitASecondAtMostAndLosesNoForget|ProcessEnd\.EndsWithinASecondBesideBusyCoresWhateverPriorityItsThreadsRunAt|SongAudioMemory\.SixteenTracksOfAMinuteOpenWithoutTheirSamplesInMemory|BoardsOnAFullDisk\.TheMixAndTheAuditionReadTheTakeABlockAtATime|Termination\.AFailedSaveMovesNothing|EngineRefusalMessagesDeathTest\..*)$'
    # Left out of it under AddressSanitizer, each for what the sanitizer does to the program:
    # - EngineRefusalMessagesDeathTest: the runtime's mlock, as above.
    # - bounds of time on the window's thread with a long answer: this tree runs with
    #   fast_unwind_on_malloc=0 (the leak list's entries need whole stacks), so every allocation
    #   unwinds its stack from the unwind tables, and a long answer's parse and layout allocate by the
    #   hundred thousand. Its longest turn came to 250-1080 ms against 200 (OpenChat's two), the
    #   window's close to 2.5 s against 1 s, a slow model list's read past its wait, the leaving's and
    #   the appearance switch's longest turns to 250-265 ms; each of these passed in the same tree with
    #   fast_unwind_on_malloc=1 (9.8, 9.0, 6.2, 15, 26 and 17 s).
    # - the same cost on other turns of the window's thread, each passing in the same tree with
    #   fast_unwind_on_malloc=1 (one run of each beside the set's own, three of the drop's): a drop's
    #   attachments taken in, the event loop still for 152-234 ms against 50 (two of three runs; 3 of
    #   3 passed fast); the click on the Tuner or the Interface screen with a stopped
    #   JACK server, 395-824 ms against 200, and the longest turn after it 310-641 ms against 200 (the
    #   device refresh's test and three of SongInterface's; all seven of SongInterface's pass fast,
    #   in 3-33 s); the Settings screen shown again over a block-rich answer of 1.1 MB, whose drawing
    #   did not end within the test's 120 s (645 s in all; 160 s fast).
    asan_studio_left_out='^(EngineRefusalMessagesDeathTest\..*|OpenChat\.OneLongRunOfProseIsDrawnInShortTurns|OpenChat\.ALongAnswerRichInBlocksIsDrawnInShortTurns|StudioScreen\.ClosingAChatWithALongAnswerHoldsTheWindowNoTurnLong|Composer\.AModelListThatFailedIsReadAgainWhileTheComposerShows|StudioScreen\.LeavingALongAnswerHoldsTheWindowNoTurnLong|StudioScreen\.SwitchingTheAppearanceWithALongAnswerHoldsTheWindowNoTurnLong|OpenChat\.ADropReadsOnlyWhatAnAttachmentHoldsOffTheMainThread|DeviceRefreshOffTheWindow\.AStoppedJackServerHoldsNeitherTheTunerNorTheInterfaceScreen|SongInterface\.TheTunerOnAStoppedServerNeverHoldsTheWindowAndHearsItsInputOnceItGoesOn|SongInterface\.AStoppedServerNeverHoldsTheWindowAndTheSongPlaysOnItOnceItGoesOn|SongInterface\.AScanTheServerKeepsNeverHoldsANewerPickOfAnInterface|StudioScreen\.LeavingWhileABlockRichAnswerStreamsNeverLaysOutWhatWent)$'
    ;;
  *)
    echo "OXB_SANITIZE_SET is threads, writes or studio, not '$set_name'" >&2
    exit 2
    ;;
esac

status=0
for tree in "${trees[@]}"; do
  build="build/$tree"
  reports="$root/$build/sanitizer-reports"
  # These trees build without a warning (the false -Wmaybe-uninitialized the instrumentation brings
  # is off in them: CMakeLists.txt), but not with -Werror, under CI=true neither: GCC's manual advises
  # against it with the sanitizers, whose instrumentation can bring new false warnings with any new
  # code. A warning here is one to read in the log.
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXB_BENCH=OFF -DOXB_WERROR=OFF)
  if [[ $tree == asan ]]; then
    args+=(-DOXB_SANITIZE=ON -DOXB_TSAN=OFF)
  else
    args+=(-DOXB_TSAN=ON -DOXB_SANITIZE=OFF)
  fi
  if [[ -n $modules ]]; then
    args+=("-DOXB_MODULES=$modules")
  else
    args+=(-UOXB_MODULES)
  fi
  args+=("-DOXB_CORE_TEST_FILES=$core_test_files")
  echo "== $tree: configure and build ${targets[*]} with $jobs jobs"
  cmake -S . -B "$build" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"

  rm -rf "$reports"
  mkdir -p "$reports"
  # Every process writes its reports to a file of its own (log_path adds the pid), so reports of a
  # test's child programs are kept too and a report is counted even where a test passes.
  if [[ $tree == asan ]]; then
    # verify_asan_link_order=0: the slow-disk tests preload tools/testing/SlowSync.cpp's library
    # into the programs they start (LD_PRELOAD), and the runtime, linked into those programs,
    # refuses to start behind a preloaded library ("ASan runtime does not come first in initial
    # library list") unless told not to check. The runtime is in the program itself, so it is
    # there before any library the program loads; the preload's calls reach the runtime's own
    # (its functions find the next definition, which is the runtime's), and the slow disk's own
    # test (SlowSync.HoldsAndRecordsEveryCallItNames) passes in this tree with it.
    export ASAN_OPTIONS="log_path=$reports/asan:suppressions=$root/tools/testing/asan.supp:fast_unwind_on_malloc=0:detect_stack_use_after_return=0:abort_on_error=0:verify_asan_link_order=0"
    export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$root/tools/testing/lsan.supp"
    unset TSAN_OPTIONS
    runner=()
  else
    # die_after_fork=0: Qt 6.4 starts a QProcess with clone(CLONE_VM|CLONE_VFORK) from Qt Core, which
    # is not built with the sanitizer; the child runs in its parent's memory through the runtime's
    # fork hooks, and the runtime (GCC 12's) then takes the parent for a child of a fork made with
    # threads and kills it at its next new thread ("starting new threads after multi-threaded fork is
    # not supported"). Fifteen lines of Qt alone show it: a thread running, QProcess::start and
    # waitForFinished, then std::thread. No fork of ours goes on without exec or _exit.
    export TSAN_OPTIONS="log_path=$reports/tsan:suppressions=$root/tools/testing/tsan.supp:ignore_noninstrumented_modules=1:die_after_fork=0:second_deadlock_stack=1:history_size=4"
    unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
    # GCC 12's ThreadSanitizer runtime knows the address layout of kernels that place a program's
    # mappings with up to 28 random bits; where the kernel uses more (vm.mmap_rnd_bits 30 or 32, as
    # recent kernels may), a library or stack lands where the runtime's shadow memory must go and the
    # program dies before main. There the tests and what they start run without address
    # randomisation (setarch -R, a personality their children inherit) rather than with a
    # machine-wide sysctl that needs root and changes every other program on the machine.
    runner=()
    if [[ $(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28) -gt 28 ]]; then
      runner=(setarch "$(uname -m)" -R)
    fi
  fi
  if [[ $set_name == studio ]]; then
    # The program's tests carry the studio's label with a few others (the desktop and 3D tests,
    # which start other programs): those and the ones left out above are named to ctest apart.
    apart=$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, re, sys
tests = json.load(sys.stdin)["tests"]
def labels(test):
    return next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
others = [test["name"] for test in tests if "OxbaneStudio" in labels(test)
          and not any(part.endswith("/OxbaneStudio_studio_tests") for part in test.get("command", []))]
print("^(" + "|".join(re.sub(r"([][.*+?^$|(){}\\])", r"\\\1", name) for name in others) + ")$")')
    left_out=${tree}_studio_left_out
    selection=(-L '^OxbaneStudio$' -E "$apart|${!left_out}")
  else
    selection=(-R "$regex")
    if [[ $set_name == threads && $tree == asan ]]; then
      selection+=(-E "^(${asan_skips})\$")
    fi
  fi
  echo "== $tree: tests ${regex:-of the studio program}"
  set +e
  # The tests' own output is kept beside the report files: a report the runtime prints instead of
  # logging (UBSan's, in a tree it shares with ASan) is counted from it too.
  output="$reports/ctest-output.log"
  (cd "$build" && "${runner[@]}" ctest --output-on-failure --timeout 1800 -j "$jobs" "${selection[@]}" -LE '^PlatformAudio$' "$@") 2>&1 | tee "$output"
  tests_status=${PIPESTATUS[0]}
  if [[ $set_name == threads ]]; then
    # The audio devices' program uses no Qt, and runs under ThreadSanitizer without
    # ignore_noninstrumented_modules: with it, a thread libjack cancels inside a call the runtime
    # intercepts (every client's close does) ends "with ignores enabled" and the runtime kills the
    # program (tools/testing/tsan.supp shows it). Without it, libjack's calls of the intercepted
    # functions (its allocations, copies, locks, descriptors) are checked too.
    audio_options=()
    skipped=()
    if [[ $tree == tsan ]]; then
      audio_options=(env "TSAN_OPTIONS=$TSAN_OPTIONS:ignore_noninstrumented_modules=0")
      skipped=(-E "^(${tsan_skips})\$")
    fi
    (cd "$build" && "${audio_options[@]}" "${runner[@]}" ctest --output-on-failure --timeout 1800 -j "$jobs" -R "$regex" -L '^PlatformAudio$' "${skipped[@]}" "$@") 2>&1 | tee -a "$output"
    audio_status=${PIPESTATUS[0]}
    if [[ $tests_status -eq 0 ]]; then
      tests_status=$audio_status
    fi
  fi
  set -e
  # "finished with ignores enabled" is a report too: the runtime kills the process there.
  # Each report is either in a log file or in the output, never in both.
  logged=$(find "$reports" -type f ! -name ctest-output.log -exec cat {} + 2>/dev/null | grep -cE '^WARNING: ThreadSanitizer|==[0-9]+==ThreadSanitizer: .*Dying|^ThreadSanitizer: .*finished with ignores enabled|^==[0-9]+==ERROR: (Address|Leak|Thread)Sanitizer|: runtime error: ' || true)
  printed=$(grep -cE ': runtime error: ' "$output" 2>/dev/null || true)
  count=$(( logged + printed ))
  echo "== $tree: $count sanitizer reports (in $build/sanitizer-reports)"
  if [[ $tests_status -ne 0 || $count -ne 0 ]]; then
    status=1
  fi
done
exit $status
