# Sourced by the benchmark scripts (bash): a private work folder and home, the programs built from a fresh
# clone, the rounds' figures.

bench_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# A work folder, removed at exit together with whatever the script adds to bench_cleanup. It lies in the
# source tree (ignored as a build folder) so that a shared compiler cache finds the same relative paths
# in every fresh clone.
bench_cleanup=()
bench_exit() {
  local c
  for c in "${bench_cleanup[@]}"; do eval "$c" || true; done
  [ -n "${work:-}" ] && rm -rf "$work"
}
work=$(mktemp -d "$bench_top/out-bench.XXXXXX")
trap bench_exit EXIT

# Every program of a benchmark comes from one build of the committed sources in a fresh clone, optimised
# as the release is, whatever build folders the working tree holds; VELMO_BIN may name a folder holding
# them instead. Sets bin.
bench_build() {  # target...
  if [ -n "${VELMO_BIN:-}" ]; then
    bin=$VELMO_BIN
    return
  fi
  git clone --quiet --no-hardlinks "$bench_top" "$work/src"
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/build" --target "$@" -j "${VELMO_JOBS:-$(nproc)}" >/dev/null
  bin=$work/build/bin
}

# HOME, the XDG folders and TMPDIR inside the work folder: nothing of the user's is read or written.
bench_private_home() {
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
         XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$TMPDIR"
}

# A private Xvfb on a free display; sets DISPLAY and stops the server at exit.
bench_xvfb() {
  local n i
  for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    bench_cleanup+=("kill $!")
    export DISPLAY=":$n"
    break
  done
  i=0
  while [ ! -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; do
    i=$((i + 1))
    [ $i -gt 200 ] && { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
}

# The order of a round's two sides: "0 1" in even rounds, "1 0" in odd ones, so that neither side always
# finds the machine warmed up (or worn down) by the other.
bench_sides() { echo "$(($1 % 2)) $((1 - $1 % 2))"; }

# Figures one a line on standard input; the median.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The median of the arguments.
median_of() { printf '%s\n' "$@" | median; }
calc() { awk "BEGIN { printf \"%.9f\", $1 }"; }
# Seconds since the epoch, without starting a process where the shell can say it itself.
now() { if [ -n "${EPOCHREALTIME:-}" ]; then echo "${EPOCHREALTIME/,/.}"; else date +%s.%N; fi; }
