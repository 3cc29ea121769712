#!/usr/bin/env bash
# check-run-folder.sh SOURCE_DIR DEMO_TOOL: what scripts/run does before it starts the program,
# done twice over one folder, keeps the user's edits of the demo movie and of a glyph; without a
# display it says what to do and fails instead of starting.
set -euo pipefail
source_dir=$1
demo_tool=$2
# shellcheck source=../../scripts/lib/run-folder.sh
source "$source_dir/scripts/lib/run-folder.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/run
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

padloom_prepare_run_folder "$folder" "$demo_tool" "$source_dir/data/glyphs"
[ -s "$folder/demo.smv" ] || fail "the first start makes no demo movie"
[ -e "$folder/A.pat" ] || fail "the first start copies no glyphs"

# The user's work: a byte of the movie's input changed, and a glyph redrawn.
printf '\x7f' | dd of="$folder/demo.smv" bs=1 seek=200 conv=notrunc status=none
printf 'VOP!\x01\x07' >"$folder/A.pat"
cp "$folder/demo.smv" "$work/edited.smv"
cp "$folder/A.pat" "$work/edited.pat"
rm "$folder/B.pat"

padloom_prepare_run_folder "$folder" "$demo_tool" "$source_dir/data/glyphs"
cmp -s "$folder/demo.smv" "$work/edited.smv" || fail "the second start wrote over the edited movie"
cmp -s "$folder/A.pat" "$work/edited.pat" || fail "the second start wrote over the edited glyph"
cmp -s "$folder/B.pat" "$source_dir/data/glyphs/B.pat" || fail "a deleted glyph is not made again"

# No display: a message that says what to do, and failure, not an abort inside the toolkit.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -c \
  "source '$source_dir/scripts/lib/run-folder.sh'; padloom_require_display" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "without a display the check returns $status, not 1"
case "$message" in
  *"xvfb-run scripts/run"*) ;;
  *) fail "the message does not say what to do: $message" ;;
esac
DISPLAY=:0 padloom_require_display || fail "with a display the check fails"
grep -q 'padloom_require_display || exit 1' "$source_dir/scripts/run" ||
  fail "scripts/run does not stop without a display"
grep -q 'padloom_prepare_run_folder' "$source_dir/scripts/run" ||
  fail "scripts/run does not prepare run/ this way"
echo "run/ keeps the user's edits; no display is told"
