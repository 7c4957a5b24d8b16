#!/bin/sh
# The library check (cmake/CheckProgramLibraries.sh) on toy programs: it
# passes the one that takes the subsystem from the library and fails each
# that carries a copy of it, stripped or not, with the reason named.
# Usage: LibraryCheckTest.sh <check> <library> <archive> <user> <copier> <copy-only> <work folder>

set -u
check=$1
library=$2
archive=$3
work=$7
rm -rf "$work"
mkdir -p "$work"
failures=0

# expect <passes|fails> <program> <what the check must say>
expect() {
  sh "$check" "$2" "$library" "$archive" > "$work/said.txt" 2>&1
  status=$?
  if { [ "$1" = passes ] && [ "$status" -ne 0 ]; } || { [ "$1" = fails ] && [ "$status" -ne 1 ]; } ||
    { [ -n "$3" ] && ! grep -qF -- "$3" "$work/said.txt"; }; then
    echo "the check on $2 should have $1 saying \"$3\"; it ended with status $status, saying:"
    sed 's/^/    /' "$work/said.txt"
    failures=$((failures + 1))
  fi
}

# stripped <program>: a stripped copy's path.
stripped() {
  strip -o "$work/$(basename "$1")" "$1" && echo "$work/$(basename "$1")"
}

expect passes "$4" ""
expect fails "$5" "defines 1 symbols of $(basename "$archive")"
expect fails "$(stripped "$4")" "has no symbol table"
expect fails "$(stripped "$5")" "has no symbol table"
expect fails "$6" "takes no symbol of $(basename "$library") through its dynamic section"
expect fails "$(stripped "$6")" "takes no symbol of $(basename "$library") through its dynamic section"
[ "$failures" -eq 0 ]
