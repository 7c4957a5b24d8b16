#!/bin/sh
# Runs the build's tests with ctest, then ends with one line that counts them
# test by test: "N passed, N failed", and ", N skipped" when any were. A
# GoogleTest entry (a shard of a program, or a long test alone) counts the
# tests of its report; every other entry counts as one. Exits non-zero when
# anything failed.
# Usage: tests/RunTests.sh <build folder> [ctest arguments...]
#
# No test may drop out of a run unseen: each GoogleTest entry's tests are
# worked out from its program's own list (--gtest_list_tests, less the
# disabled ones; a shard takes every n-th of them, as GoogleTest shards), and
# a test its report does not give counts as failed and is named. A program
# whose listing fails, hangs or lists no test fails its entries. A program
# can end with status 0 before it writes its report (the run-time system's
# exit calls std::exit(0)): that fails its entry, and its output names the
# test it ended in, the suite whose set-up it ended in, or the test after
# which it ended. A program that fails though its report holds no failure is
# named with the suite whose set-up or tear-down failed, or, when it failed
# after writing its report (a crash at exit, a leak found), with the last
# test that ended. Skipped tests are named, as is an entry that skipped
# itself (its SKIP_RETURN_CODE); an entry ctest did not run counts as failed
# and is named too.
#
# No program can hang the run: a listing ends after LUMO_LIST_SECONDS (120
# by default), an entry without a time-out of its own after
# LUMO_TEST_SECONDS (1500). A passing run never waits for either.
#
# The run-time's single-instance lock falls back to XDG_RUNTIME_DIR when a
# program has no lock folder of its own (YOB_RUNTIME_DIR). For the run it
# points to a folder whose lock this script holds, so a test that would take
# the machine-wide lock fails here as it would beside a running game.

set -u
# Test filters hold '*': no word of this script is a file pattern.
set -f
list_seconds=${LUMO_LIST_SECONDS:-120}
test_seconds=${LUMO_TEST_SECONDS:-1500}

build=$(cd "$1" && pwd) || exit 1
shift
results=$build/test-results
rm -rf "$results"
mkdir -p "$results/busy-runtime" "$results/lists"
exec 9> "$results/busy-runtime/DirectLumo.lock"
if ! flock -n 9; then
  echo "cannot hold $results/busy-runtime/DirectLumo.lock"
  exit 1
fi
XDG_RUNTIME_DIR=$results/busy-runtime
export XDG_RUNTIME_DIR
unset YOB_RUNTIME_DIR

# The entries of the build, and those the run chooses.
entry_names() {
  (cd "$build" && ctest -N "$@") | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\)$/\1/p'
}
chosen=$(entry_names "$@")
# The long tests run alone, "<program>:<test pattern>", from every entry of
# the build (a run restricted to some entries still shards the rest by them).
alone=$(entry_names | grep ':')

# What an entry runs: "<program> <filter> <shard index> <shards>" (an
# entry alone is its program's one shard).
entry_run() {
  case "$1" in
    *:*)
      echo "${1%%:*} ${1#*:} 0 1"
      ;;
    *)
      target=${1%.*}
      shard=${1##*.}
      filter=$(printf '%s\n' "$alone" | sed -n "s/^$target:\(.*\)/\1/p" | paste -sd: -)
      echo "$target *${filter:+-$filter} $((${shard%of*} - 1)) ${shard#*of}"
      ;;
  esac
}

# A program's path from GoogleTestPrograms.txt.
program_path() {
  grep "/$1\$" "$build/GoogleTestPrograms.txt" | head -n 1
}

# The file that holds the tests a program lists for a filter, one full name a
# line, in the program's order, the disabled ones left out. A listing that
# failed leaves "<file>.fault" instead, which says how.
list_file() {
  printf '%s/lists/%s.txt' "$results" "$(printf '%s %s' "$1" "$2" | cksum | cut -d' ' -f1)"
}

# Lists a program's tests for a filter into its list file.
list_program() {
  list=$(list_file "$1" "$2")
  path=$(program_path "$1")
  if [ ! -x "$path" ]; then
    echo "the program is missing" > "$list.fault"
    return
  fi
  YOB_HEADLESS=1 timeout -k 5 "$list_seconds" "$path" --gtest_list_tests "--gtest_filter=$2" > "$list.raw" 2> /dev/null
  listed=$?
  case "$listed" in
    0) ;;
    124|137) echo "its listing did not end within $list_seconds s" > "$list.fault"; return ;;
    *) echo "its listing ended with status $listed" > "$list.fault"; return ;;
  esac
  awk '
    /^[^ ]/ { suite = $1; next }
    /^  / {
      test = $1
      if (suite ~ /^DISABLED_|\/DISABLED_/ || test ~ /^DISABLED_|\/DISABLED_/) next
      print suite test
    }' "$list.raw" > "$list.part" && mv "$list.part" "$list"
}

