#!/bin/sh
# Fails when a program does not take a subsystem from its shared library:
# when it does not need the library (a linker that found no symbol to take
# from it drops it), when its dynamic section takes no symbol the library
# exports (a sanitizer build keeps every library it was linked with, needed
# or not, and a stripped program still has its dynamic symbols), or when it
# defines a function or variable of the subsystem's archive, that is, it
# links a copy of the subsystem's code of its own, with globals apart from
# the library's. A program without a symbol table (stripped) fails: what
# code it carries cannot be told.
# Usage: cmake/CheckProgramLibraries.sh [--remove] <program> <library file> <archive> [<library file> <archive>]...
# With --remove a program that fails is deleted, as a failed link leaves
# none: the next build makes it again and fails again.
# Only the archive's own strong definitions count: inline functions and
# template instances (weak) and file-local helpers are compiled into every
# user of a header alike.

set -u
remove=no
if [ "${1:-}" = "--remove" ]; then
  remove=yes
  shift
fi
if [ $# -lt 3 ] || [ $(($# % 2)) -ne 1 ]; then
  echo "usage: $0 [--remove] <program> <library file> <archive> [<library file> <archive>]..." >&2
  exit 2
fi
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p') || exit 2
# Each name once; the linked program turns hidden definitions into local
# ones, so every defined symbol counts whatever its binding.
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
status=0
if ! readelf -S "$program" | grep -q ' \.symtab '; then
  echo "$program has no symbol table: whether it carries a copy of a library's code cannot be checked" >&2
  status=1
fi
nm --defined-only "$program" 2> /dev/null | awk 'NF == 3 { print $3 }' | LC_ALL=C sort -u > "$scratch/program"
nm -D --undefined-only "$program" | awk '{ print $NF }' | LC_ALL=C sort -u > "$scratch/imports" || exit 2
while [ $# -gt 0 ]; do
  libraryFile=$1
  library=$(basename "$1")
  archive=$2
  shift 2
  if ! printf '%s\n' "$needed" | grep -qxF "$library"; then
    echo "$program does not need $library: it takes nothing from the library" >&2
    status=1
  else
    nm -D --defined-only "$libraryFile" | awk 'NF == 3 { print $3 }' | LC_ALL=C sort -u > "$scratch/exports" || exit 2
    if [ -z "$(LC_ALL=C comm -12 "$scratch/imports" "$scratch/exports")" ]; then
      echo "$program takes no symbol of $library through its dynamic section: it takes nothing from the library" >&2
      status=1
    fi
  fi
  nm --defined-only "$archive" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[BDGRST]$/ { print $3 }' |
    LC_ALL=C sort -u > "$scratch/archive"
  if [ ! -s "$scratch/archive" ]; then
    echo "$archive defines nothing" >&2
    exit 2
  fi
  copied=$(LC_ALL=C comm -12 "$scratch/program" "$scratch/archive")
  if [ -n "$copied" ]; then
    count=$(printf '%s\n' "$copied" | wc -l)
    echo "$program defines $count symbols of $(basename "$archive"), which it should take from $library:" >&2
    printf '%s\n' "$copied" | c++filt | head -n 20 | sed 's/^/  /' >&2
    status=1
  fi
done
if [ $status -ne 0 ] && [ $remove = yes ]; then
  rm -f "$program"
fi
exit $status
