#!/usr/bin/env python3
"""Packs the sources of each target into unity groups whose files can share a translation unit.

Usage: UnityGroups.py <batch size> <header names file> <listing>... -- <header folder>...
A listing is a file naming one target's .cpp files, one a line; the configuration packs every
target in one call, since starting the interpreter costs more than the packing. The names
declared in the project's headers are kept in the header names file, made when it is missing.

Prints "<listing>\t<group>\t<source>" per source that joins a group; a source left out is
compiled alone.
Two sources share a group only when they declare no name at namespace scope in common, pull in
the same namespaces with using-directives, and define no macros. A source whose file-local
name is also declared in the same namespace (or one it pulls in) by a header of the project
stays alone: a header that another source of the group includes would make it ambiguous.
"""
import os
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|\d[\w.]*|\S')
STRING = re.compile(r'(?:u8|u|U|L)?R"([^(\s]*)\((?:.|\n)*?\)\1"|'
                    r'(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|'
                    r"(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'")
COMMENT = re.compile(r'//[^\n]*|/\*(?:.|\n)*?\*/')
SPECIFIERS = {'static', 'inline', 'constexpr', 'const', 'constinit', 'extern', 'thread_local',
              'volatile', 'mutable', 'consteval', '[', ']'}


def strip(text):
    """Source text without comments, literals and preprocessor lines; the macros it defines."""
    macros = []

    def literal(m):
        return '""'

    out = []
    pos = 0
    pattern = re.compile(COMMENT.pattern + '|' + STRING.pattern)
    for m in pattern.finditer(text):
        out.append(text[pos:m.start()])
        out.append(' ' if m.group(0).startswith('/') else '""')
        pos = m.end()
    out.append(text[pos:])
    text = ''.join(out)
    text = re.sub(r'\\\n', ' ', text)
    lines = []
    for line in text.split('\n'):
        s = line.strip()
        if s.startswith('#'):
            m = re.match(r'#\s*define\s+(\w+)', s)
            if m:
                macros.append(m.group(1))
            m = re.match(r'#\s*undef\s+(\w+)', s)
            if m and m.group(1) in macros:
                macros.remove(m.group(1))
            lines.append('')
        else:
            lines.append(line)
    return '\n'.join(lines), macros


def skip_template(tokens):
    while tokens and tokens[0] == 'template':
        depth = 0
        i = 1
        while i < len(tokens):
            if tokens[i] == '<':
                depth += 1
            elif tokens[i] == '>':
                depth -= 1
                if depth == 0:
                    break
            i += 1
        tokens = tokens[i + 1:]
    return tokens


def is_ident(t):
    return re.match(r'[A-Za-z_]\w*$', t) is not None


def top_level_assignment(tokens):
    """An '=' outside parentheses: the statement is a variable with an initialiser."""
    depth = 0
    for t in tokens:
        if t == '(':
            depth += 1
        elif t == ')':
            depth -= 1
        elif t == '=' and depth == 0:
            return True
    return False


