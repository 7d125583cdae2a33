#!/usr/bin/env python3
"""Finds where the program's folders keep a core-library object past the call that obtained it.

A window that keeps a core object by its address reads freed memory once the core frees it on
a path nobody told the window about. What the program keeps across events is therefore a kept
object, an identity found again at the moment of use, or a copy of what it shows. The check
reads the program as the compiler does (libclang, with the flags of the build's
compile_commands.json) and reports each place that keeps a pointer or a reference to a core
object type (a class of the core library's public headers that derives from NavObject):

    field     a data member, a static or global variable, also inside a container, a pair, an
              array or a record of the core library copied by value (its fields are looked
              into); the type of a callback (std::function<void(IWptRoute *)>) holds nothing
    capture   a local or a parameter of such a type read inside a lambda handed to
              QTimer::singleShot / callOnTimeout, QMetaObject::invokeMethod or
              QObject::connect: the lambda runs after the call that made it has returned;
              also a record of the program's own (or a container of them) that the lambda
              copies, when a field of it, of its bases or of a record inside it keeps one
              (a menu entry that names its chart by address, copied into the entry's
              connection)
    variant   such a pointer put into a QVariant, into item data or into a property:
              QVariant::fromValue, setValue, setData, setItemData, addItem, insertItem,
              setProperty (also through a cast to an integer)
    address   such a pointer cast to an integer (reinterpret_cast, a C cast, a functional
              cast) and kept in a field or a container's element: an address kept as a
              number is read back as the object after the object has gone
    queued    such a pointer handed to a notification that waits in the event queue: a
              parameter of Post (the environment's and the dispatcher's), of postEvent (also
              inside the event made for it) or of invokeMethod (Q_ARG), also through a cast
              to an integer; a parameter that keeps the object while it waits (TPostArg,
              TKeptObject) holds nothing
    signal    a Qt signal with a parameter of such a type: a receiver connected queued
              reads the object when the event loop delivers it
    across    a local or a parameter of a function that keeps a route or a route point (or
              what belongs to one) by address across a call that can free it, and reads it
              afterwards without having found it again: a call that can stop the own ship's
              following (which frees the ship's go-to or default route, points and all)
              or a modal question or dialog (whose event loop runs the navigation loop's
              timers): a dialog's Execute or exec, and any call through a std::function;
              read in functions and in lambdas' bodies alike

An address reaches these places also through the unit's own helpers: a function that casts a
parameter of an untyped or template pointer type to an integer (its result carries the
argument's object), and one that puts such a parameter, as it is or cast, where it is kept
(each call with a core object makes that place a holder of the object's type, named by the
helper).

The allow-list names each exception with its reason, one a line:
    owner <Type> <why>                        a pointer to one of the environment's owners,
                                              which live as long as the program, is allowed
    <file> <Class>::<member> <why>            one field (nested classes as Outer::Inner::m,
                                              a function's static as Function::name, a
                                              namespace's variable as ::name)
    <file> capture <Function>:<name> <why>    one captured name in one function
    <file> variant <Function>:<Type> <why>    item data of one type in one function
    <file> queued <Function>:<Type> <why>     a queued notification with one type in one
                                              function
    <file> address <Function>:<Type> <why>    an address of one type kept as an integer in
                                              one function (or Class::field for a field's
                                              initializer)
    <file> signal <Class::signal>:<Type> <why>  a signal with a parameter of one type
    <file> across <Function>:<name> <why>     one local or parameter in one function
Exit status 1 when a place is found that the list does not name, when an entry names nothing
any more, or when the program cannot be parsed (libclang missing, a unit with errors).
--list prints every place found, allowed or not.
"""
import argparse
import json
import multiprocessing
import os
import re
import shlex
import sys
import time

try:
    import clang.cindex as ci
except ImportError:
    # The distribution's bindings (python3-clang-14) lie outside an interpreter of its own.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import clang.cindex as ci
    except ImportError:
        ci = None

PROGRAM_FOLDERS = ["base", "navenv", "shell", "chartview", "routes", "objectinfo", "exchange", "online"]
CORE_HEADERS = os.path.join("corelib", "include", "KvLibNav6")
ROOT_TYPE = "NavObject"
LIBCLANG = "/usr/lib/llvm-14/lib/libclang-14.so.1"

# Calls whose lambda argument runs after the call returns, by (class, method).
DEFERRING_CALLS = {("QTimer", "singleShot"), ("QTimer", "callOnTimeout"),
                   ("QMetaObject", "invokeMethod"), ("QObject", "connect")}
# Calls that put a value into a QVariant or into item data.
VARIANT_CALLS = {"fromValue", "setValue", "setData", "setItemData", "addItem", "insertItem",
                 "setProperty"}
# Calls that keep a value as a container's element.
CONTAINER_CALLS = {"push_back", "emplace_back", "push_front", "emplace_front", "append", "prepend",
                   "insert", "emplace", "operator[]"}
