# Shared by play.sh, test.sh and .ci/run: installs what the build needs and builds.
# Source it; it defines functions only.

# Debian packages the build, the tests and the game need.
SKARVERS_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libglm-dev libstb-dev libsqlite3-dev libcurl4-openssl-dev ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-play libgles-dev libegl-dev xvfb xauth
  python3 espeak-ng sox librsvg2-bin openssl
  libboost-dev libssl-dev libpqxx-dev libcpp-httplib-dev
)

# Only CI's fuzzing needs these (clang and its libFuzzer runtime): .ci/run passes them to
# skarvers_ensure_packages, so a user's ./test.sh does without.
SKARVERS_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Only tools/package.sh needs these: dpkg-shlibdeps computes the packages' dependencies, help2man makes
# the man pages, lintian checks the result.
SKARVERS_PACKAGING_PACKAGES=(dpkg-dev help2man lintian file)

skarvers_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Installs the packages that are missing; does nothing when all are there.
skarvers_ensure_packages() {
  local missing=() p
  for p in "${SKARVERS_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# skarvers_configure BUILD_DIR [cmake options...]; SKARVERS_WERROR=ON in the environment makes warnings
# errors (CI sets it).
skarvers_configure() {
  local dir="$1"; shift
  cmake -S "$(skarvers_root)" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSKARVERS_WERROR="${SKARVERS_WERROR:-OFF}" "$@" >/dev/null
}

# skarvers_build BUILD_DIR [targets...]: builds the targets, or everything.
skarvers_build() {
  local dir="$1"; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