def declared_name(tokens):
    """(name, kind) declared by a statement at namespace scope, kind in type/func/var/alias."""
    tokens = skip_template(tokens)
    if not tokens:
        return None
    first = tokens[0]
    if first == 'namespace' and len(tokens) > 2 and is_ident(tokens[1]) and tokens[2] == '=':
        return tokens[1], 'alias'  # namespace C = RouteManagerColumn;
    if first in ('static_assert', 'friend', 'namespace', 'typedef') and first != 'typedef':
        return None
    if first == 'typedef':
        idents = [t for t in tokens if is_ident(t)]
        return (idents[-1], 'alias') if idents else None
    if first == 'using':
        if len(tokens) > 2 and is_ident(tokens[1]) and tokens[2] == '=':
            return tokens[1], 'alias'
        if len(tokens) > 3 and tokens[-2] == '::' and is_ident(tokens[-1]):
            return tokens[-1], 'using:' + ''.join(tokens[1:]).lstrip(':')  # using A::Name;
        return None
    if first == 'extern' and '(' not in tokens:
        return None
    head = [t for t in tokens if t not in SPECIFIERS]
    if head and head[0] in ('class', 'struct', 'union', 'enum'):
        rest = head[1:]
        if rest and rest[0] in ('class', 'struct'):
            rest = rest[1:]
        # Attributes and alignment come before the name.
        rest = [t for t in rest if t not in ('final',)]
        if rest and is_ident(rest[0]) and rest[0] not in ('alignas',):
            return rest[0], 'type'
        return None
    depth = 0
    for i, t in enumerate(tokens):
        if t == '<':
            depth += 1
        elif t == '>':
            depth = max(0, depth - 1)
        elif t == '(' and depth == 0:
            if i == 0:
                return None
            name = tokens[i - 1]
            if not is_ident(name) or name == 'operator' or (i >= 2 and tokens[i - 2] in ('::', 'operator')):
                return None
            if re.match(r'[A-Z][A-Z0-9_]+$', name):
                return None  # a macro: TEST(...), Q_DECLARE_METATYPE(...)
            # "T name(args)" with a type before it is a function or a variable.
            kind = 'func'
            return name, kind
        elif t in ('=', '[', '{') and depth == 0:
            if i == 0:
                return None
            name = tokens[i - 1]
            if is_ident(name) and not (i >= 2 and tokens[i - 2] == '::'):
                return name, 'var'
            return None
    idents = [t for t in tokens if is_ident(t)]
    if len(idents) >= 2 and not (len(tokens) >= 2 and tokens[-2] == '::'):
        return idents[-1], 'var'
    return None