# Calls whose parameters wait in the event queue for their delivery.
QUEUEING_CALLS = {"Post", "postEvent", "invokeMethod"}
# Calls that can free the own ship's go-to or default route with its points: each can stop
# the following, or runs a modal dialog's event loop, in which the navigation loop's timers
# and the frees the release gate let through run (the ship reaching its target ends the
# following there). Named as the program calls them; a dialog's Execute counts, and so does
# any call through a std::function, which may open a dialog the caller cannot see.
FREEING_CALLS = {"DeactivateRoute", "StopRouteNavigation", "StartRouteNavigation", "ActivateRoute",
                 "GotoWaypoint", "StartDefaultRoute", "DefaultRouteStep", "LetGoOfRoute",
                 "DeleteRoute", "NavigateTo", "NavigateToObject", "StartOrStopRoute", "StartFollowing",
                 "Ask", "MsgBox", "exec", "Execute"}
# What the own ship frees with its route: the route and what belongs to it.
ROUTE_TYPES = {"IWptRoute", "IWptRoutePoint", "IWptPlanPoint", "IWptRouteObject",
               "IWptRouteTimePoint", "IWptRouteStructPassage"}
# Types that keep a core object made into them: a parameter of one holds no address, and the
# address one keeps as a number beside the object is given out only while the object lives.
KEEPING_TYPES = {"TPostArg", "TKeptObject"}
# Qt's access specifiers and functions annotated as the compiler sees them, so that a signal
# can be told from another method (qtmetamacros.h defines these empty unless defined first).
ANNOTATIONS = ["-DQT_ANNOTATE_ACCESS_SPECIFIER(a)=__attribute__((annotate(#a)))",
               "-DQT_ANNOTATE_FUNCTION(a)=__attribute__((annotate(#a)))"]
SIGNAL = "qt_signal"

K = ci.CursorKind if ci else None
T = ci.TypeKind if ci else None


class Finding:
    def __init__(self, path, line, kind, name, held):
        self.path, self.line, self.kind, self.name, self.held = path, line, kind, name, held

    @property
    def key(self):
        return (self.path, self.name if self.kind == "field" else f"{self.kind} {self.name}")

    def as_tuple(self):
        return (self.path, self.line, self.kind, self.name, self.held)

    def describe(self):
        what = {"field": f"{self.name} holds a core-library object",
                "capture": f"capture {self.name}: a deferred lambda keeps a core-library object",
                "variant": f"variant {self.name}: item data keeps a core-library object",
                "queued": f"queued {self.name}: a queued notification keeps a core-library object",
                "address": f"address {self.name}: an integer keeps a core-library object's address",
                "signal": f"signal {self.name}: a signal's parameter is a core-library object",
                "across": f"across {self.name}: a bare route kept across a call that can free it"}
        return f"{self.path}:{self.line}: {what[self.kind]} ({self.held})"


