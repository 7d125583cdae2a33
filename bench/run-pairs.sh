#!/usr/bin/env bash
# Runs every bench that sets one of our engines beside a peer, each pinned with taskset to the
# cores given, and prints its figures with the load average read just before it starts; at
# the end one table of all pairs (ours, the peer, the ratio where both do the same work).
# Builds nothing: the bench programs and the small programs of the process pairs must be in
# the build folder already, e.g.
#   cmake --build build-rel --target bench_planner bench_settings bench_waypoints bench_nmea \
#         bench_gpx bench_viewer bench_geodesy bench_ienc marivo-nmeadecode marivo-gpximport
#
#   bench/run-pairs.sh <Release build folder> <cores, as taskset -c takes them: 6,7 or 4-7>
#
# A peer program that is not installed (gpsdecode, gpsbabel, unzip) leaves its pair skipped
# with the reason. The bench programs' own output goes to the terminal as it comes.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <Release build folder> <cores for taskset -c>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
cores=$2
bench="$build/bench"

if ! grep -q '^CMAKE_BUILD_TYPE:[A-Z]*=Release$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "$build is not a Release build folder: figures of another build type mean nothing here" >&2
  exit 2
fi
for program in bench_planner bench_settings bench_waypoints bench_nmea bench_gpx bench_viewer \
                bench_geodesy bench_ienc; do
  if [ ! -x "$bench/$program" ]; then
    echo "$bench/$program is missing: build the bench targets first (this script builds nothing)" >&2
    exit 2
  fi
done
if ! taskset -c "$cores" true; then
  echo "taskset cannot pin to cores '$cores'" >&2
  exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# name, then the program and its arguments; Google Benchmark's JSON goes to $out/<name>.json.
pair() {
  local name=$1
  shift
  local load
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  printf '%s\t%s\n' "$name" "$load" >>"$out/loads"
  echo
  echo "=== $name: load average $load (1, 5, 15 min), cores $cores, $(date '+%F %T')"
  taskset -c "$cores" "$@" --benchmark_out="$out/$name.json" --benchmark_out_format=json
}

pair planner "$bench/bench_planner" --benchmark_filter='^BM_PlannerVsBoostCSR/'
pair settings "$bench/bench_settings" --benchmark_filter='VsSqlite'
pair waypoints "$bench/bench_waypoints" --benchmark_filter='^BM_WaypointsVsSqlite/'
pair nmea "$bench/bench_nmea" --benchmark_filter='^BM_DecodeProcessVsGpsdecode'
pair gpx "$bench/bench_gpx" --benchmark_filter='^BM_ReadProcessVsGpsbabel/'
pair geodesy "$bench/bench_geodesy" --benchmark_filter='^BM_(Ours|PROJ)_(WGS84ToRD|RoundTrip)$'
pair ienc "$bench/bench_ienc" --benchmark_filter='^BM_(CheckAndUnpack|UnzipTest)/'

# The viewer's comparison is a program mode of its own, with its own table.
load=$(cut -d' ' -f1-3 /proc/loadavg)
printf '%s\t%s\n' viewer "$load" >>"$out/loads"
echo
echo "=== viewer: load average $load (1, 5, 15 min), cores $cores, $(date '+%F %T')"
taskset -c "$cores" "$bench/bench_viewer" --compare 5 | tee "$out/viewer.txt"

echo
echo "=== all pairs, cores $cores; ratio = the peer's median time over ours (above 1, ours is faster),"
echo "    in brackets the range of the rounds' own ratios, each round both sides in turn"
python3 - "$out" <<'EOF'
import json, os, sys

out = sys.argv[1]
loads = dict(line.rstrip("\n").split("\t") for line in open(os.path.join(out, "loads")))


def find(pair, name):
    """The entry of one benchmark in a program's JSON (its name without Google Benchmark's
    suffixes such as /iterations:5/real_time), or None."""
    path = os.path.join(out, pair + ".json")
    if not os.path.exists(path):
        return None
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "aggregate" and (b["name"] == name or b["name"].startswith(name + "/")):
            return b
    return None


rows = []


def row(pair, load, figure, ours, peer, ratio):
    rows.append((pair, load, figure, ours, peer, ratio))


def counters(pair, entry, figure, ours_key, peer_key, ratio_key, unit):
    """A pair's row from the counters its benchmark sets; ratio_key None: no ratio printed,
    ours_key None: a figure of the peer's alone."""
    b = find(pair, entry)
    if b is None:
        row(pair, loads[pair], figure, "not run", "", "")
    elif b.get("error_occurred"):
        row(pair, loads[pair], figure, "skipped: " + b.get("error_message", ""), "", "")
    else:
        ratio = "none"
        if ratio_key:
            ratio = "%.2fx" % b[ratio_key]
            if ratio_key + "_min" in b:
                ratio += " (%.2f-%.2f)" % (b[ratio_key + "_min"], b[ratio_key + "_max"])
        ours = "%.4g %s" % (b[ours_key], unit) if ours_key else ""
        row(pair, loads[pair], figure, ours, "%.4g %s" % (b[peer_key], unit), ratio)


