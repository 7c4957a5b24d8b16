#!/bin/sh
# Starts the game on the sample data set: `make run` and the run test both
# start it through here.
# Usage: tools/RunGame.sh <game program> <data tool> <data folder>
#
# The data tool writes the data folder when it is missing or older than the
# tool: "<data folder>.stamp" is touched once the tool has written all of it,
# so a run cut short writes it again next time. The game then runs in the
# data folder and this script ends with its status.

set -eu

if [ $# -ne 3 ]; then
  echo "Usage: $0 <game program> <data tool> <data folder>" >&2
  exit 2
fi

# Absolute, because the game starts in the data folder.
absolute() {
  (cd "$(dirname "$1")" 2>/dev/null && echo "$(pwd)/$(basename "$1")")
}

game=$(absolute "$1") || game=$1
tool=$2
data=$3
stamp="$data.stamp"

for program in "$game" "$tool"; do
  if [ ! -x "$program" ]; then
    echo "$program is not built: \`make release\` builds it." >&2
    exit 1
  fi
done

if [ ! -d "$data" ] || [ ! -f "$stamp" ] || [ "$tool" -nt "$stamp" ]; then
  rm -f "$stamp"
  "$tool" "$data"
  touch "$stamp"
fi

# The same choice the platform layer makes: headless when asked for, or when
# there is no display for a window.
reason=""
if [ "${YOB_HEADLESS:-}" = 1 ]; then
  reason="YOB_HEADLESS=1"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  reason="no display"
fi
if [ -n "$reason" ]; then
  # exec keeps this process's id for the game.
  echo "Yobbozers runs headless ($reason), with no window and no sound: stop it with Ctrl+C or \`kill $$\`."
fi

cd "$data"
exec "$game"
