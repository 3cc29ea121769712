#!/usr/bin/env bash
# check-package.sh CPACK BUILD_DIR EXPECTED_LIST: builds the Debian package of the build, unpacks
# it and compares its files with the expected install under /usr; prints its control fields,
# checks that the dependencies found by shlibdeps are there and that lintian finds no error and
# no warning in it.
set -euo pipefail
cpack=$1
build=$2
expected=$3

if ! command -v lintian >/dev/null; then
  echo "missing lintian (Debian package lintian)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/padloom_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "cpack made no single padloom_*.deb:" >&2
  ls -l "$work/out" >&2
  exit 1
fi
deb=${debs[0]}
echo "== dpkg -I $(basename "$deb")"
dpkg -I "$deb"

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/unpacked"
sed 's|^|usr/|' "$expected" | LC_ALL=C sort >"$work/expected"
if ! diff -u "$work/expected" "$work/unpacked"; then
  echo "the package's files differ from $expected under usr/ (- expected, + packaged)" >&2
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  if ! grep -Fqx "$library" <<<"$names"; then
    echo "Depends lacks $library: $depends" >&2
    exit 1
  fi
done
echo "== lintian $(basename "$deb")"
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb"; then
  echo "lintian finds errors or warnings in the package" >&2
  exit 1
fi
echo "package check passed"