class Parser:
    """Reads one translation unit and reports the holders that lie in the program's files."""

    def __init__(self, root, core_root, folders, owners):
        self.root = os.path.realpath(root)
        self.core = os.path.realpath(os.path.join(core_root, CORE_HEADERS)) + os.sep
        self.folders = tuple(os.path.join(self.root, f) + os.sep for f in folders)
        self.owners = set(owners)
        self.object_types = {}  # declaration USR -> core object type name or None
        self.findings = []
        self.types_seen = set()
        self.summaries = {}  # function USR -> THelper

    # -- types -------------------------------------------------------------------------------
    def in_core(self, cursor):
        f = cursor.location.file
        return bool(f) and os.path.realpath(f.name).startswith(self.core)

    def core_object(self, decl):
        """The name of the core object type the declaration is, or None."""
        decl = decl.get_definition() or decl
        usr = decl.get_usr()
        if usr in self.object_types:
            return self.object_types[usr]
        self.object_types[usr] = None
        result = None
        if self.in_core(decl):
            if decl.spelling == ROOT_TYPE:
                result = ROOT_TYPE
            else:
                for base in decl.get_children():
                    if base.kind == K.CXX_BASE_SPECIFIER and base.referenced is not None:
                        if self.core_object(base.referenced):
                            result = decl.spelling
                            break
        if result:
            self.types_seen.add(result)
        self.object_types[usr] = result
        return result

    def held(self, t, depth=0, records=None):
        """The core object type a value of type t keeps, or None. With records (the USRs of
        the program's records looked into so far) a record of the program's own keeps what
        its fields and bases keep."""
        if depth > 8:
            return None
        t = t.get_canonical()
        if t.kind in (T.POINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE):
            pointee = t.get_pointee().get_canonical()
            if pointee.kind == T.RECORD:
                name = self.core_object(pointee.get_declaration())
                if name and name not in self.owners:
                    return name
                return None
            if pointee.kind in (T.FUNCTIONPROTO, T.FUNCTIONNOPROTO):
                return None
            return self.held(pointee, depth + 1)
        if t.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY):
            return self.held(t.element_type, depth + 1, records)
        if t.kind == T.RECORD:
            for i in range(max(t.get_num_template_arguments(), 0)):
                arg = t.get_template_argument_type(i)
                if arg.kind in (T.INVALID, T.FUNCTIONPROTO, T.FUNCTIONNOPROTO):
                    continue
                found = self.held(arg, depth + 1, records)
                if found:
                    return found
            decl = t.get_declaration()
            if self.in_core(decl) and not self.core_object(decl):
                # A record of the core library copied by value keeps what its fields keep.
                for field in t.get_fields():
                    found = self.held(field.type, depth + 1)
                    if found:
                        return found
            elif records is not None and self.program_path(decl) and \
                    decl.get_usr() not in records:
                # A record of the program's own, copied whole, keeps what its fields and its
                # bases keep (a record that holds itself in a container is looked into once).
                records = records | {decl.get_usr()}
                parts = [f.type for f in t.get_fields()] + \
                    [b.type for b in decl.get_children() if b.kind == K.CXX_BASE_SPECIFIER]
                for part in parts:
                    found = self.held(part, depth + 1, records)
                    if found:
                        return found
        return None

    # -- places ------------------------------------------------------------------------------
    def program_path(self, cursor):
        f = cursor.location.file
        if not f:
            return None
        path = os.path.realpath(f.name)
        if path.startswith(self.folders):
            return os.path.relpath(path, self.root)
        return None

    @staticmethod
    def scope_name(cursor):
        """Outer::Inner::name of a member, through the classes that enclose it."""
        parts = [cursor.spelling]
        parent = cursor.semantic_parent
        while parent is not None and parent.kind in (K.CLASS_DECL, K.STRUCT_DECL, K.UNION_DECL,
                                                     K.CLASS_TEMPLATE,
                                                     K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
            parts.append(parent.spelling or "<anonymous>")
            parent = parent.semantic_parent
        return "::".join(reversed(parts))

    def report(self, cursor, kind, name, held):
        path = self.program_path(cursor)
        if path:
            self.findings.append(Finding(path, cursor.location.line, kind, name, held)
                                 .as_tuple())

    def run(self, tu):
        for child in tu.cursor.get_children():
            if self.program_path(child):
                self.visit(child, None, None)

    FUNCTIONS = None

    def visit(self, cursor, function, deferring):
        """Walks the tree; function is the enclosing function's name, deferring the call a
        lambda argument would be handed to."""
        kind = cursor.kind
        if kind in (K.FIELD_DECL, K.VAR_DECL):
            self.consider_variable(cursor, function)
        if kind == K.CXX_METHOD:
            self.consider_signal(cursor)
        if kind == K.LAMBDA_EXPR:
            # A lambda's body is a function of its own (a command's handler, say): its
            # parameters and locals are followed as a function's are.
            self.consider_across(cursor, function)
        if kind in FUNCTION_KINDS:
            function = self.scope_name(cursor)
            deferring = None
            if cursor.is_definition():
                self.consider_across(cursor, function)
        elif kind == K.COMPOUND_STMT:
            deferring = None
        elif kind == K.CALL_EXPR:
            ref = cursor.referenced
            if ref is not None:
                owner = ref.semantic_parent.spelling if ref.semantic_parent else ""
                if (owner, ref.spelling) in DEFERRING_CALLS or \
                        (ref.spelling == "connect" and self.derives_from_qobject(ref)):
                    deferring = f"{owner}::{ref.spelling}"
                if ref.spelling in QUEUEING_CALLS:
                    self.consider_queued(cursor, function)
                self.consider_helper_call(cursor, ref)
        elif kind == K.LAMBDA_EXPR and deferring:
            self.consider_lambda(cursor, function)
        for sink_kind, expr, place in self.sinks(cursor):
            found = self.address_of(expr)
            if found and found[0] == "held":
                name = function if place.kind != K.FIELD_DECL else self.scope_name(place)
                self.report(place, sink_kind, f"{name}:{found[1]}", found[1])
        for child in cursor.get_children():
            self.visit(child, function, deferring)

    @staticmethod
    def derives_from_qobject(method):
        return method.semantic_parent is not None and method.semantic_parent.spelling == "QObject"

    def consider_variable(self, cursor, function):
        if cursor.kind == K.VAR_DECL and function is not None and \
                cursor.storage_class != ci.StorageClass.STATIC:
            return  # a local ends with its call
        if cursor.kind == K.VAR_DECL and cursor.semantic_parent is not None and \
                cursor.semantic_parent.kind == K.LAMBDA_EXPR:
            return
        held = self.held(cursor.type)
        if held:
            name = self.scope_name(cursor)
            if "::" not in name:
                # A variable of a function, or of a namespace (named ::Name).
                name = f"{function or ''}::{name}"
            self.report(cursor, "field", name, held)

    @staticmethod
    def captures(lambda_cursor):
        """How the lambda captures: its default ('=', '&' or None) and {name: by copy} for
        the names its capture list gives (an init-capture by the name it makes)."""
        default, named = None, {}
        tokens = [t.spelling for t in lambda_cursor.get_tokens()]
        if not tokens or tokens[0] != "[":
            return default, named
        depth, parts, part = 0, [], []
        for token in tokens[1:]:
            if token in ("(", "[", "{"):
                depth += 1
            elif token in (")", "}") or (token == "]" and depth > 0):
                depth -= 1
            elif token == "]":
                break
            if token == "," and depth == 0:
                parts.append(part)
                part = []
            else:
                part.append(token)
        parts.append(part)
        for part in parts:
            if part in (["="], ["&"]):
                default = part[0]
            elif part and part[0] == "&" and len(part) > 1:
                named[part[1]] = False
            elif part and part[0] not in ("this", "*"):
                named[part[0]] = True
        return default, named

    def consider_lambda(self, lambda_cursor, function):
        body = [c for c in lambda_cursor.get_children() if c.kind == K.COMPOUND_STMT]
        if not body:
            return
        start, end = body[-1].extent.start.offset, body[-1].extent.end.offset
        body_file = body[-1].extent.start.file
        reported = set()
        default, named = self.captures(lambda_cursor)

        def walk(c):
            if c.kind == K.DECL_REF_EXPR and c.referenced is not None and \
                    c.referenced.kind in (K.VAR_DECL, K.PARM_DECL):
                decl = c.referenced
                loc = decl.location
                inside = loc.file and body_file and loc.file.name == body_file.name and \
                    start <= loc.offset <= end
                local = decl.kind == K.PARM_DECL or (
                    decl.semantic_parent is not None and decl.semantic_parent.kind in
                    FUNCTION_KINDS + (K.LAMBDA_EXPR,) and
                    decl.storage_class != ci.StorageClass.STATIC)
                if not inside and local and decl.spelling not in reported:
                    held = self.held(decl.type)
                    if not held and named.get(decl.spelling, default == "="):
                        # A record the lambda copies: what it keeps goes along.
                        copied = decl.type.get_canonical()
                        if copied.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
                            copied = copied.get_pointee().get_canonical()
                        found = self.held(copied, 0, frozenset())
                        if found:
                            record = copied.spelling.replace("const ", "")
                            held = f"{found} in {record.replace('(anonymous namespace)::', '')}"
                    if held:
                        reported.add(decl.spelling)
                        self.report(c, "capture", f"{function}:{decl.spelling}", held)
            for child in c.get_children():
                walk(child)

        walk(body[-1])

    def consider_across(self, definition, function):
        """Locals and parameters that keep a route by address, read after a call that can free
        it. Statements are followed in order, and the branches of an if each from the state
        before it (a branch that returns ends there); within any other statement the reads
        and calls are taken in the order of the source: a call whose arguments read the
        variable counts after them, and an assignment to the variable finds it again."""
        body = [c for c in definition.get_children() if c.kind == K.COMPOUND_STMT]
        if not body:
            return
        variables, reported = {}, set()

        def keeps_route(decl):
            held = self.held(decl.type)
            return held if held in ROUTE_TYPES else None

        def key_of(decl):
            return decl.get_usr() or decl.hash

        live = set()
        for parameter in definition.get_children():
            if parameter.kind == K.PARM_DECL:
                held = keeps_route(parameter)
                if held:
                    variables[key_of(parameter)] = (parameter, held)
                    live.add(key_of(parameter))

        def linear(statement, state):
            events, assigned = [], set()

            def walk(c):
                if c.kind == K.LAMBDA_EXPR:
                    return  # its body runs when it is called, not here
                if c.kind == K.VAR_DECL and c.storage_class != ci.StorageClass.STATIC:
                    held = keeps_route(c)
                    if held:
                        variables[key_of(c)] = (c, held)
                        # after a call that gives it its value
                        events.append((c.extent.end.offset, 3, "live", c))
                elif c.kind == K.CALL_EXPR and self.can_free(c):
                    events.append((c.extent.end.offset, 1, "call", c))
                elif c.kind == K.BINARY_OPERATOR:
                    target = self.assigned_variable(c, list(c.get_children()))
                    if target is not None:
                        events.append((c.extent.end.offset, 2, "live", target))
                        assigned.add(target.extent.start.offset)
                elif c.kind == K.DECL_REF_EXPR and c.referenced is not None and \
                        c.referenced.kind in (K.VAR_DECL, K.PARM_DECL) and \
                        c.extent.start.offset not in assigned:
                    events.append((c.extent.start.offset, 0, "read", c))
                for child in c.get_children():
                    walk(child)

            walk(statement)
            live_now, stale = state
            live_now, stale = set(live_now), set(stale)
            for _, _, what, c in sorted(events, key=lambda e: (e[0], e[1])):
                if what == "call":
                    stale |= live_now
                    live_now = set()
                    continue
                decl = c.referenced if c.kind == K.DECL_REF_EXPR else c
                key = key_of(decl) if decl is not None else None
                if key not in variables:
                    continue
                if what == "live":
                    live_now.add(key)
                    stale.discard(key)
                elif key in stale and key not in reported:
                    reported.add(key)
                    self.report(c, "across", f"{function}:{decl.spelling}", variables[key][1])
            return live_now, stale

        def flow(statement, state):
            """The state after the statement, or None when it returns."""
            if statement.kind == K.COMPOUND_STMT:
                for child in statement.get_children():
                    state = flow(child, state)
                    if state is None:
                        return None
                return state
            if statement.kind == K.RETURN_STMT:
                linear(statement, state)
                return None
            if statement.kind == K.IF_STMT:
                children = list(statement.get_children())
                has_else = len(children) >= 3 and any(
                    t.spelling == "else" and
                    children[-2].extent.end.offset <= t.extent.start.offset <
                    children[-1].extent.start.offset
                    for t in statement.get_tokens())
                branches = children[-2:] if has_else else children[-1:]
                for condition in children[:len(children) - len(branches)]:
                    state = linear(condition, state)
                ends = [flow(b, state) for b in branches]
                if not has_else:
                    ends.append(state)
                ends = [e for e in ends if e is not None]
                if not ends:
                    return None
                stale = set().union(*(e[1] for e in ends))
                return set().union(*(e[0] for e in ends)) - stale, stale
            return linear(statement, state)

        flow(body[-1], (live, set()))

    @staticmethod
    def can_free(call):
        """A call named among the freeing ones, or one through a std::function."""
        ref = call.referenced
        if ref is None:
            return False
        if ref.spelling in FREEING_CALLS:
            return True
        owner = ref.semantic_parent
        if ref.spelling != "operator()" or owner is None or owner.spelling != "function":
            return False
        scope = owner.semantic_parent
        while scope is not None and scope.kind == K.NAMESPACE and scope.spelling != "std":
            scope = scope.semantic_parent  # an inline namespace of the library's
        return scope is not None and scope.kind == K.NAMESPACE and scope.spelling == "std"

    def assigned_variable(self, operator, children):
        """The variable a plain assignment gives a value anew, or None."""
        if len(children) != 2 or not self.is_assignment(operator, children[0]):
            return None
        left = children[0]
        while left.kind in PEELED_KINDS and len(list(left.get_children())) == 1:
            left = next(left.get_children())
        if left.kind == K.DECL_REF_EXPR and left.referenced is not None and \
                left.referenced.kind in (K.VAR_DECL, K.PARM_DECL):
            return left
        return None

    def consider_signal(self, method):
        if not any(c.kind == K.ANNOTATE_ATTR and c.spelling == SIGNAL
                   for c in method.get_children()):
            return
        for parameter in method.get_arguments():
            held = self.held(parameter.type)
            if held:
                self.report(parameter, "signal", f"{self.scope_name(method)}:{held}", held)

    # -- kept addresses ----------------------------------------------------------------------
    def sinks(self, cursor):
        """(kind, value, place) for each value the cursor keeps past its call: an argument of
        item data or of a container's insertion, what is assigned to an integer field or a
        container's element, a field's initializer."""
        kind = cursor.kind
        if kind == K.CALL_EXPR:
            ref = cursor.referenced
            name = ref.spelling if ref is not None else cursor.spelling
            if name in VARIANT_CALLS:
                return [("variant", arg, cursor) for arg in cursor.get_arguments()]
            if name in CONTAINER_CALLS and ref is not None and ref.kind == K.CXX_METHOD:
                return [("address", arg, cursor) for arg in cursor.get_arguments()
                        if is_integer(arg.type)]
            return []
        if kind == K.BINARY_OPERATOR:
            children = list(cursor.get_children())
            if len(children) == 2 and is_integer(children[0].type) and \
                    is_integer(children[1].type) and self.kept_place(children[0]) and \
                    self.is_assignment(cursor, children[0]):
                return [("address", children[1], cursor)]
            return []
        if kind == K.CONSTRUCTOR:
            children = list(cursor.get_children())
            return [("address", value, cursor) for ref, value in zip(children, children[1:])
                    if ref.kind == K.MEMBER_REF and is_integer(ref.type) and
                    not self.keeping_class(cursor.semantic_parent)]
        if kind == K.FIELD_DECL and is_integer(cursor.type) and \
                not self.keeping_class(cursor.semantic_parent):
            return [("address", value, cursor) for value in cursor.get_children()
                    if value.kind not in (K.TYPE_REF, K.NAMESPACE_REF, K.TEMPLATE_REF)]
        return []

    @staticmethod
    def keeping_class(cursor):
        return cursor is not None and cursor.spelling in KEEPING_TYPES

    def kept_place(self, target):
        """A field of integer type, or an element of a container or an array."""
        if target.kind == K.MEMBER_REF_EXPR:
            ref = target.referenced
            return ref is not None and ref.kind == K.FIELD_DECL and \
                not self.keeping_class(ref.semantic_parent)
        if target.kind == K.ARRAY_SUBSCRIPT_EXPR:
            return True
        if target.kind == K.CALL_EXPR:
            return target.spelling == "operator[]"
        if target.kind in PEELED_KINDS:
            return any(self.kept_place(c) for c in target.get_children())
        return False

    @staticmethod
    def is_assignment(operator, left):
        """Whether the operator after its left operand is a plain assignment."""
        end = left.extent.end.offset
        for token in operator.get_tokens():
            if token.extent.start.offset >= end:
                return token.spelling == "="
        return False

    def untyped_pointer(self, t):
        """A pointer that does not tell which object it points to: to void, or to a
        template's parameter."""
        t = t.get_canonical()
        if t.kind != T.POINTER:
            return False
        pointee = t.get_pointee().get_canonical()
        return pointee.kind in (T.VOID, T.UNEXPOSED) or \
            pointee.get_declaration().kind == K.TEMPLATE_TYPE_PARAMETER

    def address_of(self, expr, depth=0):
        """The object whose address an expression carries, looked for through casts,
        parentheses, conversions to an integer or a QVariant and the unit's helpers that cast
        an address to an integer: ("held", type) for a core object, ("param", parameter) for
        a parameter of an untyped or template pointer type, or None."""
        if depth > 8 or expr.kind == K.LAMBDA_EXPR:
            return None
        held = self.held(expr.type)
        if held:
            return ("held", held)
        if expr.kind == K.DECL_REF_EXPR:
            ref = expr.referenced
            if ref is not None and ref.kind == K.PARM_DECL and self.untyped_pointer(ref.type):
                return ("param", ref)
            return None
        if expr.kind == K.CALL_EXPR:
            ref = expr.referenced
            children = [c for c in expr.get_children()]
            functional_cast = ref is None and children and children[0].kind == K.TYPE_REF
            if not (functional_cast or expr.spelling in ("QVariant", "fromValue")):
                if ref is None or not is_integer(expr.type):
                    return None
                args = list(expr.get_arguments())
                for index in self.helper(ref).coded:
                    found = self.address_of(args[index], depth + 1) if index < len(args) \
                        else None
                    if found:
                        return found
                return None
        elif expr.kind not in PEELED_KINDS:
            return None
        for child in expr.get_children():
            if child.kind in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF):
                continue
            found = self.address_of(child, depth + 1)
            if found:
                return found
        return None

    def helper(self, ref):
        """What a function of the program does with the addresses it is given."""
        usr = ref.get_usr()
        known = self.summaries.get(usr)
        if known is not None:
            return known
        self.summaries[usr] = NO_HELPER  # a recursive call adds nothing
        pattern = ci.conf.lib.clang_getSpecializedCursorTemplate(ref)
        function = pattern if pattern is not None and not pattern.kind.is_invalid() else ref
        definition = function.get_definition()
        result = NO_HELPER
        if definition is not None and self.program_path(definition):
            parameters = [c for c in definition.get_children() if c.kind == K.PARM_DECL]
            if any(self.untyped_pointer(p.type) for p in parameters):
                result = self.summarise(definition, parameters)
        self.summaries[usr] = result
        return result

    def summarise(self, definition, parameters):
        helper = THelper()
        name = self.scope_name(definition)

        def index_of(found):
            if found and found[0] == "param":
                for i, p in enumerate(parameters):
                    if p == found[1]:
                        return i
            return None

        def walk(c):
            if c.kind in CAST_KINDS and is_integer(c.type) or \
                    c.kind == K.CALL_EXPR and c.referenced is None and is_integer(c.type):
                for child in c.get_children():
                    i = index_of(self.address_of(child))
                    if i is not None:
                        helper.coded.add(i)
            for sink_kind, expr, place in self.sinks(c):
                i = index_of(self.address_of(expr))
                path = self.program_path(place)
                if i is not None and path:
                    helper.sinks.append((i, sink_kind, path, place.location.line, name))
            if c.kind == K.CALL_EXPR and c.referenced is not None:
                args = list(c.get_arguments())
                for i, sink_kind, path, line, inner in self.helper(c.referenced).sinks:
                    outer = index_of(self.address_of(args[i])) if i < len(args) else None
                    if outer is not None:
                        helper.sinks.append((outer, sink_kind, path, line, inner))
            for child in c.get_children():
                walk(child)

        walk(definition)
        return helper

    def consider_helper_call(self, call, ref):
        sinks = self.helper(ref).sinks
        if not sinks:
            return
        args = list(call.get_arguments())
        for i, sink_kind, path, line, name in sinks:
            found = self.address_of(args[i]) if i < len(args) else None
            if found and found[0] == "held":
                self.findings.append(Finding(path, line, sink_kind, f"{name}:{found[1]}",
                                             found[1]).as_tuple())

    def consider_queued(self, call, function):
        for arg in call.get_arguments():
            if arg.kind == K.LAMBDA_EXPR:
                continue  # a deferred lambda's captures are the capture form's
            held = self.queued_held(arg)
            if held:
                self.report(call, "queued", f"{function}:{held}", held)
                return

    def queued_held(self, expr, depth=0):
        """What a queued parameter keeps, looked for through casts and conversions, the
        constructors of values made from it (an event, an integer wrapper) and new; not
        into a type that keeps the object, nor into a lambda."""
        if depth > 8 or expr.kind == K.LAMBDA_EXPR:
            return None
        held = self.held(expr.type)
        if held:
            return held
        peel = expr.kind in PEELED_KINDS or expr.kind == K.CXX_NEW_EXPR
        if expr.kind == K.CALL_EXPR:
            ref = expr.referenced
            if ref is not None and ref.kind == K.CONSTRUCTOR:
                keeping = ref.semantic_parent is not None and \
                    ref.semantic_parent.spelling in KEEPING_TYPES
                takes_pointer = any(a.type.get_canonical().kind == T.POINTER
                                    for a in ref.get_arguments())
                peel = not (keeping and takes_pointer)
            else:
                peel = expr.spelling in ("QVariant", "fromValue") or ref is None
        return self.held_in_children(expr, self.queued_held, depth) if peel else None

    @staticmethod
    def held_in_children(expr, look, depth):
        """The first core object type look finds in the expression's operands."""
        for child in expr.get_children():
            if child.kind in (K.TYPE_REF, K.TEMPLATE_REF, K.NAMESPACE_REF):
                continue
            found = look(child, depth + 1)
            if found:
                return found
        return None



