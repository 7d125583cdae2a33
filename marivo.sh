#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   ./marivo.sh run    install what is missing, build, and start the program on the demo data,
#                      with the online services' loopback stand-in while it runs
#   ./marivo.sh test   install what is missing, build, and run every test: the suites named
#                      Lifetime* as the lifetime run below does, the others in the plain build,
#                      then the fuzzers as the fuzz run does; fails when any of them fails
#   ./marivo.sh sanitize   every test in build-asan/ under AddressSanitizer and UBSan; fails on
#                      any test failure and on any UBSan report (they do not stop a test)
#   ./marivo.sh lifetime   only the test files holding suites named Lifetime*, built as one
#                      program in build-asan/ under AddressSanitizer, and only those suites
#                      run; fails on any test failure and on any sanitizer report, also from a
#                      child process
#   ./marivo.sh fuzz   install what is missing, build the fuzzers (clang) and run each for
#                      ten seconds on its seeds; fails when one does not build or finds a fault
#                      (an input that takes one longer than five seconds is a fault too).
#                      MARIVO_FUZZ_SECONDS runs each longer (300 for five minutes),
#                      MARIVO_FUZZ_JOBS runs fewer at once, MARIVO_FUZZ_TIMEOUT sets the
#                      seconds an input may take
# MARIVO_CMAKE_ARGS adds options to the build's configuration; the continuous integration sets
# none, so that it builds what these commands build.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${MARIVO_BUILD_DIR:-$ROOT/build}

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev qt6-image-formats-plugins
  libxkbcommon-dev libxcb1-dev
  libgdal-dev gdal-bin libproj-dev proj-bin libgeographiclib-dev geographiclib-tools
  libsqlite3-dev sqlite3 zlib1g-dev libjpeg62-turbo-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libzip-dev unzip gpsbabel libfuse3-dev fuse3
  clang libclang-rt-14-dev python3-clang-14 lld
  fonts-dejavu-core socat poppler-utils binutils python3 e2fsprogs xfsprogs libblkid-dev
  xdg-utils xvfb openbox x11-utils xdotool locales qt6-translations-l10n
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

build() {
  # ccache hits across clones of the same project on one machine.
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # shellcheck disable=SC2086  # the options are words
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug ${MARIVO_CMAKE_ARGS:-} >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
}

# The shared test charts lie beside the checkout, or beside the main checkout of a worktree.
testdata_dir() {
  local dir="$ROOT/../shared/testdata" common
  if [ ! -d "$dir" ] && common=$(git -C "$ROOT" rev-parse --path-format=absolute --git-common-dir 2>/dev/null); then
    dir="$common/../../shared/testdata"
  fi
  echo "$dir"
}

# The loopback stand-in for the online services, offering the demo chart and a test chart.
# It names itself as the program's services in the user's settings once it listens (it then
# prints its port) and gives the setting back when it is ended.
STUB_PID=""
start_services() {
  local stub="$BUILD/tools/servicestub/marivo-servicestub" port_file
  [ -x "$stub" ] || return 0
  port_file=$(mktemp)
  MARIVO_STUB_FILES="$1/Charts/BSB:$(testdata_dir)/charts/bsb" "$stub" --port 0 --settings >"$port_file" &
  STUB_PID=$!
  for _ in $(seq 100); do
    [ -s "$port_file" ] && break
    kill -0 "$STUB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$port_file" ]; then
    echo "Online services stand-in: http://127.0.0.1:$(head -1 "$port_file")"
  else
    echo "The online services stand-in did not start; the program runs without it." >&2
    stop_services
  fi
  rm -f "$port_file"
}

stop_services() {
  [ -n "$STUB_PID" ] || return 0
  kill -TERM "$STUB_PID" 2>/dev/null || true
  wait "$STUB_PID" 2>/dev/null || true
  STUB_PID=""
}

# The suites named Lifetime*: under the sanitizers in the lifetime run, not in the plain one.
LIFETIME_TESTS='[:/]Lifetime'

