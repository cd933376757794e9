# Sourced by run.sh and test.sh: makes sure the Debian packages the build needs are there.
# As root it installs what is missing; otherwise it prints the one command to run.
PYM_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libsqlite3-dev
  libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps poppler-utils
  pulseaudio fonts-dejavu-core"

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
