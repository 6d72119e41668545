# Installs the Debian packages the build needs and that are missing.
# Sourced by ./run and ./test; prints what it installs.
lf_packages=(g++ cmake ninja-build pkg-config libncurses-dev
  libpng-dev hershey-fonts-data console-setup-linux libgtest-dev libgmock-dev libbenchmark-dev tmux
  libsdl2-dev libx11-dev libsixel-dev xvfb python3-icalendar groff-base
  tzdata libcctz-dev
  dpkg-dev file
  chromium ghostscript
  python3-ephem
  clang-format
)

lf_setup() {
  local missing=() p
  for p in "${lf_packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq >&2 || true
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Configures (once) and builds into the given folder with extra CMake arguments.
lf_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" -- -j"$(nproc)" "${LF_NINJA_ARGS[@]}"
}
LF_NINJA_ARGS=(--quiet)
ninja --version 2>/dev/null | awk -F. '{exit !($1>1 || $2>=11)}' || LF_NINJA_ARGS=()
