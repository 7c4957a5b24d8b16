#!/bin/sh
# Runs the build's tests with ctest, then ends with one line that counts them
# test by test: "N passed, N failed". A GoogleTest entry (a shard of a
# program, or a long test alone) counts the tests of its report; every other
# entry counts as one. Exits non-zero when anything failed.
# Usage: tests/RunTests.sh <build folder> [ctest arguments...]
#
# No test may drop out of a run unseen: each GoogleTest entry's tests are
# worked out from its program's own list (--gtest_list_tests, less the
# disabled ones; a shard takes every n-th of them, as GoogleTest shards), and
# a test its report does not give counts as failed and is named. A program
# can end with status 0 before it writes its report (the run-time system's
# exit calls std::exit(0)): then every test of the entry is missing, and the
# last "[ RUN ]" line of its output names the test that ended it. An entry
# ctest did not run counts as failed and is named too.
#
# The run-time's single-instance lock falls back to XDG_RUNTIME_DIR when a
# program has no lock folder of its own (YOB_RUNTIME_DIR). For the run it
# points to a folder whose lock this script holds, so a test that would take
# the machine-wide lock fails here as it would beside a running game.

set -u
# Test filters hold '*': no word of this script is a file pattern.
set -f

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
# line, in the program's order, the disabled ones left out.
list_file() {
  printf '%s/lists/%s.txt' "$results" "$(printf '%s %s' "$1" "$2" | cksum | cut -d' ' -f1)"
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
    path=$(program_path "$1")
    (
      YOB_HEADLESS=1 "$path" --gtest_list_tests "--gtest_filter=$2" > "$list.raw" 2> /dev/null &&
        awk '
          /^[^ ]/ { suite = $1; next }
          /^  / {
            test = $1
            if (suite ~ /^DISABLED_|\/DISABLED_/ || test ~ /^DISABLED_|\/DISABLED_/) next
            print suite test
          }' "$list.raw" > "$list"
    ) &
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
(cd "$build" && ctest --output-on-failure --test-output-size-passed 65536 --test-output-truncation head \
  --output-junit "$results/ctest.xml" "$@")
status=$?

wait "$listing"

# ctest's own report: one line per entry, its name and status.
entries=$(sed -n 's/.*<testcase name="\([^"]*\)".*status="\([a-z]*\)".*/\1 \2/p' "$results/ctest.xml" 2>/dev/null)
if [ -z "$entries" ]; then
  echo "no test ran"
  exit 1
fi

# The last "[ RUN ]" line of each entry's output, "<entry>\tRUN\t<line>",
# and the tests its output says failed, "<entry>\tFAILED\t<test>".
awk '
  /<testcase / {
    entry = $0; sub(/.*<testcase name="/, "", entry); sub(/".*/, "", entry); last[entry] = ""; next
  }
  /\[ RUN      \]/ { line = $0; sub(/.*\[ RUN/, "[ RUN", line); last[entry] = line }
  /\[  FAILED  \] [^ ]+ \(/ {
    test = $0; sub(/.*\[  FAILED  \] /, "", test); sub(/ .*/, "", test); printf "%s\tFAILED\t%s\n", entry, test
  }
  END { for (entry in last) if (last[entry] != "") printf "%s\tRUN\t%s\n", entry, last[entry] }
' "$results/ctest.xml" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g' \
  > "$results/last-run.txt"

# The tests of one GoogleTest report against the tests the entry was to
# run: "passed failed skipped missing", then "missing <test>" and "failed
# <test>" lines.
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
      if (!open && !notRun) { if (skippedNow) skipped++; else passed++ }
      next
    }
    /<failure/ { if (open && !failedNow) { failed++; failedNow = 1; failures[failed] = suite "." test } next }
    /<\/testcase>/ {
      if (open && !failedNow && !notRun) { if (skippedNow) skipped++; else passed++ }
      open = 0
    }
    END {
      for (index_ = 1; index_ <= count; ++index_) if (!(expected[index_] in reported)) missing[++missed] = expected[index_]
      printf "%d %d %d %d\n", passed, failed, skipped, missed
      for (index_ = 1; index_ <= missed; ++index_) print "missing " missing[index_]
      for (index_ = 1; index_ <= failed; ++index_) print "failed " failures[index_]
    }
  ' "$2"
}

# At most this many names of an entry's missing tests are shown.
shown=20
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
      set -- $(entry_run "$name")
      list=$(list_file "$1" "$2")
      if [ ! -f "$list" ]; then
        echo "$name: cannot list the tests of $1 (filter $2)"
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
        last=$(awk -F '\t' -v entry="$name" '$1 == entry && $2 == "RUN" { print $3 }' "$results/last-run.txt")
        echo "$name ended without its report (ctest: $state); the last test it began: ${last:-none}"
        said=$(awk -F '\t' -v entry="$name" '$1 == entry && $2 == "FAILED" { print $3 }' "$results/last-run.txt" |
          paste -sd' ' -)
        [ -n "$said" ] && echo "$name: its output says these failed before it ended: $said"
      fi
      if [ "$2" -gt 0 ]; then
        echo "$name: failed: $(printf '%s\n' "$counts" | sed -n 's/^failed //p' | paste -sd' ' -)"
      fi
      if [ "$4" -gt 0 ]; then
        names=$(printf '%s\n' "$counts" | sed -n 's/^missing //p' | head -n "$shown" | paste -sd' ' -)
        [ "$4" -gt "$shown" ] && names="$names and $(($4 - shown)) more"
        echo "$name: $4 of its tests not reported, counted as failed: $names"
      fi
      # A program that failed after its tests reported (a leak found at
      # exit, a crash before the report) counts as one failure more.
      if [ "$state" = fail ] && [ $(($2 + $4)) -eq 0 ]; then
        failed=$((failed + 1))
      fi
      # A long test run alone that matched no test (renamed, say) would be
      # left out of its program's shards too: that is a failure.
      case "$name" in
        *:*)
          if [ $(($1 + $2 + $3 + $4)) -eq 0 ]; then
            echo "$name ran no test: its name no longer matches a test of the program"
            failed=$((failed + 1))
          fi
          ;;
      esac
      ;;
    *)
      case "$state" in
        run) passed=$((passed + 1)) ;;
        fail) failed=$((failed + 1)) ;;
        disabled) skipped=$((skipped + 1)) ;;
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

notes=""
[ "$missing" -gt 0 ] && notes="$missing not reported"
[ "$notRun" -gt 0 ] && notes="${notes:+$notes, }$notRun entries not run"
[ "$skipped" -gt 0 ] && notes="${notes:+$notes, }$skipped skipped"
echo "$passed passed, $failed failed${notes:+ ($notes)}"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
