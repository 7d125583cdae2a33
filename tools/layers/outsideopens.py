#!/usr/bin/env python3
"""Finds opens of files in the core library and the program that bypass the one open of
outside files.

A file that came from outside (a chart or picture folder, a picked file, an add-on, a
download) may be a pipe or a device under a file's name, whose plain open waits for a writer
that may never come, or a file of gigabytes. Such files are opened only through
kv::OpenRegularFile / kv::ReadRegularFile / kv::CheckRegularFile in the core library
(corelib/src/platform/RegularFile.h) and FileOpenOutside, OpenOutsideFile or
CheckFileForReading in the program. This check reports every direct open of another kind:

    read-open     QFile/QIODevice .open(ReadOnly or ReadWrite)
    fopen         fopen(...)
    ifstream      std::ifstream
    posix-open    ::open(...) without O_WRONLY / O_CREAT (those write the program's own files)
    image-reader  QImageReader built on a path rather than on a device (&buffer, &file)
    image-load    QImage / QPixmap .load(path)
    gdal-open     GDALOpen / GDALOpenEx (a library that opens the path itself)
    sqlite-open   sqlite3_open / sqlite3_open_v2 (the same)

The allow-list names, one line each, how many opens of a kind a file may make and why they
are no outside files (the program's own settings, caches and images, system files) or how
they are judged before (a path library after CheckRegularFile):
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
           "exchange", "online", "app"]
KINDS = {
    "read-open": re.compile(r"(\w*)\.open\(\s*(?:QIODevice|QFile|QFileDevice)::(?:ReadOnly|ReadWrite)"),
    "fopen": re.compile(r"\bfopen\s*\("),
    "ifstream": re.compile(r"\b(?:std::)?ifstream\b"),
    "posix-open": re.compile(r"(?<![\w.>])::open\s*\("),
    "image-reader": re.compile(r"\bQImageReader\b(?:\s+\w+)?\s*[({]\s*(?![&)}])"),
    "image-load": re.compile(r"\.load\(\s*(?!std::|\))"),
    "gdal-open": re.compile(r"\bGDALOpen\w*\s*\("),
    "sqlite-open": re.compile(r"\bsqlite3_open\w*\s*\("),
}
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
            problems.append(f"{path}:{lines[0]}: {kind} opens a file directly ({len(lines)} in the "
                            f"file, at lines {where}; {limit} allowed): open outside files through "
                            "the one open (kv::OpenRegularFile, FileOpenOutside, OpenOutsideFile) "
                            "or name the open in the allow-list with the reason")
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