class THelper:
    """A function's handling of its untyped or template pointer parameters: the indexes it
    casts to an integer (coded), and (index, kind, path, line, function) for each place it
    keeps one in (sinks)."""

    def __init__(self):
        self.coded = set()
        self.sinks = []


NO_HELPER = THelper()
FUNCTION_KINDS = ()
PEELED_KINDS = ()
CAST_KINDS = ()
INTEGER_KINDS = ()
if ci:
    CAST_KINDS = (K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR, K.CXX_REINTERPRET_CAST_EXPR,
                  K.CXX_FUNCTIONAL_CAST_EXPR)
    INTEGER_KINDS = (T.CHAR16, T.CHAR32, T.SHORT, T.USHORT, T.INT, T.UINT, T.LONG, T.ULONG,
                     T.LONGLONG, T.ULONGLONG, T.INT128, T.UINT128, T.ENUM)
    FUNCTION_KINDS = (K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR,
                      K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION)
    PEELED_KINDS = (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR,
                    K.CXX_REINTERPRET_CAST_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR,
                    K.CXX_CONST_CAST_EXPR)


def is_integer(t):
    return t.get_canonical().kind in INTEGER_KINDS


# -- units to parse ----------------------------------------------------------------------------
def compile_arguments(entry):
    """The compiler's arguments of one compile_commands.json entry, less the output and the
    source, with what a gcc build passes that clang does not know quietened."""
    words = entry.get("arguments") or shlex.split(entry["command"])
    out, skip = [], False
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word.startswith("-Wno-subobject"):
            continue
        if os.path.realpath(os.path.join(entry["directory"], word)) == source:
            continue
        out.append(word)
    return out + ANNOTATIONS + ["-Wno-unknown-warning-option", "-w", "-ferror-limit=20"]


