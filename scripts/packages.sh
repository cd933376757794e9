# Sourced by run.sh and test.sh: makes sure the Debian packages the build needs are there.
# As root it installs what is missing; otherwise it prints the one command to run.
# Installed without recommended packages, so some that are only recommended are named here:
# gstreamer1.0-plugins-base lets Qt's media layer see the audio server (else the sound tests
# skip their playing), libclang-rt-dev holds the fuzzer and sanitizer runtimes clang needs.
PYM_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libsqlite3-dev
  libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps poppler-utils
  pulseaudio gstreamer1.0-plugins-base fonts-dejavu-core clang libclang-rt-dev"

pym_ensure_packages() {
  local missing=()
  local pkg
  for pkg in $PYM_PACKAGES "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}
