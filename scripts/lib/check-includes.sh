#!/usr/bin/env bash
# Fails when a layer includes what it must not: no core folder (every folder of src/ but app/,
# cli/, dialogs/ and widgets/) includes Qt or those four, cli/ includes neither Qt nor the Qt side,
# dialogs/ and widgets/ never include app/, widgets/ never includes dialogs/, and no source climbs
# out of its folder with "../". The build refuses the same includes (cmake/Layers.cmake), but only
# in the files it compiles and only once it gets to them; this grep sees every file before anything
# is built.
# Usage: check-includes.sh [source root, default .]
set -euo pipefail
root=${1:-.}
src="$root/src"
if [ ! -d "$src" ]; then
  echo "check-includes: no folder $src" >&2
  exit 2
fi

status=0
# Prints every include in `folder` that names a header matching the extended regex `header`, under
# `reason`; a hit fails the check.
refuse() {
  local reason=$1 header=$2 folder=$3 hits
  [ -d "$folder" ] || return 0
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*$header" "$folder" || true)
  if [ -n "$hits" ]; then
    echo "check-includes: $reason:" >&2
    echo "$hits" >&2
    status=1
  fi
}

for folder in "$src"/*/; do
  name=$(basename "$folder")
  case "$name" in
    app | dialogs | widgets) ;;
    cli)
      refuse "cli/ includes Qt" '[<"]Q' "$folder"
      refuse "cli/ includes the Qt side" '[<"](app|dialogs|widgets)/' "$folder"
      ;;
    *)
      refuse "the core includes Qt" '[<"]Q' "$folder"
      refuse "the core includes a layer above it" '[<"](app|cli|dialogs|widgets)/' "$folder"
      ;;
  esac
  # A path relative to the file would reach past the include folder that keeps the layer apart.
  refuse "$name/ includes by a path out of its folder" '"\.\./' "$folder"
done
for layer in dialogs widgets; do
  refuse "$layer/ includes app/" '[<"]app/' "$src/$layer"
done
refuse "widgets/ includes dialogs/" '[<"]dialogs/' "$src/widgets"

if [ "$status" -eq 0 ]; then
  echo "check-includes: the layers include only what they may."
fi
exit "$status"
