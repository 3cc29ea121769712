# Used by scripts/run: the folder the program starts in, and the check for a display.
# shellcheck shell=bash

# Fills the folder $1 with what the program needs there, making only what is absent: the glyph
# files of data/glyphs ($3) and a demo movie demo.smv written by the tool $2. What the user changed
# there (an edited movie, a redrawn glyph) stays as it is.
padloom_prepare_run_folder() {
  local folder=$1 demo_tool=$2 glyphs=$3
  mkdir -p "$folder"
  local glyph
  for glyph in "$glyphs"/*.pat; do
    if [ ! -e "$folder/$(basename "$glyph")" ]; then
      cp "$glyph" "$folder/"
    fi
  done
  if [ ! -e "$folder/demo.smv" ]; then
    "$demo_tool" "$folder/demo.smv"
  fi
}

# Returns 0 when a window can be shown; otherwise says what to do and returns 1.
padloom_require_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    return 0
  fi
  echo "No display found: start scripts/run in a desktop session, or without one as" \
    "xvfb-run scripts/run (Debian package xvfb)." >&2
  return 1
}