def scan(path):
    """Names declared at namespace scope: [(namespace path, name, internal)], directives, macros."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text, macros = strip(f.read())
    tokens = TOKEN.findall(text)
    names = []
    usings = {}
    directives = set()
    scopes = []  # ('ns', name) or ('body', after) where after is 'end' or 'continue'
    stmt = []
    parens = 0
    i = 0

    def anonymous():
        return any(kind == 'ns' and name == '' for kind, name in scopes)

    def ns_path():
        return '::'.join(name for kind, name in scopes if kind == 'ns' and name)

    def record(statement):
        if statement[:2] == ['using', 'namespace']:
            directives.add(''.join(statement[2:]))
            return
        found = declared_name(statement)
        if not found:
            return
        name, kind = found
        head = skip_template(statement)
        internal = anonymous() or 'static' in head[:3] or (
            kind == 'var' and ('const' in head[:3] or 'constexpr' in head[:3])
            and 'extern' not in head and 'inline' not in head[:3])
        if kind in ('type', 'alias') and anonymous():
            internal = True
        if kind.startswith('using:'):
            # Brings a name of another namespace in: it clashes with a name of that spelling
            # in another source, but not with the same using-declaration.
            usings[name] = kind[len('using:'):]
            return
        names.append((ns_path(), name, internal))

    body_depth = 0
    while i < len(tokens):
        t = tokens[i]
        i += 1
        if body_depth:
            if t == '{':
                body_depth += 1
            elif t == '}':
                body_depth -= 1
                if body_depth == 0:
                    after = scopes.pop()[1]
                    if after == 'end':
                        stmt = []
            continue
        if t == '(':
            parens += 1
        elif t == ')':
            parens = max(0, parens - 1)
            # A macro called without a semicolon (Q_LOGGING_CATEGORY(...), TEST(...) before
            # its body) ends there.
            if not parens and len(stmt) > 1 and stmt[1] == '(' and re.match(r'[A-Z][A-Z0-9_]+$', stmt[0]):
                stmt = []
                continue
        if t == 'namespace' and not parens and (not stmt or stmt[-1] != 'using'):
            stmt = []
        if t == '{' and not stmt:
            scopes.append(('body', 'end'))
            body_depth = 1
            continue
        if t == '{':
            if parens:
                scopes.append(('body', 'continue'))
                body_depth = 1
                stmt.append('{')
                continue
            head = skip_template(stmt)
            if head and (head[0] == 'namespace' or head[:2] == ['inline', 'namespace']):
                rest = head[1:] if head[0] == 'namespace' else head[2:]
                scopes.append(('ns', ''.join(rest)))
                stmt = []
                continue
            if head[:1] == ['extern'] and len(head) <= 2:
                scopes.append(('ns', ''))
                scopes[-1] = ('ns', '<extern>')
                stmt = []
                continue
            spec = [x for x in head if x not in SPECIFIERS]
            if spec and spec[0] in ('class', 'struct', 'union', 'enum'):
                record(stmt)
                scopes.append(('body', 'continue'))
                stmt = ['<defined>']
            elif top_level_assignment(stmt) or ('(' not in stmt):
                # A braced initialiser: the statement goes on after it.
                if '<recorded>' not in stmt:
                    record(stmt)
                    stmt.append('<recorded>')
                scopes.append(('body', 'continue'))
            else:
                record(stmt)
                scopes.append(('body', 'end'))
            body_depth = 1
            continue
        if t == ';' and not parens:
            if stmt and stmt[0] not in ('<defined>',) and '<recorded>' not in stmt:
                record(stmt)
            stmt = []
            continue
        if t == '}':
            if scopes and scopes[-1][0] == 'ns':
                scopes.pop()
            stmt = []
            continue
        stmt.append(t)
    return names, usings, directives, macros


def hides_header_name(ns, name, directives, header_names):
    """A header declares the name in the namespace, in one enclosing it, or in one pulled in."""
    parts = [p for p in ns.replace('<extern>', '').split('::') if p]
    scopes = {'::'.join(parts[:i]) for i in range(len(parts) + 1)}
    scopes |= {d.lstrip(':') for d in directives}
    return any((s, name) in header_names for s in scopes)


def clashing_usings(group_usings, group_keys, usings, keys):
    """A name brought in by one side is declared, or brought in from elsewhere, by the other."""
    if group_keys & usings.keys() or keys & group_usings.keys():
        return True
    return any(group_usings.get(name, target) != target for name, target in usings.items())


def main():
    batch = int(sys.argv[1])
    cache = sys.argv[2]
    split = sys.argv.index('--')
    listings, folders = sys.argv[3:split], sys.argv[split + 1:]
    if os.path.exists(cache):
        with open(cache, encoding='utf-8') as f:
            header_names = {tuple(line.rstrip('\n').split('\t')) for line in f if '\t' in line}
    else:
        header_names = set()
        for folder in folders:
            for root, _, files in os.walk(folder):
                for name in files:
                    if name.endswith('.h'):
                        for ns, n, _ in scan(os.path.join(root, name))[0]:
                            header_names.add((ns.replace('<extern>', ''), n))
        with open(cache, 'w', encoding='utf-8') as f:
            f.write(''.join(f'{ns}\t{n}\n' for ns, n in sorted(header_names)))
    for listing in listings:
        with open(listing, encoding='utf-8') as f:
            sources = [line.strip() for line in f if line.strip()]
        for index, source in pack(sources, batch, header_names):
            print(f'{listing}\t{index}\t{source}')


def pack(sources, batch, header_names):
    """(group, source) of each source that shares a unit with others."""
    groups = []  # (directives, keys, members, using-declarations)
    for source in sorted(sources):
        names, usings, directives, macros = scan(source)
        if macros:
            continue
        if any(internal and hides_header_name(ns, name, directives, header_names)
               for ns, name, internal in names):
            continue
        # A file-local name in a namespace also hides one of an enclosing namespace from the
        # code of the other sources: names clash whatever their namespaces.
        keys = {name for _, name, _ in names}
        directives = frozenset(directives)
        for group in groups:
            if group[0] == directives and len(group[2]) < batch and not (group[1] & keys) \
                    and not clashing_usings(group[3], group[1], usings, keys):
                group[1].update(keys)
                group[2].append(source)
                group[3].update(usings)
                break
        else:
            groups.append((directives, set(keys), [source], dict(usings)))
    for index, (_, _, members, _) in enumerate(groups):
        if len(members) < 2:
            continue
        for source in members:
            yield index, source


if __name__ == '__main__':
    main()
