#!/usr/bin/env python3
"""The holder check on its fixture (tests/data/coreholders): what it must report in each form,
what it must leave alone, and how it treats its allow-list.
Usage: coreholders_test.py <top of the source tree>"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "layers", "coreholders.py")
FIXTURE = os.path.join(ROOT, "tests", "data", "coreholders")
FIXTURE_ALLOW = os.path.join(FIXTURE, "allowed.txt")
SOURCES = ["chartview/FraHolder.cpp", "routes/Rows.cpp", "navenv/Notices.cpp", "chartview/FraMenu.cpp",
           "navenv/Following.cpp"]

# What the fixture keeps past its call, as the check names it, one of each form.
NEW = ["chartview/FraHolder.h:43: TFrameHolder::FNewRoute",
       "chartview/FraHolder.h:44: TFrameHolder::FNewPoints",
       "chartview/FraHolder.h:45: TFrameHolder::FFirst",
       "chartview/FraHolder.h:45: TFrameHolder::FSecond",
       "chartview/FraHolder.h:46: TFrameHolder::FByIndex",
       "chartview/FraHolder.h:47: TFrameHolder::FPointRef",
       "chartview/FraHolder.h:48: TFrameHolder::FCopied",
       "chartview/FraHolder.h:50: TFrameHolder::TRow::Object",
       "routes/Rows.cpp:7: TPending::Object",
       "routes/Rows.cpp:10: ::LastRoute",
       "routes/Rows.cpp:16: Use::remembered",
       "routes/Rows.cpp:23: address TRowAddress::TRowAddress:IWptRoute",
       "chartview/FraHolder.cpp:6: capture TFrameHolder::Defer:route",
       "chartview/FraHolder.cpp:7: capture TFrameHolder::Defer:point",
       "chartview/FraHolder.cpp:9: capture TFrameHolder::Defer:section",
       "chartview/FraHolder.cpp:24: variant TFrameHolder::Rows:IWptRoute",
       "chartview/FraHolder.cpp:25: variant TFrameHolder::Rows:IWptRoute",
       "chartview/FraHolder.cpp:36: variant AddRow:IWWSection",
       "chartview/FraHolder.cpp:41: variant TFrameHolder::Addresses:IWptRoutePoint",
       "chartview/FraHolder.cpp:43: variant TFrameHolder::Addresses:IWptRoute",
       "chartview/FraHolder.cpp:44: address TFrameHolder::Addresses:IWptRoute",
       "chartview/FraHolder.cpp:45: address TFrameHolder::Addresses:IWptRoutePoint",
       "chartview/FraHolder.h:34: signal TFrameHolder::RouteChosen:IWptRoute",
       "navenv/Notices.cpp:30: queued Announce:IWptRoute",
       "navenv/Notices.cpp:31: queued Announce:IWptRoutePoint",
       "navenv/Notices.cpp:32: queued Announce:IWptRoute",
       "navenv/Notices.cpp:33: queued Announce:IWptRoute",
       "chartview/FraMenu.cpp:12: TMenuEntry::Section",
       "chartview/FraMenu.cpp:32: capture BuildMenu:entry",
       "chartview/FraMenu.cpp:33: capture BuildMenu:copy",
       "chartview/FraMenu.cpp:34: capture BuildMenu:named",
       "chartview/FraMenu.cpp:35: capture BuildMenu:entries",
       "navenv/Following.cpp:37: across TEnv::StopThenEdit:stopped",
       "navenv/Following.cpp:41: across TEnv::AskThenDelete:asked",
       "navenv/Following.cpp:46: across TEnv::MaybeStopThenEdit:maybe",
       "navenv/Following.cpp:82: across TEnv::VisitThroughSlot:visited",
       "navenv/Following.cpp:85: across TEnv::SettingsThenDelete:shown",
       "navenv/Following.cpp:91: across TEnv::Handlers:selected"]
# Names the check must not report: parameters, locals, callbacks, comments, text, a kept
# object, an owner, plain records (also copied into a lambda, when they keep their objects),
# non-objects, lambdas run within their call, copies, numbers
# that are no address, addresses compared or kept within the call, a signal of plain values,
# and the number a kept object's holder keeps beside it.
NOT_REPORTED = ["route\b(?!:)", "local", "LoadSection", "OnPoint", "FInComment", "FInText",
                "FKept", "FManager", "FRows", "FCount", "FPosition", "FSink", "FOwned",
                "pending", "Defer:count", "Defer:manager", "Defer:points", "Rows:int",
                "Addresses:int", "AddRow:int", "Counted", "PointerCode", "FAddress\\b",
                "FAddresses", "TPostArg", "FValue", "BuildMenu:kept", "BuildMenu:tree",
                "TKeptEntry::Section", "TEntryTree::Entry", "TEntryTree::Children",
                "TNamedEntry::Name", "KeptOrFoundAgain", "StopOrEdit", "StopElseEdit", "Handlers:kept"]


RUNS = {}


def run(allow, compile_commands):
    """The check's exit code and output. Each run loads libclang and parses the fixture anew,
    which a loaded machine makes slow: the two units are parsed in the check's own process,
    and a run with the same allow-list and units is made once for the tests that read it."""
    with open(allow, encoding="utf-8") as a, open(compile_commands, encoding="utf-8") as c:
        key = (a.read(), c.read())
    if key not in RUNS:
        done = subprocess.run([sys.executable, SCRIPT, FIXTURE, compile_commands, "--allow", allow,
                               "--jobs", "1"], capture_output=True, text=True, check=False)
        RUNS[key] = done.returncode, done.stdout + done.stderr
    return RUNS[key]


def reported(output):
    return {m.group(1) for m in re.finditer(
        r"^(\S+:\d+: (?:capture |variant |queued |address |signal |across )?\S+?):? "
        r"(?:holds|a deferred|item data|a queued|an integer keeps|a signal's|a bare route)"
        r".*not allowed$",
        output, re.M)}


class CoreHolders(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.commands = self.write_commands(SOURCES)

    def write_commands(self, sources, extra=""):
        path = os.path.join(self.folder.name, f"compile_commands{len(extra)}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump([{"directory": FIXTURE, "file": os.path.join(FIXTURE, s),
                        "command": f"c++ -std=c++20 -I{FIXTURE}/corelib/include -I{FIXTURE}/qt "
                                   f"{extra} -o {s}.o -c {os.path.join(FIXTURE, s)}"}
                       for s in sources], f)
        return path

    def write_allow(self, text):
        path = os.path.join(self.folder.name, "allowed.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_each_form_of_holder_fails_the_check_and_is_named(self):
        rc, out = run(FIXTURE_ALLOW, self.commands)
        self.assertEqual(rc, 1, out)
        self.assertEqual(reported(out), set(NEW), out)
        for name in NOT_REPORTED:
            self.assertNotRegex(out, rf"(?:::|:){name}", f"{name} holds nothing\n{out}")

    def test_an_entry_that_names_nothing_any_more_fails_the_check(self):
        rc, out = run(FIXTURE_ALLOW, self.commands)
        self.assertEqual(rc, 1, out)
        self.assertIn("allowed.txt:4: chartview/FraHolder.h TFrameHolder::FGone is allowed but "
                      "no longer found", out)

    def test_every_holder_allowed_passes(self):
        lines = []
        for entry in NEW:
            where, name = entry.split(": ", 1)
            lines.append(f"{where.rsplit(':', 1)[0]} {name}  a reason\n")
        allow = self.write_allow(
            "owner IWptManager  lives as long as the program\n"
            "chartview/FraHolder.h TFrameHolder::FAllowed  shown only while it lives\n" +
            "".join(dict.fromkeys(lines)))
        rc, out = run(allow, self.commands)
        self.assertEqual(rc, 0, out)
        self.assertIn("39 holders found, 39 allowed, 0 not allowed, 0 stale entries", out)

    def test_allow_list_mistakes_are_told(self):
        cases = [("an entry without its reason",
                  "chartview/FraHolder.h TFrameHolder::FAllowed\n",
                  "expected 'owner <Type> <why>'"),
                 ("a capture without its function",
                  "chartview/FraHolder.cpp capture route  a reason\n",
                  "expected '<file> capture <Function>:<name> <why>'"),
                 ("an owner nothing holds",
                  "owner IProgressSink  not derived from NavObject\n",
                  "owner IProgressSink is held nowhere in the program"),
                 ("an entry twice",
                  "chartview/FraHolder.h TFrameHolder::FAllowed  one\n"
                  "chartview/FraHolder.h TFrameHolder::FAllowed  two\n",
                  "chartview/FraHolder.h TFrameHolder::FAllowed is listed twice")]
        for name, text, message in cases:
            with self.subTest(name):
                rc, out = run(self.write_allow(text), self.commands)
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)

    def test_a_unit_that_does_not_parse_fails_rather_than_passing_unread(self):
        commands = self.write_commands(SOURCES, extra="-DFRAHOLDER_BROKEN -include missing.h")
        rc, out = run(FIXTURE_ALLOW, commands)
        self.assertEqual(rc, 1, out)
        self.assertIn("does not parse", out)
        self.assertIn("'missing.h' file not found", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
