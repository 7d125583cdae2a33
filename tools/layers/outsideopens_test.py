#!/usr/bin/env python3
"""The check of direct opens on a small tree it writes: what it must report, what it must leave
alone, and how it treats its allow-list.
Usage: outsideopens_test.py <top of the source tree>"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "layers", "outsideopens.py")

# One direct open of each kind, each on its own line, and what is no open of a file.
READER = """#include <QFile>
void Read(const QString &name) {
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    FILE *c = fopen("x", "r");
    std::ifstream in("y");
    const int fd = ::open(path, O_RDONLY);
    QImageReader reader(name);
    picture.load(name);
    GDALOpenEx(path, 0, nullptr, nullptr, nullptr);
    sqlite3_open_v2(path, &db, 0, nullptr);
    QFile::copy(name, "z");
}
void NotOpens(const QString &name) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader fromDevice(&buffer);
    const int out = ::open(path, O_WRONLY | O_CREAT, 0644);
    QFile w(name);
    w.open(QIODevice::WriteOnly);
    const int n = counter.load(std::memory_order_relaxed);
    // f.open(QIODevice::ReadOnly) in a comment
    const char *text = "fopen(";
}
"""
KINDS = {"read-open": 4, "fopen": 5, "ifstream": 6, "posix-open": 7, "image-reader": 8,
         "image-load": 9, "gdal-open": 10, "sqlite-open": 11, "file-copy": 12}
# The opens of libraries that take files beside the named one, in the tools as well: every
# form of GDAL's open is one, and an SQLite open through the judging file system is none.
LIBRARY = """void Open(const QString &name) {
    GDALDatasetUniquePtr a(GDALDataset::Open(path, GDAL_OF_VECTOR, drivers));
    OGRDataSourceH b = OGROpen(path, FALSE, nullptr);
    GDALDriverH c = GDALIdentifyDriverEx(path, GDAL_OF_RASTER, nullptr, nullptr);
    sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY,
                    kv::OutsideSqliteVfs());
}
"""
ONE_GDAL_OPEN = "corelib/src/platform/GdalFiles.cpp"


class OutsideOpens(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.TemporaryDirectory()
        self.addCleanup(self.tree.cleanup)
        for folder, name, text in (("routes", "Reader.cpp", READER), ("tools/companions", "Library.cpp", LIBRARY)):
            os.makedirs(os.path.join(self.tree.name, folder))
            with open(os.path.join(self.tree.name, folder, name), "w") as f:
                f.write(text)

    def run_with(self, allow_text):
        allow = os.path.join(self.tree.name, "allowed.txt")
        with open(allow, "w") as f:
            f.write(allow_text)
        done = subprocess.run([sys.executable, SCRIPT, self.tree.name, "--allow", allow],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout + done.stderr

    def test_each_kind_of_direct_open_is_named_with_its_line(self):
        rc, out = self.run_with("")
        self.assertEqual(rc, 1, out)
        for kind, line in KINDS.items():
            self.assertIn(f"routes/Reader.cpp:{line}: {kind} opens a file directly (1 in", out)
        self.assertIn("tools/companions/Library.cpp:2: gdal-open opens a file directly (3 in the file, at lines 2, 3, 4;",
                      out)
        self.assertIn("open outside files through kv::OpenGdalDataset", out)
        self.assertNotIn("Library.cpp:5", out)
        self.assertIn("12 direct opens found, 0 allowed, 12 not allowed", out)

    def test_allowed_opens_pass_and_a_stale_or_bad_entry_fails(self):
        entries = "".join(f"routes/Reader.cpp {kind} 1 a reason\n" for kind in KINDS if kind != "gdal-open")
        entries += f"{ONE_GDAL_OPEN} gdal-open 0 the one GDAL open\n"
        self.write(ONE_GDAL_OPEN, "")
        for path in ("routes/Reader.cpp", "tools/companions/Library.cpp"):
            self.write(path, self.read(path).replace("GDALOpenEx(", "OpenGdalDataset(")
                       .replace("GDALDataset::Open(", "OpenGdalDataset(").replace("OGROpen(", "OpenGdalDataset(")
                       .replace("GDALIdentifyDriverEx(", "OpenGdalDataset("))
        rc, out = self.run_with(entries)
        self.assertEqual(rc, 0, out)
        self.assertIn("8 direct opens found, 8 allowed, 0 not allowed, 0 stale entries", out)
        cases = [("one open more than allowed", entries.replace("fopen 1", "fopen 0"),
                  "routes/Reader.cpp:5: fopen opens a file directly"),
                 ("an entry that allows more than there is", entries.replace("fopen 1", "fopen 2"),
                  "routes/Reader.cpp fopen allows 2 but 1 found"),
                 ("an entry without its reason", entries + "routes/Reader.cpp fopen 1\n",
                  "expected '<file> <kind> <count> <why>'")]
        for name, text, message in cases:
            with self.subTest(name):
                rc, out = self.run_with(text)
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)

    def test_a_library_open_is_not_covered_by_a_judgement_of_the_named_file(self):
        cases = [("a GDAL open judged before", "routes/Reader.cpp gdal-open 1 after CheckRegularFile\n",
                  "which a judgement of the named file does not cover"),
                 ("an SQLite open judged before", "routes/Reader.cpp sqlite-open 1 after ProbeReadable\n",
                  "which a judgement of the named file does not cover"),
                 ("a GDAL open beside the one", "routes/Reader.cpp gdal-open 1 the program's own file\n",
                  f"every GDAL open goes through kv::OpenGdalDataset ({ONE_GDAL_OPEN})")]
        for name, text, message in cases:
            with self.subTest(name):
                rc, out = self.run_with(text)
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)
        # An SQLite database of the program's own, named as such, passes.
        rc, out = self.run_with("routes/Reader.cpp sqlite-open 1 the settings store the program writes\n")
        self.assertNotIn("sqlite-open opens a file directly", out)
        self.assertNotIn("does not cover", out)

    def read(self, path):
        with open(os.path.join(self.tree.name, path)) as f:
            return f.read()

    def write(self, path, text):
        os.makedirs(os.path.dirname(os.path.join(self.tree.name, path)), exist_ok=True)
        with open(os.path.join(self.tree.name, path), "w") as f:
            f.write(text)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