def rates(pair, figure, ours_entry, peer_entry, per, unit):
    """Both sides' own benchmarks, alone in the same run: figures side by side, no ratio."""
    cells = []
    for entry in (ours_entry, peer_entry):
        b = find(pair, entry)
        if b is None:
            cells.append("not run")
        elif b.get("error_occurred"):
            cells.append("skipped: " + b.get("error_message", ""))
        elif per:
            cells.append("%.3g %s" % (b[per] / 1e6, unit))
        else:
            cells.append("%.4g %s" % (b["real_time"], b.get("time_unit", "")))
    row(pair, loads[pair], figure, cells[0], cells[1], "none")


# pair, benchmark, figure, ours' counter, the peer's, the ratio's (None: none), unit
COUNTED = [
    ("planner", "BM_PlannerVsBoostCSR/100", "search, 64 queries, 100² grid, vs Boost A* (kept maps)",
     "ours_ms", "boost_csr_landmarks_ms", "ratio", "ms"),
    ("planner", "BM_PlannerVsBoostCSR/224", "search, 64 queries, 224² grid, vs Boost A* (kept maps)",
     "ours_ms", "boost_csr_landmarks_ms", "ratio", "ms"),
    ("settings", "BM_DurableWriteVsSqlite", "durable write, median", "write_us", "sqlite_write_us", "ratio", "µs"),
    ("settings", "BM_DurableWriteVsSqlite", "durable write, mean (checkpoints in)",
     "mean_write_us", "mean_sqlite_write_us", "mean_ratio", "µs"),
    ("settings", "BM_IntegerReadVsSqlite", "coherent cached read", "read_ns", "sqlite_read_ns", "ratio", "ns"),
    ("waypoints", "BM_WaypointsVsSqlite/100000", "100,000 marks saved", "save_ms", "sqlite_save_ms", "save_ratio", "ms"),
    ("waypoints", "BM_WaypointsVsSqlite/100000", "opened, checked, read back",
     "open_read_ms", "sqlite_open_read_ms", "open_read_ratio", "ms"),
    ("waypoints", "BM_WaypointsVsSqlite/100000", "SQLite opened and read back without its check",
     None, "sqlite_unchecked_open_read_ms", None, "ms"),
    ("nmea", "BM_DecodeProcessVsGpsdecode", "whole process (not the same work)", "ours_ms", "gpsdecode_ms", None, "ms"),
    ("gpx", "BM_ReadProcessVsGpsbabel/3", "whole process, every record read", "ours_ms", "gpsbabel_ms", "ratio", "ms"),
]
for counted in COUNTED:
    counters(*counted)
rates("geodesy", "WGS 84 -> RD (not the same transformation)", "BM_Ours_WGS84ToRD", "BM_PROJ_WGS84ToRD",
      "items_per_second", "M/s")
rates("geodesy", "round trip", "BM_Ours_RoundTrip", "BM_PROJ_RoundTrip", "items_per_second", "M/s")
rates("ienc", "check and unpack vs unzip -t (not the same work)", "BM_CheckAndUnpack", "BM_UnzipTest", None, "")

# The viewer's own table: "<figure>  <ours> (<range>)  <peer> (<range>)|-  <ratio> (<range>)|none|-".
viewer = os.path.join(out, "viewer.txt")
for line in open(viewer) if os.path.exists(viewer) else []:
    if not line.startswith(("S-57 full", "BSB full", "Large chart", "NZ61401")):
        continue
    cells = line.split()
    # The figure's name takes the columns before the first number.
    first = next(i for i, c in enumerate(cells) if c[0].isdigit() and "." in c)
    ours = " ".join(cells[first:first + 2])
    if cells[first + 2] == "-":
        peer, rest = "-", cells[first + 3:]
    else:
        peer, rest = " ".join(cells[first + 2:first + 4]) + " ms", cells[first + 4:]
    row("viewer", loads["viewer"], " ".join(cells[:first]), ours + " ms", peer, " ".join(rest))

widths = [max(len(str(r[i])) for r in rows + [("pair", "load 1/5/15", "figure", "ours", "peer", "ratio")])
          for i in range(6)]
for r in [("pair", "load 1/5/15", "figure", "ours", "peer", "ratio")] + rows:
    print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
EOF
