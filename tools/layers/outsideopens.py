#!/usr/bin/env python3
"""Finds opens of files in the core library, the program and its tools that bypass the one open
of outside files.

A file that came from outside (a chart or picture folder, a picked file, an add-on, a
download, an update package) may be a pipe or a device under a file's name, whose plain open
waits for a writer that may never come, or a file of gigabytes. Such files are opened only
through kv::OpenRegularFile / kv::ReadRegularFile / kv::CheckRegularFile in the core library
(corelib/src/platform/RegularFile.h, its judgement in RegularDescriptor.h, which the update
program builds too) and FileOpenOutside, OpenOutsideFile or CheckFileForReading in the
program. This check reports every direct open of another kind:

    read-open     QFile/QIODevice .open(ReadOnly or ReadWrite)
    fopen         fopen(...)
    ifstream      std::ifstream
    posix-open    ::open(...) without O_WRONLY / O_CREAT (those write the program's own files)
    image-reader  QImageReader built on a path rather than on a device (&buffer, &file)
    image-load    QImage / QPixmap .load(path)
    gdal-open     GDALOpen, GDALOpenEx, GDALDataset::Open, OGROpen, GDALIdentifyDriver (a
                  library that opens the path itself)
    sqlite-open   sqlite3_open / sqlite3_open_v2 (the same)
    file-copy     QFile::copy (opens the source by its name and reads it to its end)

A library that opens a path itself opens more than the file it is named: GDAL's drivers read
the files beside it (an S-57 cell's updates, ".aux.xml" and world files, overviews, a
GeoPackage's SQLite journal), SQLite a database's journal and write-ahead log. A judgement of
the named file (CheckRegularFile) before such an open covers none of them. So:
  - a GDAL open goes through kv::OpenGdalDataset (corelib/src/platform/GdalFiles.h), under
    which every file GDAL opens passes the one open; the GDAL open there is the only one
    the allow-list may name;
  - an SQLite open that names kv::OutsideSqliteVfs() (corelib/src/platform/SqliteFiles.h) as
    its file system has every file SQLite opens judged, and is not reported;
  - an allow-list entry of these kinds may not give a judgement before the open as its
    reason: only files that are no outside files (the program's own) may be named.

The allow-list names, one line each, how many opens of a kind a file may make and why they
are no outside files (the program's own settings, caches and images, system files) or how
they are judged before:
    <file> <kind> <count> <why>
Exit status 1 when a file makes more opens of a kind than the list allows (a new open: convert
it, or name it with the reason), and also when it makes fewer (the list must follow the code).
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetext import strip_comments_and_strings  # noqa: E402  (beside this script)
from importgraph import program_files  # noqa: E402

FOLDERS = ["corelib/src", "base", "navenv", "shell", "chartview", "routes", "objectinfo",
           "exchange", "online", "app", "tools"]
KINDS = {
    "read-open": re.compile(r"(\w*)\.open\(\s*(?:QIODevice|QFile|QFileDevice)::(?:ReadOnly|ReadWrite)"),
    "fopen": re.compile(r"\bfopen\s*\("),
    "ifstream": re.compile(r"\b(?:std::)?ifstream\b"),
    "posix-open": re.compile(r"(?<![\w.>])::open\s*\("),
    "image-reader": re.compile(r"\bQImageReader\b(?:\s+\w+)?\s*[({]\s*(?![&)}])"),
    "image-load": re.compile(r"\.load\(\s*(?!std::|\))"),
    "gdal-open": re.compile(r"\b(?:GDALOpen\w*|GDALDataset::Open|OGROpen\w*|GDALIdentifyDriver\w*)\s*\("),
    "sqlite-open": re.compile(r"\bsqlite3_open\w*\s*\("),
    "file-copy": re.compile(r"\bQFile::copy\s*\("),
}
# The kinds whose library opens files beside the named one, and where each one's guarded open
# lives: the only file the allow-list may name for GDAL, the file system an SQLite open names.
COMPANION_KINDS = ("gdal-open", "sqlite-open")
ONE_GDAL_OPEN = "corelib/src/platform/GdalFiles.cpp"
GUARDED_SQLITE = re.compile(r"\bOutsideSqliteVfs\s*\(")
# A reason that rests on a judgement of the named file alone.
JUDGED_BEFORE = re.compile(r"CheckRegularFile|ProbeReadable|CheckFileForReading|StatRegularFile|judged",
                           re.IGNORECASE)
WRITING = re.compile(r"\bO_(?:WRONLY|CREAT)\b")
ENTRY = re.compile(r"^(\S+)\s+(\S+)\s+(\d+)\s+(\S.*)$")


def statement_at(text, start):
    """The text from start to the end of its statement, for the flags of ::open."""
    end = text.find(";", start)
    return text[start:end if end >= 0 else len(text)]


def find_opens(root):
    """{(file, kind): [line, ...]} of every direct open below the folders."""
    found = {}
    for path in program_files(root, FOLDERS):
        if not path.endswith((".cpp", ".h", ".hpp", ".cc")):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = strip_comments_and_strings(f.read())
        for kind, pattern in KINDS.items():
            for m in pattern.finditer(text):
                if kind == "posix-open" and WRITING.search(statement_at(text, m.start())):
                    continue
                if kind == "sqlite-open" and GUARDED_SQLITE.search(statement_at(text, m.start())):
                    continue
                # A buffer in memory is no file.
                if kind == "read-open" and m.group(1) and re.search(rf"\bQBuffer\s+{m.group(1)}\b", text):
                    continue
                line = text.count("\n", 0, m.start()) + 1
                found.setdefault((path.replace(os.sep, "/"), kind), []).append(line)
    return found


def read_allow(path):
    allowed, problems = {}, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            m = ENTRY.match(line)
            if not m or m.group(2) not in KINDS:
                problems.append(f"{os.path.basename(path)}:{number}: expected '<file> <kind> "
                                f"<count> <why>' with a kind of {', '.join(KINDS)}")
                continue
            key = (m.group(1), m.group(2))
            if m.group(2) in COMPANION_KINDS and JUDGED_BEFORE.search(m.group(4)):
                problems.append(f"{os.path.basename(path)}:{number}: {m.group(1)} {m.group(2)}: the library "
                                "opens files beside the one it is named (S-57 updates, \".aux.xml\" and world "
                                "files, SQLite journals), which a judgement of the named file does not cover: "
                                "open through kv::OpenGdalDataset or with kv::OutsideSqliteVfs()")
            elif m.group(2) == "gdal-open" and m.group(1) != ONE_GDAL_OPEN:
                problems.append(f"{os.path.basename(path)}:{number}: {m.group(1)} gdal-open: GDAL opens files "
                                "beside the one it is named; every GDAL open goes through kv::OpenGdalDataset "
                                f"({ONE_GDAL_OPEN})")
            if key in allowed:
                problems.append(f"{os.path.basename(path)}:{number}: {m.group(1)} {m.group(2)} "
                                "is named twice")
            allowed[key] = (int(m.group(3)), number)
    return allowed, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root")
    parser.add_argument("--allow", default=None)
    args = parser.parse_args()
    allow_path = args.allow or os.path.join(args.root, "tools", "layers", "outsideopens-allowed.txt")
    allowed, problems = read_allow(allow_path)
    found = find_opens(args.root)
    total = sum(len(lines) for lines in found.values())
    new = 0
    for (path, kind), lines in sorted(found.items()):
        limit = allowed.get((path, kind), (0, 0))[0]
        if len(lines) > limit:
            new += len(lines) - limit
            where = ", ".join(str(n) for n in lines)
            through = ("kv::OpenGdalDataset" if kind == "gdal-open"
                       else "kv::OutsideSqliteVfs() as its file system" if kind == "sqlite-open"
                       else "the one open (kv::OpenRegularFile, FileOpenOutside, OpenOutsideFile)")
            problems.append(f"{path}:{lines[0]}: {kind} opens a file directly ({len(lines)} in the "
                            f"file, at lines {where}; {limit} allowed): open outside files through "
                            f"{through} or name the open in the allow-list with the reason")
    stale = 0
    for (path, kind), (limit, number) in sorted(allowed.items(), key=lambda e: e[1][1]):
        have = len(found.get((path, kind), []))
        if have < limit:
            stale += 1
            problems.append(f"{os.path.basename(allow_path)}:{number}: {path} {kind} allows {limit} "
                            f"but {have} found: the list follows the code")
    for p in problems:
        print(p)
    print(f"{total} direct opens found, {total - new} allowed, {new} not allowed, "
          f"{stale} stale entries")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
