#!/usr/bin/env python3
"""Finds the sources of a unity build that would not compile on their own.

A unity build compiles several sources as one translation unit, so a source sees every header
that the sources before it in its unit included. A source that forgot an include compiles there
and fails everywhere else: in a build without unity grouping, in another grouping once a file is
added, in a tool that reads one source at a time. Compiling every source on its own would cost
more than the build itself, so the check narrows it down first, from the build's
compile_commands.json and the unity files it names:

  1. each source read on its own: the files it includes, in the order the preprocessor enters
     them (each once, as include guards make it), found on the include paths of its unit
     (conditions are not evaluated, so a source may seem to read more than it does, never less);
  2. a source is suspect when it, or one of this project's headers it reads, names an
     identifier that no file it has read by then declares but a file the sources before it in
     its unit read does; when it reads a member of a class that its own files only declare
     ("class QLabel;") and the files of the sources before it define (by the class's name, or
     through a name of that type: "MessageLabel()->text()"); or when the sources before it
     open a namespace ("using namespace x;") that it does not;
  3. each suspect is compiled on its own with the flags of its unit (-fsyntax-only); a compiler
     error there fails the check with the compiler's words.

The narrowing reads words, not the compiler's parse: what it cannot see (a class reached only
through an "auto" local, a name a macro makes) is not suspected, and the build of every source
alone (-DMARIVO_UNITY_BUILD=OFF) stays the whole answer.

Without unity files in the compile database every source was compiled on its own by the build,
and there is nothing to do. Exit status 1 when a source does not compile on its own.
"""
import argparse
import json
import multiprocessing
import os
import re
import shlex
import subprocess
import sys
import time

UNITY_INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)
DIRECTIVE = re.compile(r'^[ \t]*#[ \t]*(include|include_next|import)[ \t]*([<"])([^>"\n]+)[>"]', re.M)
COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]*)\(.*?\)\1"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"'
    r"|(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'|__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\)", re.S)
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")

TOKEN = re.compile(r"[A-Za-z_]\w*|[{}();]")
PREPROCESSOR_LINE = re.compile(r"^[ \t]*#(?:[^\n\\]|\\.)*", re.M | re.S)
MACRO_NAME = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)", re.M)
LOCAL_DECLARATION = re.compile(r"(\b[A-Za-z_]\w*|[>*&]|\.\.\.)[ \t]*[*&]*(?:\.\.\.)?[ \t]+[*&]*([A-Za-z_]\w*)\s*(?=[=;,:)\[{(])")
STRUCTURED_BINDING = re.compile(r"\bauto\s*[&*]{0,2}\s*\[([\w\s,]+)\]")
NOT_A_TYPE = {"return", "case", "else", "delete", "throw", "co_return", "co_yield", "goto", "new",
              "sizeof", "typeid", "not", "and", "or", "using", "namespace", "typename", "template"}
PARENTHESISED = re.compile(r"\((?:[^()]|\(\))*\)")
ACCESS = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\([^()]*\))?\s*(?:->|\.(?!\.))")
TYPED_NAME = re.compile(r"\b([A-Za-z_]\w*)\s*(?:<[^<>;{}]*>)?\s*[*&]+\s*(?:const\s+)?([A-Za-z_]\w*)\s*(?=[(;=,)\[{])")
ATTRIBUTE_WORDS = {"alignas", "__declspec", "decltype", "__attribute__"}
EXPORT_MACRO = re.compile(r"[A-Z][A-Z0-9]*_[A-Z0-9_]*")
SCOPE_KEYWORDS = {"namespace", "class", "struct", "union", "enum", "extern"}

KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t
class concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default define defined delete do double dynamic_cast elif else endif enum error explicit
export extern false final float for friend goto if ifdef ifndef include inline int long mutable
namespace new noexcept not nullptr operator or override pragma private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
template this thread_local throw true try typedef typeid typename undef union unsigned using virtual
void volatile wchar_t while""".split())


class Files:
    """What each file holds, read once: its include directives, every identifier it holds, the
    names it declares outside function bodies and the classes it defines."""

    def __init__(self):
        self.number = {}
        self.paths = []
        self.directives = {}
        self.code = {}
        self.words = {}
        self._declared = {}
        self._defines = {}
        self._forward = {}
        self._usings = {}
        self.holding = {}  # identifier -> numbers of the files that hold it

    def id_of(self, path):
        n = self.number.get(path)
        if n is None:
            n = self.number[path] = len(self.paths)
            self.paths.append(path)
            self._read(path, n)
        return n

    def _read(self, path, n):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            text = ""
        self.directives[n] = [(m.group(1), m.group(2), m.group(3).strip()) for m in DIRECTIVE.finditer(text)]
        code = COMMENT_OR_LITERAL.sub(" ", text)
        code = DIRECTIVE.sub(" ", code)
        self.code[n] = code
        words = set(IDENTIFIER.findall(code)) - KEYWORDS
        self.words[n] = words
        for w in words:
            self.holding.setdefault(w, set()).add(n)

    def declared(self, n):
        """The names a file declares where another file can see them: outside function bodies
        and parameter lists (namespaces, classes, enumerations and macros looked into)."""
        found = self._declared.get(n)
        if found is not None:
            return found
        code = self.code[n]
        found = set(MACRO_NAME.findall(code))
        self._usings[n] = set()
        defines, forward = set(), set()
        code = PREPROCESSOR_LINE.sub(" ", code)
        scopes, parens, pending, group_after_type, macro_group = [], 0, [], False, False
        for m in TOKEN.finditer(code):
            t = m.group(0)
            in_body = bool(scopes) and scopes[-1] == "body"
            if t == "{":
                if in_body:
                    scopes.append("body")
                else:
                    typed = "namespace" in pending or (any(p in SCOPE_KEYWORDS for p in pending)
                                                       and not group_after_type)
                    at_namespace = all(k == "namespace" for k in scopes)
                    kind = "body"
                    if typed:
                        kind = "namespace" if ("namespace" in pending or "extern" in pending) else "type"
                    scopes.append(kind)
                    if kind == "type" and at_namespace:
                        name = defined_class(pending)
                        if name:
                            defines.add(name)
                pending, parens, group_after_type = [], 0, False
            elif t == "}":
                if scopes:
                    scopes.pop()
                pending, parens, group_after_type = [], 0, False
            elif in_body:
                continue
            elif t == "(":
                # A macro's or attribute's arguments ("namespace std _GLIBCXX_VISIBILITY(default) {",
                # "struct alignas(8) X {") do not make a declaration a function's.
                if parens == 0:
                    macro_group = bool(pending) and (pending[-1] in ATTRIBUTE_WORDS or
                                                     bool(EXPORT_MACRO.fullmatch(pending[-1])))
                parens += 1
            elif t == ")":
                parens = max(0, parens - 1)
                if parens == 0 and not macro_group and any(p in SCOPE_KEYWORDS for p in pending):
                    group_after_type = True
            elif t == ";":
                if parens == 0 and pending[:2] == ["using", "namespace"] and not scopes:
                    self._usings[n].add("::".join(pending[2:]))
                if parens == 0:
                    if (not group_after_type and len(pending) == 2 and pending[0] in ("class", "struct", "union")
                            and all(k == "namespace" for k in scopes)):
                        forward.add(pending[1])
                    pending, group_after_type = [], False
            else:
                if t in SCOPE_KEYWORDS:
                    group_after_type = False
                pending.append(t)
                if parens == 0 and t not in KEYWORDS:
                    found.add(t)
        self._declared[n] = found
        self._defines[n] = defines
        self._forward[n] = forward
        return found

    def locals(self, n):
        """Names a source seems to declare itself inside its functions ("double dx = …",
        "for (const auto &point : …)", a lambda's parameters): a local that shares its name with
        what another source declares uses nothing of it."""
        found = set()
        for m in LOCAL_DECLARATION.finditer(self.code[n]):
            if m.group(1) not in NOT_A_TYPE:
                found.add(m.group(2))
        for m in STRUCTURED_BINDING.finditer(self.code[n]):
            found |= set(IDENTIFIER.findall(m.group(1)))
        return found

    def accessed(self, n):
        """Names whose value a file reads a member of: "x->", "x.", "x()->", "x()."."""
        return set(ACCESS.findall(self.code[n]))

    def typed_names(self, n):
        """{name: types} of the pointers and references a file declares ("QLabel *FLabel;",
        "QLabel *MessageLabel() const;")."""
        found = {}
        code = self.code[n]
        # Parameter lists out: a parameter's name is no name another file reads through.
        while True:
            stripped = PARENTHESISED.sub("()", code)
            if stripped == code:
                break
            code = stripped
        for m in TYPED_NAME.finditer(code):
            found.setdefault(m.group(2), set()).add(m.group(1))
        return found

    def usings(self, n):
        """The namespaces a file's top level opens with a using-directive."""
        self.declared(n)
        return self._usings[n]

    def forward(self, n):
        """The classes a file declares without defining them ("class QTimer;")."""
        self.declared(n)
        return self._forward[n]

    def defines(self, n):
        """The classes, structs and unions a file defines (with a body) outside function bodies."""
        self.declared(n)
        return self._defines[n]


def defined_class(pending):
    """The name after the last class, struct or union keyword of a declaration's words, passing
    export macros and attributes ("class Q_CORE_EXPORT QTimer")."""
    last = max((i for i, p in enumerate(pending) if p in ("class", "struct", "union")), default=None)
    if last is None:
        return None
    for word in pending[last + 1:]:
        if word in ("final", "alignas") or EXPORT_MACRO.fullmatch(word):
            continue
        return word
    return None


class Closures:
    """Include closures under one set of search paths."""

    def __init__(self, files, quote_dirs, angle_dirs):
        self.files, self.quote_dirs, self.angle_dirs = files, quote_dirs, angle_dirs
        self.edges = {}

    def _resolve(self, includer, kind, bracket, name):
        dirs = ([os.path.dirname(includer)] + self.quote_dirs if bracket == '"' else []) + self.angle_dirs
        skip_to = None
        if kind == "include_next":
            here = os.path.dirname(includer)
            skip_to = next((i for i, d in enumerate(dirs) if os.path.realpath(d) == os.path.realpath(here)), None)
        for i, d in enumerate(dirs):
            if skip_to is not None and i <= skip_to:
                continue
            candidate = os.path.join(d, name)
            if os.path.isfile(candidate):
                return os.path.realpath(candidate)
        return None

    def direct(self, n):
        """The files a file includes, in the order of its directives."""
        found = self.edges.get(n)
        if found is None:
            path = self.files.paths[n]
            found = []
            for kind, bracket, name in self.files.directives[n]:
                target = self._resolve(path, kind, bracket, name)
                if target:
                    m = self.files.id_of(target)
                    if m not in found:
                        found.append(m)
            self.edges[n] = found
        return found

    def walk(self, n, forced=()):
        """The files a source reads on its own, as the preprocessor enters them (each once, as
        include guards make it): {file: (entered, last)}, where a file's code sees the files
        entered up to its last one, its own includes being read before its code."""
        entered = {}

        def enter(m):
            entered[m] = None
            first = len(entered) - 1
            for c in self.direct(m):
                if c not in entered:
                    enter(c)
            entered[m] = (first, len(entered) - 1)

        for m in [*forced, n]:
            if m not in entered:
                enter(m)
        return entered


def search_paths(words, system_dirs):
    quote, angle, forced, i = [], [], [], 0
    while i < len(words):
        w = words[i]
        for flag, into in (("-iquote", quote), ("-I", angle), ("-isystem", angle), ("-idirafter", angle),
                           ("-include", forced)):
            if w == flag and i + 1 < len(words):
                into.append(words[i + 1])
                i += 1
                break
            if w.startswith(flag) and len(w) > len(flag) and flag != "-include":
                into.append(w[len(flag):])
                break
        i += 1
    return quote, angle + system_dirs, forced


def compiler_dirs(compiler):
    try:
        out = subprocess.run([compiler, "-xc++", "-E", "-v", "-"], input="", capture_output=True,
                             text=True, timeout=60).stderr
    except (OSError, subprocess.SubprocessError):
        return []
    lines = out.splitlines()
    try:
        start = lines.index("#include <...> search starts here:") + 1
        end = lines.index("End of search list.")
    except ValueError:
        return []
    return [l.strip() for l in lines[start:end]]


def standalone_command(words, unity_source, source):
    """The unit's compiler call for one of its sources alone, checking only."""
    out, skip = [], False
    for w in words:
        if skip:
            skip = False
            continue
        if w in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if w in ("-c", "-MD", "-MMD"):
            continue
        out.append(source if w == unity_source else w)
    return out + ["-fsyntax-only"]


def compile_alone(job):
    command, directory, source = job
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", help="top of the source tree")
    parser.add_argument("compile_commands", help="the build's compile_commands.json")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 1,
                        help="sources compiled at once (default: the processors this process may use)")
    parser.add_argument("--list", action="store_true", help="print every suspect and why")
    parser.add_argument("--suspects-only", action="store_true", help="name the suspects, compile none")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    started = time.monotonic()

    with open(args.compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    files = Files()
    closures_by_paths, system_dirs = {}, {}
    jobs, reasons, sources_seen = [], {}, 0
    for entry in entries:
        unity = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not os.path.basename(unity).startswith("unity_"):
            continue
        with open(unity, encoding="utf-8") as f:
            members = [os.path.realpath(p) for p in UNITY_INCLUDE.findall(f.read())]
        if len(members) < 2:
            continue
        words = entry.get("arguments") or shlex.split(entry["command"])
        if words[0] not in system_dirs:
            system_dirs[words[0]] = compiler_dirs(words[0])
        quote, angle, forced = search_paths(words[1:], system_dirs[words[0]])
        key = (tuple(quote), tuple(angle))
        closures = closures_by_paths.setdefault(key, Closures(files, quote, angle))
        forced_ids = [files.id_of(os.path.realpath(os.path.join(entry["directory"], p))) for p in forced]
        before = set()
        for index, member in enumerate(members):
            n = files.id_of(member)
            seen = closures.walk(n, forced_ids)
            own = set(seen)
            sources_seen += 1
            if index > 0:
                brought = before - own
                why = suspicion(files, n, seen, before, brought, root)
                if why:
                    reasons[member] = (why, sorted(os.path.relpath(files.paths[b], root) for b in brought
                                                   if files.paths[b].startswith(root + os.sep)))
                    jobs.append((standalone_command(words, entry["file"] if os.path.isabs(entry["file"])
                                                    else entry["file"], member), entry["directory"], member))
            before |= own
    if args.list:
        for member, (why, brought) in sorted(reasons.items()):
            print(f"suspect {os.path.relpath(member, root)}: {why}")
    scanned = time.monotonic() - started
    results = []
    if jobs and not args.suspects_only:
        with multiprocessing.Pool(max(1, min(args.jobs, len(jobs)))) as pool:
            results = pool.map(compile_alone, jobs, chunksize=1)
    failures = [(s, e) for s, code, e in results if code != 0]
    for source, errors in sorted(failures):
        relative = os.path.relpath(source, root)
        why, brought = reasons[source]
        print(f"{relative}: does not compile on its own; in the unity build the sources before it "
              f"bring what it uses ({why})")
        if brought:
            print(f"  of this project's files they bring: {', '.join(brought[:12])}"
                  f"{' …' if len(brought) > 12 else ''}")
        shown = [l for l in errors.splitlines() if "error:" in l][:8]
        for line in shown:
            print(f"  {line.replace(root + os.sep, '')}")
    if failures:
        print("Include what the source uses, so that it compiles whatever the unity grouping.")
    print(f"{sources_seen} sources of unity units read in {scanned:.0f} s; {len(jobs)} compiled on "
          f"their own in {time.monotonic() - started - scanned:.0f} s; {len(failures)} do not compile alone")
    return 1 if failures else 0


def suspicion(files, n, seen, before, brought, root):
    """Why the source may use what only the sources before it bring, or None. Its own code and
    each of this project's headers it reads is looked at with what precedes it when the source
    is compiled alone: a header that leans on an include it lacks fails the source that reads
    it before the include it needs."""
    if not brought:
        return None
    brought_declared = set()
    for m in before:
        brought_declared |= files.declared(m)
    project = [m for m in seen if files.paths[m].startswith(root + os.sep)]
    unknown = []
    for h in project:
        last = seen[h][1]
        used = (files.words[h] - files.declared(h) - files.locals(h)) & brought_declared
        for w in sorted(used):
            if not any(g in seen and seen[g][0] <= last and w in files.declared(g) for g in files.holding[w]):
                unknown.append(w if h == n else f"{w} (in {os.path.relpath(files.paths[h], root)})")
    if unknown:
        return "names " + ", ".join(unknown[:6]) + (" …" if len(unknown) > 6 else "")
    # A class its own headers only declare ("class QLabel;"), defined by a header of the sources
    # before it: the source reads its members, by its name or through a name of that type.
    defined_own, declared_own = set(), set()
    for m in seen:
        defined_own |= files.defines(m)
        declared_own |= files.forward(m)
    declared_only = declared_own - defined_own
    brought_defined = set()
    for m in brought:
        brought_defined |= files.defines(m)
    incomplete = set(files.words[n] & declared_only & brought_defined)
    accessed = files.accessed(n)
    for m in project:
        for name, types in files.typed_names(m).items():
            if name in accessed:
                incomplete |= types & declared_only & brought_defined
    if incomplete:
        return "uses classes defined only there: " + ", ".join(sorted(incomplete)[:6])
    # "using namespace x;" reaches every source after it in the unit.
    opened = set()
    for m in seen:
        opened |= files.usings(m)
    leaked = set()
    for m in brought:
        leaked |= files.usings(m) - opened
    if leaked:
        return "the sources before it open namespaces it does not: " + ", ".join(sorted(leaked))
    return None


if __name__ == "__main__":
    sys.exit(main())