# Every list the run's entries need, side by side, while ctest runs.
list_tests() {
  while read -r name; do
    case "$name" in
      *:*|*.[0-9]*of[0-9]*) ;;
      *) continue ;;
    esac
    set -- $(entry_run "$name")
    list=$(list_file "$1" "$2")
    [ -e "$list.started" ] && continue
    : > "$list.started"
    list_program "$1" "$2" &
  done <<CHOSEN
$chosen
CHOSEN
  wait
}

list_tests &
listing=$!

# ctest shows a passing entry's output only in its own report, and only so
# much of it: the end is kept, where a program that ended early has its last
# "[ RUN ]" line.
run_ctest() {
  report=$1
  shift
  (cd "$build" && ctest --timeout "$test_seconds" --output-on-failure --test-output-size-passed 65536 \
    --test-output-truncation head --output-junit "$report" "$@")
}

# The entries labelled "waits" spend their time waiting, not on a core (on
# a game's start under an X server of their own, on toy programs' hangs, on
# datagrams that never come): they run one at a time in a second ctest
# beside the first, so they hold none of the places (-j) that the others
# share. Its output follows the first's. Neither uses a fixture of the other.
waiting=$(entry_names "$@" -L '^waits$')
if [ -n "$waiting" ]; then
  run_ctest "$results/ctest-waits.xml" "$@" -L '^waits$' -j 1 > "$results/waits.log" 2>&1 &
  waits=$!
  run_ctest "$results/ctest-others.xml" "$@" -LE '^waits$'
  status=$?
  wait "$waits"
  waitsStatus=$?
  echo "The entries that wait, run beside the others one at a time:"
  cat "$results/waits.log"
  [ "$waitsStatus" -eq 0 ] || status=$waitsStatus
  cat "$results/ctest-others.xml" "$results/ctest-waits.xml" > "$results/ctest.xml" 2>/dev/null
else
  run_ctest "$results/ctest.xml" "$@"
  status=$?
fi

wait "$listing"

