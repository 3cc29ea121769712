# Shared by scripts/run, scripts/test and scripts/fuzz: installs the Debian packages that are missing.
# shellcheck shell=bash

PADLOOM_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  qt6-svg-dev
  desktop-file-utils appstream shared-mime-info
  dpkg-dev file lintian
  libcli11-dev nlohmann-json3-dev
)

# What scripts/fuzz needs; libclang-rt-14-dev is added when clang's libFuzzer runtime is missing.
# shellcheck disable=SC2034  # used by scripts/fuzz
PADLOOM_FUZZ_PACKAGES=(cmake ninja-build clang)

# What the Windows build of padloom-cli needs: the cross compiler, Wine to run its tests, zip to
# pack it. Installed without Debian's recommendations, which would bring Wine's fonts, sound and
# media libraries that a console program never uses.
# shellcheck disable=SC2034  # used by scripts/test and scripts/package
PADLOOM_WINDOWS_PACKAGES=(mingw-w64 wine wine64 zip)

# Configures and builds padloom-cli.exe (and the file holder of its tests) in build/windows.
padloom_build_windows() {
  padloom_configure build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DPADLOOM_WERROR=ON -DPADLOOM_UI=OFF -DPADLOOM_TESTS=OFF \
    -DPADLOOM_BENCH=OFF
  cmake --build build/windows -j "$(nproc)" --target padloom-cli padloom_hold_file
}

# Installs the packages named (PADLOOM_PACKAGES when none are) that are missing; with
# --no-recommends first, without Debian's recommended packages.
padloom_install_packages() {
  local apt_options=()
  if [ "${1:-}" = --no-recommends ]; then
    apt_options=(--no-install-recommends)
    shift
  fi
  local wanted=("$@")
  if [ ${#wanted[@]} -eq 0 ]; then
    wanted=("${PADLOOM_PACKAGES[@]}")
  fi
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${apt_options[@]}" "${missing[@]}"
}

# Configures `build_dir` with the given options when it has not been configured yet or was last
# configured with other ones (then afresh, so that an option dropped from the list is dropped from
# the cache too); otherwise leaves it to the build, which reconfigures by itself when a CMake file
# changes.
padloom_configure() {
  local build_dir=$1
  shift
  local stamp="$build_dir/padloom-configure-options"
  local options
  options=$(printf '%s\n' -G Ninja "$@")
  if [ -f "$build_dir/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$options" ]; then
    return 0
  fi
  local fresh=()
  if [ -f "$build_dir/CMakeCache.txt" ]; then
    fresh=(--fresh)
  fi
  cmake "${fresh[@]}" -S . -B "$build_dir" -G Ninja "$@"
  printf '%s\n' "$options" >"$stamp"
}
