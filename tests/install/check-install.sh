#!/usr/bin/env bash
# check-install.sh CMAKE BUILD_DIR EXPECTED_LIST: installs the build into a fresh prefix, compares
# the installed files with the expected list, then validates the desktop entry, the metainfo and
# the MIME type as a desktop would read them.
set -euo pipefail
cmake=$1
build=$2
expected=$3

for tool in desktop-file-validate appstreamcli update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool (Debian packages desktop-file-utils, appstream, shared-mime-info)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
LC_ALL=C sort "$expected" >"$work/expected"
if ! diff -u "$work/expected" "$work/installed"; then
  echo "the installed files differ from $expected (- expected, + installed)" >&2
  exit 1
fi

id=io.github.padloom.Padloom
echo "== desktop-file-validate"
desktop-file-validate "$prefix/share/applications/$id.desktop"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# The MIME database built from our package alone must map *.smv to the movie type.
echo "== update-mime-database"
XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime"
if ! grep -qx '50:application/x-snes9x-movie:\*\.smv' "$prefix/share/mime/globs2"; then
  echo "the MIME database does not map *.smv to application/x-snes9x-movie:" >&2
  cat "$prefix/share/mime/globs2" >&2
  exit 1
fi

# The installed program answers without a display.
echo "== padloom --version"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/padloom" --version
echo "== padloom-cli --version"
"$prefix/bin/padloom-cli" --version
echo "install check passed"