# ctest's own report: one line per entry, its name and status. ctest says
# "notrun" of an entry it never started (its program missing, a fixture it
# needs failed) and of one that skipped itself (its SKIP_RETURN_CODE, or a
# SKIP_REGULAR_EXPRESSION matched); the latter is "skipped" here.
entries=$(awk '
  function flush() { if (entry != "") print entry " " state; entry = "" }
  /<testcase / {
    flush()
    entry = $0; sub(/.*<testcase name="/, "", entry); sub(/".*/, "", entry)
    state = $0; sub(/.*status="/, "", state); sub(/".*/, "", state)
    next
  }
  /<skipped message="SKIP_/ { if (state == "notrun") state = "skipped" }
  END { flush() }' "$results/ctest.xml" 2>/dev/null)
if [ -z "$entries" ]; then
  echo "no test ran"
  exit 1
fi

# What each entry's output says of its tests, "<entry>\t<kind>\t<name>",
# in order: RUN and END (OK, FAILED or SKIPPED) of a test, SUITE when a
# suite begins (its set-up runs next) and SUITEEND once its tear-down has
# run, TEARDOWN when the test environment's tear-down begins, FAILED for
# each test that it says failed, FAILURE where a failure is reported (inside
# a test or out of one) and SUITEFAILED for each suite whose set-up or
# tear-down it says failed.
awk '
  /<testcase / { entry = $0; sub(/.*<testcase name="/, "", entry); sub(/".*/, "", entry); next }
  /\[ RUN      \] / { test = $0; sub(/.*\[ RUN      \] /, "", test); sub(/ .*/, "", test); print entry "\tRUN\t" test }
  /\[ +(OK|FAILED|SKIPPED) +\] [^ ]+[ ,]/ {
    test = $0; sub(/.*\[ +(OK|FAILED|SKIPPED) +\] /, "", test); sub(/[ ,].*/, "", test); print entry "\tEND\t" test
  }
  /\[  FAILED  \] [^ ]+ \(/ { test = $0; sub(/.*\[  FAILED  \] /, "", test); sub(/ .*/, "", test); print entry "\tFAILED\t" test }
  /\[----------\] [0-9]+ tests? from [^ ]+[[:space:]]*$/ { suite = $0; sub(/.* from /, "", suite); sub(/[[:space:]]*$/, "", suite); print entry "\tSUITE\t" suite }
  /\[----------\] [0-9]+ tests? from [^ ]+ \(/ { suite = $0; sub(/.* from /, "", suite); sub(/ .*/, "", suite); print entry "\tSUITEEND\t" suite }
  /\[----------\] Global test environment tear-down/ { print entry "\tTEARDOWN\t-" }
  /:[0-9]+: Failure[[:space:]]*$/ { print entry "\tFAILURE\t-" }
  /\[  FAILED  \] [^ ]+: SetUpTestSuite or TearDownTestSuite/ {
    suite = $0; sub(/.*\[  FAILED  \] /, "", suite); sub(/: .*/, "", suite); print entry "\tSUITEFAILED\t" suite
  }
' "$results/ctest.xml" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g' \
  > "$results/events.txt"

# Where an entry's program ended, from its output: in a test of its list
# that began and did not end (a line that only looks like GoogleTest's, or
# names a test the program does not have, is not taken for one), in a
# suite's set-up or tear-down, in the environment's tear-down, or between
# suites.
ended_in() {
  awk -F '\t' -v entry="$1" -v list="$2" '
    BEGIN { while ((getline test < list) > 0) listed[test] = 1 }
    $1 != entry { next }
    $2 == "RUN" && ($3 in listed) { open = $3; suite = ""; ended = ""; next }
    $2 == "END" && ($3 in listed) { if ($3 == open) open = ""; done = $3; next }
    $2 == "SUITE" { suite = $3; ended = ""; next }
    $2 == "SUITEEND" { ended = $3; next }
    $2 == "TEARDOWN" { teardown = 1; suite = "" }
    END {
      doneSuite = done; sub(/\.[^.]*$/, "", doneSuite)
      if (open != "") print "ended in " open
      else if (suite != "") print "ended in the set-up of suite " suite (done != "" ? " (after " done " ended)" : "")
      else if (teardown) print "ended in the test environment'"'"'s tear-down, after its tests"
      else if (done != "" && ended != doneSuite) print "ended after " done " ended, in the tear-down of suite " doneSuite
      else if (done != "") print "ended after suite " ended " ended, between suites"
      else print "ended before its first test began"
    }' "$results/events.txt"
}

# The suites whose set-up or tear-down an entry's output says failed, on
# one line: "the set-up of suite <suite>", or its tear-down, as the failure
# came before the suite's first test began or after one (both when it cannot
# tell).
suites_failed() {
  awk -F '\t' -v entry="$1" '
    $1 != entry { next }
    $2 == "SUITE" { suite = $3; began = 0; open = 0; next }
    $2 == "RUN" { began = 1; open = 1; next }
    $2 == "END" { open = 0; next }
    $2 == "SUITEEND" { suite = ""; next }
    $2 == "FAILURE" && suite != "" && !open { where[suite] = began ? "tear-down" : "set-up"; next }
    $2 == "SUITEFAILED" && !($3 in named) { named[$3] = 1; failed[++count] = $3 }
    END {
      for (index_ = 1; index_ <= count; ++index_) {
        part = (failed[index_] in where) ? where[failed[index_]] : "set-up or tear-down"
        line = line (index_ > 1 ? ", " : "") "the " part " of suite " failed[index_]
      }
      print line
    }' "$results/events.txt"
}

# The last test of an entry's list that its output says ended.
last_ended() {
  awk -F '\t' -v entry="$1" -v list="$2" '
    BEGIN { while ((getline test < list) > 0) listed[test] = 1 }
    $1 == entry && $2 == "END" && ($3 in listed) { last = $3 }
    END { print last }' "$results/events.txt"
}

# The tests of one GoogleTest report against the tests the entry was to
# run: "passed failed skipped missing", then "missing <test>", "failed
# <test>" and "skipped <test>" lines.
count_report() {
  awk -v list="$1" -v shard="$3" -v shards="$4" '
    BEGIN {
      while ((getline test < list) > 0) if (listed++ % shards == shard) expected[++count] = test
    }
    /<testcase / {
      test = $0; sub(/.* name="/, "", test); sub(/".*/, "", test)
      suite = $0; sub(/.* classname="/, "", suite); sub(/".*/, "", suite)
      open = ($0 !~ /\/>[[:space:]]*$/); failedNow = 0
      skippedNow = ($0 ~ /result="skipped"/); notRun = ($0 ~ /status="notrun"/)
      if (!notRun) reported[suite "." test] = 1
      if (!open && !notRun) { if (skippedNow) skips[++skipped] = suite "." test; else passed++ }
      next
    }
    /<failure/ { if (open && !failedNow) { failed++; failedNow = 1; failures[failed] = suite "." test } next }
    /<\/testcase>/ {
      if (open && !failedNow && !notRun) { if (skippedNow) skips[++skipped] = suite "." test; else passed++ }
      open = 0
    }
    END {
      for (index_ = 1; index_ <= count; ++index_) if (!(expected[index_] in reported)) missing[++missed] = expected[index_]
      printf "%d %d %d %d\n", passed, failed, skipped, missed
      for (index_ = 1; index_ <= missed; ++index_) print "missing " missing[index_]
      for (index_ = 1; index_ <= failed; ++index_) print "failed " failures[index_]
      for (index_ = 1; index_ <= skipped; ++index_) print "skipped " skips[index_]
    }
  ' "$2"
}

# At most this many names of an entry's missing tests are shown.
shown=20

# The names of one kind ("missing", "failed", "skipped") that count_report
# gave, on one line.
named() {
  printf '%s\n' "$counts" | sed -n "s/^$1 //p" | paste -sd' ' -
}

passed=0
failed=0
skipped=0
missing=0
notRun=0
while read -r name state; do
  [ -n "$name" ] || continue
  case "$name" in
    *:*|*.[0-9]*of[0-9]*)
      if [ "$state" = disabled ]; then
        skipped=$((skipped + 1))
        continue
      fi
      if [ "$state" = skipped ]; then
        echo "$name skipped itself"
        skipped=$((skipped + 1))
        continue
      fi
      set -- $(entry_run "$name")
      program=$1
      list=$(list_file "$1" "$2")
      if [ ! -f "$list" ]; then
        echo "$name: cannot list the tests of $1 (filter $2): $(cat "$list.fault" 2> /dev/null)"
        failed=$((failed + 1))
        continue
      fi
      # A long test run alone that matched no test (renamed, say) would be
      # left out of its program's shards too: that is a failure, as is a
      # program with no test to run.
      if [ ! -s "$list" ]; then
        case "$name" in
          *:*) echo "$name ran no test: its name no longer matches a test of the program" ;;
          *) echo "$name: $1 lists no test (filter $2)" ;;
        esac
        failed=$((failed + 1))
        continue
      fi
      report=$results/$(printf '%s' "$name" | sed 's/[^A-Za-z0-9_]/_/g').xml
      [ -f "$report" ] || report=$results/$name.xml
      [ -f "$report" ] || report=/dev/null
      counts=$(count_report "$list" "$report" "$3" "$4")
      set -- $(printf '%s\n' "$counts" | head -n 1)
      passed=$((passed + $1))
      failed=$((failed + $2 + $4))
      skipped=$((skipped + $3))
      missing=$((missing + $4))
      if [ "$state" = notrun ]; then
        echo "$name was not run"
        notRun=$((notRun + 1))
        [ "$4" -eq 0 ] && failed=$((failed + 1))
      elif [ "$report" = /dev/null ]; then
        echo "$name ended without its report (ctest: $state): it $(ended_in "$name" "$list")"
        said=$(awk -F '\t' -v entry="$name" '$1 == entry && $2 == "FAILED" { print $3 }' "$results/events.txt" |
          paste -sd' ' -)
        [ -n "$said" ] && echo "$name: its output says these failed before it ended: $said"
      fi
      [ "$2" -gt 0 ] && echo "$name: failed: $(named failed)"
      if [ "$4" -gt 0 ]; then
        names=$(named missing | cut -d' ' -f "1-$shown")
        [ "$4" -gt "$shown" ] && names="$names and $(($4 - shown)) more"
        echo "$name: $4 of its tests not reported, counted as failed: $names"
      fi
      [ "$3" -gt 0 ] && echo "$name: skipped: $(named skipped)"
      suites=$(suites_failed "$name")
      [ -n "$suites" ] && echo "$name: $program failed in $suites"
      # A program that failed after its tests reported (a suite's set-up or
      # tear-down failed, a leak found at exit, a crash after the report), or
      # that ended without a report while none of its tests was missing (a
      # shard with no test of its own), counts as one failure more.
      if [ "$state" != notrun ] && [ $(($2 + $4)) -eq 0 ] && { [ "$state" = fail ] || [ "$report" = /dev/null ]; }; then
        failed=$((failed + 1))
        if [ "$report" != /dev/null ] && [ -z "$suites" ]; then
          last=$(last_ended "$name" "$list")
          echo "$name: $program failed after it wrote its report, in which no test failed${last:+ (its last test: $last)}"
        fi
      fi
      ;;
    *)
      case "$state" in
        run) passed=$((passed + 1)) ;;
        fail) failed=$((failed + 1)) ;;
        disabled) skipped=$((skipped + 1)) ;;
        skipped)
          echo "$name skipped itself"
          skipped=$((skipped + 1))
          ;;
        *)
          echo "$name was not run"
          notRun=$((notRun + 1))
          failed=$((failed + 1))
          ;;
      esac
      ;;
  esac
done <<ENTRIES
$entries
ENTRIES

# "N passed, N failed", with ", N skipped" when any were; what else went
# wrong follows in brackets.
counted="$passed passed, $failed failed"
[ "$skipped" -gt 0 ] && counted="$counted, $skipped skipped"
notes=""
[ "$missing" -gt 0 ] && notes="$missing not reported"
[ "$notRun" -gt 0 ] && notes="${notes:+$notes, }$notRun entries not run"
echo "$counted${notes:+ ($notes)}"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
