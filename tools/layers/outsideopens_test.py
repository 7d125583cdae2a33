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
         "image-load": 9, "gdal-open": 10, "sqlite-open": 11}


class OutsideOpens(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.TemporaryDirectory()
        self.addCleanup(self.tree.cleanup)
        os.makedirs(os.path.join(self.tree.name, "routes"))
        with open(os.path.join(self.tree.name, "routes", "Reader.cpp"), "w") as f:
            f.write(READER)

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
        self.assertIn("8 direct opens found, 0 allowed, 8 not allowed", out)

    def test_allowed_opens_pass_and_a_stale_or_bad_entry_fails(self):
        entries = "".join(f"routes/Reader.cpp {kind} 1 a reason\n" for kind in KINDS)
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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