# The lifetime run in build-asan/: one test program, test_lifetime, of the test files that
# declare such a suite and the support they need; the configuration finds them, so a new suite
# is run without an edit here, and fails when there is none. A subshell keeps its folder and
# settings to itself; every step is checked, since a caller's || turns off set -e inside.
lifetime_run() (
  BUILD=${MARIVO_ASAN_BUILD_DIR:-$ROOT/build-asan}
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  # shellcheck disable=SC2086  # the options are words
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARIVO_SANITIZE=ON \
        -DMARIVO_UNITY_BUILD=ON -DMARIVO_LIFETIME_ONLY=ON ${MARIVO_CMAKE_ARGS:-} >/dev/null || exit 1
  cmake --build "$BUILD" -j"$(nproc)" --target test_lifetime || exit 1
  reports="$BUILD/lifetime-reports"
  rm -rf "$reports" && mkdir -p "$reports" || exit 1
  rm -f "$BUILD/Testing/junit.xml"
  export QT_QPA_PLATFORM=offscreen
  # Every process writes its reports to a file of its own: a program the tests start reports
  # there too, where its output would not reach the test log. Leaks are not judged.
  export ASAN_OPTIONS="detect_leaks=0:log_path=$reports/report"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0"
  status=0
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 900 \
        --no-tests=error -R "$LIFETIME_TESTS" --output-junit "$BUILD/Testing/junit.xml" \
        --test-output-size-passed 4194304 --test-output-size-failed 4194304 || status=$?
  found=$(find "$reports" -type f -size +0 | wc -l)
  echo "Sanitizer reports from the lifetime suites: $found (in $reports)"
  if [ "$found" -ne 0 ]; then
    find "$reports" -type f -size +0 -exec cat {} +
    status=1
  fi
  exit "$status"
)

# The fuzzers of the build in $BUILD, built (clang) and run on their seeds.
fuzz_run() {
  cmake --build "$BUILD" --target fuzzers -j"$(nproc)" || return 1
  "$ROOT/tools/fuzz/run-seeds.sh" "$BUILD" "$(testdata_dir)" "${MARIVO_FUZZ_SECONDS:-10}"
}

case "${1:-}" in
  run)
    install_missing
    build
    DATA=${MARIVO_DATA_DIR:-$BUILD/demo-data}
    if [ -x "$BUILD/tools/demogen/marivo-demogen" ] && [ ! -e "$DATA/.complete" ]; then
      "$BUILD/tools/demogen/marivo-demogen" "$DATA"
    fi
    # The chart manager's installation is found through the build's machine-wide settings.
    export KORVANE_MACHINE_REGISTRY="$BUILD/machine-registry.ini"
    trap stop_services EXIT
    start_services "$DATA"
    "$BUILD/bin/marivo" --data "$DATA" "${@:2}" &
    MARIVO_PID=$!
    # Ctrl+C or SIGTERM closes the program in order; the stand-in goes once it has ended.
    trap 'kill -TERM "$MARIVO_PID" 2>/dev/null || true' INT TERM
    while kill -0 "$MARIVO_PID" 2>/dev/null; do wait "$MARIVO_PID" || true; done
    status=0
    wait "$MARIVO_PID" || status=$?
    exit "$status"
    ;;
  test)
    install_missing
    build
    status=0
    # The suites named Lifetime* run under the sanitizers below rather than here as well.
    # Each test's whole output in the JUnit file, where .ci/run finds the skipped cases.
    rm -f "$BUILD/Testing/junit.xml"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" \
          --timeout 300 -E "$LIFETIME_TESTS" --output-junit "$BUILD/Testing/junit.xml" \
          --test-output-size-passed 4194304 --test-output-size-failed 4194304 || status=$?
    lifetime_run || status=1
    fuzz_run || status=1
    exit "$status"
    ;;
  sanitize)
    install_missing
    BUILD=${MARIVO_ASAN_BUILD_DIR:-$ROOT/build-asan}
    # The lifetime run's configuration of the same folder defines its program alone.
    MARIVO_CMAKE_ARGS="-DMARIVO_SANITIZE=ON -DMARIVO_UNITY_BUILD=ON -DMARIVO_LIFETIME_ONLY=OFF ${MARIVO_CMAKE_ARGS:-}"
    build
    reports="$BUILD/sanitizer-reports"
    rm -rf "$reports" && mkdir -p "$reports"
    export QT_QPA_PLATFORM=offscreen
    # Leaks are not judged: Qt and the libraries below keep memory to the end by design.
    export ASAN_OPTIONS=detect_leaks=0
    # Beside AddressSanitizer, UBSan writes to where ASan writes (a log_path of its own is not
    # taken): its reports are read from the test log, which holds every test's output.
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0"
    status=0
    ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 900 || status=$?
    grep -h -A40 'runtime error:' "$BUILD/Testing/Temporary/LastTest.log" > "$reports/ubsan.log" || true
    found=$(grep -c 'runtime error:' "$reports/ubsan.log" || true)
    echo "UBSan reports: $found (in $reports/ubsan.log)"
    if [ "$found" -ne 0 ]; then
      grep -h 'runtime error:' "$reports/ubsan.log" | sed 's/0x[0-9a-f]*/0x_/g' | sort | uniq -c | sort -rn
      status=1
    fi
    exit "$status"
    ;;
  lifetime)
    install_missing
    lifetime_run
    ;;
  fuzz)
    install_missing
    build
    fuzz_run
    ;;
  *)
    echo "usage: $0 run|test|sanitize|lifetime|fuzz" >&2
    exit 2
    ;;
esac