UNITY_INCLUDE = re.compile(r'^#include\s+"([^"]+)"', re.M)


def units(compile_commands, root, folders):
    """(source, directory, arguments) of each entry that compiles a program-folder source,
    directly or as a unity file that includes it."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    tops = tuple(os.path.join(os.path.realpath(root), d) + os.sep for d in folders)
    result = []
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        covered = [source]
        if os.path.basename(source).startswith("unity_") and os.path.isfile(source):
            with open(source, encoding="utf-8") as f:
                covered = [os.path.realpath(p) for p in UNITY_INCLUDE.findall(f.read())]
        if any(p.startswith(tops) for p in covered):
            result.append((source, entry["directory"], compile_arguments(entry)))
    return result


def parse_unit(job):
    source, directory, arguments, root, core_root, folders, owners = job
    parser = Parser(root, core_root, folders, owners)
    os.chdir(directory)
    tu = ci.Index.create().parse(source, args=arguments)
    errors = [f"{d.location.file}:{d.location.line}: {d.spelling}" for d in tu.diagnostics
              if d.severity >= ci.Diagnostic.Error]
    parser.run(tu)
    return source, errors, parser.findings, parser.types_seen


# -- the allow-list ----------------------------------------------------------------------------
def read_allow_list(path):
    """Owner types as {type: (line number, why)} and entries as {(file, name): (line, why)};
    a line without a reason is an error, as the reason is what the list is for."""
    owners, entries, errors = {}, {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            parts = text.split(None, 2)
            if len(parts) == 3 and parts[0] == "owner":
                if parts[1] in owners:
                    errors.append(f"{path}:{number}: owner {parts[1]} is listed twice")
                owners[parts[1]] = (number, parts[2])
                continue
            if len(parts) == 3 and parts[1] in ("capture", "variant", "queued", "address",
                                                 "signal", "across"):
                parts = [parts[0]] + text.split(None, 3)[1:]
                if len(parts) < 4 or ":" not in parts[2]:
                    errors.append(f"{path}:{number}: expected '<file> {parts[1]} "
                                  f"<Function>:<name> <why>', got: {text}")
                    continue
                key = (parts[0], f"{parts[1]} {parts[2]}")
            elif len(parts) < 3 or "::" not in parts[1]:
                errors.append(f"{path}:{number}: expected 'owner <Type> <why>', "
                              f"'<file> <Class>::<member> <why>', '<file> capture "
                              f"<Function>:<name> <why>' or '<file> variant <Function>:<Type> "
                              f"<why>', got: {text}")
                continue
            else:
                key = (parts[0], parts[1])
            if key in entries:
                errors.append(f"{path}:{number}: {key[0]} {key[1]} is listed twice")
            entries[key] = (number, text)
    return owners, entries, errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", help="top of the source tree")
    parser.add_argument("compile_commands", help="the build's compile_commands.json")
    parser.add_argument("--allow", help="allow-list file (default: beside this script)")
    parser.add_argument("--folders", nargs="*", default=PROGRAM_FOLDERS,
                        help="program folders to read, relative to the root")
    parser.add_argument("--core-root", help="tree holding the core library's headers "
                        "(default: the root)")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 1,
                        help="units parsed at once (default: the processors this process may use)")
    parser.add_argument("--list", action="store_true", help="print every place found")
    args = parser.parse_args()

    if ci is None:
        print("libclang's Python bindings are missing: install python3-clang-14")
        return 1
    if not ci.Config.loaded and os.path.exists(LIBCLANG):
        ci.Config.set_library_file(LIBCLANG)
    root = os.path.realpath(args.root)
    core_root = os.path.realpath(args.core_root or args.root)
    allow_path = args.allow or os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                            "coreholders-allowed.txt")
    owners, allowed, errors = read_allow_list(allow_path)

    started = time.monotonic()
    jobs = [(s, d, a, root, core_root, args.folders, sorted(owners))
            for s, d, a in units(args.compile_commands, root, args.folders)]
    if not jobs:
        errors.append(f"{args.compile_commands}: no unit compiles a program folder's source")
    results = []
    if args.jobs > 1 and len(jobs) > 1:
        with multiprocessing.Pool(min(args.jobs, len(jobs))) as pool:
            results = pool.map(parse_unit, jobs, chunksize=1)
    else:
        results = [parse_unit(j) for j in jobs]

    found, types_seen = {}, set()
    for source, unit_errors, findings, seen in results:
        for e in unit_errors:
            errors.append(f"{os.path.relpath(source, root)}: does not parse: {e}")
        types_seen |= seen
        for t in findings:
            f = Finding(*t)
            found.setdefault((f.key, f.line), f)
    findings = sorted(found.values(), key=lambda f: (f.path, f.line, f.name))
    for owner, (number, _) in sorted(owners.items()):
        if owner not in types_seen and owner != ROOT_TYPE:
            errors.append(f"{allow_path}:{number}: owner {owner} is held nowhere in the "
                          f"program, or is no core-library object type")

    if args.list:
        for f in findings:
            mark = "allowed" if f.key in allowed else "NEW"
            print(f"{f.describe()}  [{mark}]")

    found_keys = {f.key for f in findings}
    new = [f for f in findings if f.key not in allowed]
    stale = sorted((number, key) for key, (number, _) in allowed.items() if key not in found_keys)
    for f in new:
        print(f"{f.describe()}: not allowed")
    if new:
        print(f"Keep a kept object, an identity found again at use, or a copy of what is "
              f"shown; a use that ends within one call goes into {allow_path} with its reason.")
    for number, (path, name) in stale:
        print(f"{allow_path}:{number}: {path} {name} is allowed but no longer found")
    for e in errors:
        print(e)
    print(f"{len(jobs)} units parsed in {time.monotonic() - started:.0f} s, {len(owners)} "
          f"owners; {len(findings)} holders found, {len(findings) - len(new)} allowed, "
          f"{len(new)} not allowed, {len(stale)} stale entries")
    return 1 if new or stale or errors else 0


if __name__ == "__main__":
    sys.exit(main())
