#!/bin/sh
# The test runners' own test. A toy GoogleTest program (RunnerToy.cpp) is
# registered in toy build folders as every test program is (ToyBuild.cmake),
# and tests/RunTests.sh and tests/RunAlone.sh run over them, once for each
# way the toy can go wrong (LUMO_TOY). Each run must end with the verdict
# expected (a run with a fault in it fails), say the line expected (the
# fault named) and not say a line that would name the wrong test. The runs
# go four at a time, each in a folder of its own; the bounds on the listings
# and the tests are a few seconds, so a hang costs only that. At 4 s the
# passing toy's listing once ran out of time while other tests ran beside
# it, and at 10 s with all 25 runs started together on two cores.
# Usage: tests/runners/RunnersTest.sh <source folder> <toy program> <work folder>

set -u
source=$1
toy=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
bound=10

# run <runner> <way> <program>: the runner over a build folder of its own in
# which <program> is registered; its output and status land in the folder.
run() {
  folder=$work/$1-$2
  mkdir -p "$folder/source"
  # A plain entry beside the toy's, for the ways that have one: it skips
  # itself, or fails with another status than its skip code.
  entryStatus=""
  case "$2" in
    entry-skips) entryStatus=77 ;;
    entry-fails) entryStatus=1 ;;
  esac
  cat > "$folder/source/CMakeLists.txt" <<LISTS
cmake_minimum_required(VERSION 3.25)
project(RunnerToys LANGUAGES NONE)
set(LUMO_SOURCE "$source")
set(TOY_NAME runner_toy)
set(TOY_PROGRAM "$3")
set(TOY_ENTRY_STATUS "$entryStatus")
include("$source/tests/runners/ToyBuild.cmake")
LISTS
  if ! cmake -S "$folder/source" -B "$folder/build" > "$folder/configure.txt" 2>&1; then
    cat "$folder/configure.txt"
    echo 2 > "$folder/status"
    return
  fi
  runner=$1
  way=$2
  case "$runner" in
    RunTests.sh) set -- "$folder/build" ;;
    RunAlone.sh) set -- "$folder/build" 2 ;;
  esac
  LUMO_TOY=$way LUMO_LIST_SECONDS=$bound LUMO_TEST_SECONDS=$bound sh "$source/tests/$runner" "$@" \
    > "$folder/output.txt" 2>&1
  echo $? > "$folder/status"
}

# expect <runner> <way> <passes|fails> <line it must say> [<line it must not say>]
failures=0
expect() {
  folder=$work/$1-$2
  status=$(cat "$folder/status")
  fault=""
  if [ "$status" -eq 2 ]; then
    fault="its toy build could not be made"
  elif [ "$3" = passes ] && [ "$status" -ne 0 ]; then
    fault="failed the run"
  elif [ "$3" = fails ] && [ "$status" -eq 0 ]; then
    fault="passed the run"
  elif ! grep -qF -- "$4" "$folder/output.txt"; then
    fault="did not say \"$4\""
  elif [ -n "${5:-}" ] && grep -qF -- "$5" "$folder/output.txt"; then
    fault="said \"$5\""
  fi
  if [ -n "$fault" ]; then
    echo "$1 over a toy that $2: $fault; its output:"
    sed 's/^/    /' "$folder/output.txt"
    failures=$((failures + 1))
  fi
}

# <runner>|<way the toy goes>|<verdict>|<line it must say>|<line it must not say>
cases=$(cat <<CASES
RunTests.sh|passes|passes|3 passed, 0 failed|
RunTests.sh|skips|passes|skipped: Toy.Skips|
RunTests.sh|skips|passes|3 passed, 0 failed, 1 skipped|
RunTests.sh|entry-skips|passes|3 passed, 0 failed, 1 skipped|was not run
RunTests.sh|entry-skips|passes|ToyPlainEntry skipped itself|
RunTests.sh|entry-fails|fails|3 passed, 1 failed|skipped
RunTests.sh|exits-before-listing|fails|runner_toy lists no test|
RunTests.sh|no-tests|fails|runner_toy lists no test|
RunTests.sh|list-hangs|fails|its listing did not end within $bound s|
RunTests.sh|test-hangs|fails|ended in Toy.Hangs|
RunTests.sh|crashes|fails|ended in Toy.Crashes|
RunTests.sh|set-up-aborts|fails|ended in the set-up of suite SetUp|ended in Toy.
RunTests.sh|set-up-fails|fails|runner_toy failed in the set-up of suite SetUp|tear-down of suite SetUp
RunTests.sh|tear-down-fails|fails|runner_toy failed in the tear-down of suite TearDown|set-up of suite TearDown
RunTests.sh|crashes-after-report|fails|runner_toy:Long.Runs: runner_toy failed after it wrote its report, in which no test failed (its last test: Long.Runs)|
RunTests.sh|tear-down-exits|fails|ended after TearDown.Ends ended, in the tear-down of suite TearDown|
RunTests.sh|fake-run-line|fails|ended in Toy.PrintsAFakeRunLine|ended in Fake.Impostor
RunTests.sh|fails-then-exits-0|fails|its output says these failed before it ended: Toy.Fails|
RunTests.sh|long-renamed|fails|runner_toy:Long.Runs ran no test|
RunTests.sh|is-gone|fails|cannot list the tests of runner_toy|
RunAlone.sh|passes|passes|3 passed, 0 failed|
RunAlone.sh|skips|passes|SKIPPED Toy.Skips|
RunAlone.sh|skips|passes|3 passed, 0 failed, 1 skipped|
RunAlone.sh|exits-before-listing|fails|runner_toy lists no test|
RunAlone.sh|list-hangs|fails|its listing did not end within $bound s|
RunAlone.sh|test-hangs|fails|FAILED Toy.Hangs (it did not end within $bound s)|
RunAlone.sh|crashes|fails|FAILED Toy.Crashes|
RunAlone.sh|set-up-fails|fails|FAILED SetUp.PassesAfterAFailedSetUp|
RunAlone.sh|crashes-after-report|fails|FAILED Long.Runs|
RunAlone.sh|is-gone|fails|cannot list the tests of|
CASES
)

# Each runner over each way the table names, once, a few side by side; a
# toy that "is-gone" is registered at a path where no program is. All of
# them at once, each configuring a build and running its own ctest, kept
# the passing toy's listing past its bound on two busy cores: a slot is
# taken from the pipe below before a run starts and given back when it
# ends.
printf '%s\n' "$cases" | cut -d'|' -f1,2 | sort -u > "$work/runs.txt"
mkfifo "$work/slots"
exec 3<> "$work/slots"
slot=0
while [ "$slot" -lt 4 ]; do
  echo >&3
  slot=$((slot + 1))
done
while IFS='|' read -r runner way; do
  program=$toy
  [ "$way" = is-gone ] && program=$work/gone/runner_toy
  read -r _ <&3
  { run "$runner" "$way" "$program"; echo >&3; } &
done < "$work/runs.txt"
wait
exec 3>&-

while IFS='|' read -r runner way verdict says saysNot; do
  expect "$runner" "$way" "$verdict" "$says" "$saysNot"
done <<CASES
$cases
CASES
[ "$failures" -eq 0 ] && echo "the runners failed and named every fault of the toy"
[ "$failures" -eq 0 ]
