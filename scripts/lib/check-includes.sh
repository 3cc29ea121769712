#!/usr/bin/env bash
# Fails when a layer includes what it must not: no core folder (every folder of src/ but the Qt
# layer's app/, dialogs/ and widgets/) includes a Qt header, dialogs/ and widgets/ never include
# app/, and widgets/ never includes dialogs/. Usage: check-includes.sh [source root, default .]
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
  case "$(basename "$folder")" in
    app | dialogs | widgets) ;;
    *) refuse "the core includes Qt" '[<"]Q' "$folder" ;;
  esac
done
for layer in dialogs widgets; do
  refuse "$layer/ includes app/" '[<"]app/' "$src/$layer"
done
refuse "widgets/ includes dialogs/" '[<"]dialogs/' "$src/widgets"

if [ "$status" -eq 0 ]; then
  echo "check-includes: the layers include only what they may."
fi
exit "$status"
