#!/usr/bin/python3
"""Checks that every subsystem folder includes only lower subsystems.

Usage: check_layers.py [SOURCE_ROOT]            check the tree (default: this repo)
       check_layers.py --matrix [SOURCE_ROOT]   print the includes between layers
       check_layers.py --self-test               check the checker on small trees

Each quoted include in the library's sources and public headers is mapped to
the layer that owns it and compared with the layer of the including file.
Prints file:line and the broken rule for every upward include, every pair of
layers that include each other and every table entry that is no longer
needed; exits 1 if any.
"""

import os
import re
import sys
import tempfile

# The order of building, lowest first. A layer may include itself and every
# layer before it. "core" is foundation/, "services" is foundation/services/.
ORDER = [
    "platform", "core", "files", "xml", "services", "component", "graphicstream",
    "views", "graph", "params", "dsp", "presets/model", "algorithm", "presets", "gui",
    "controls", "scanner", "remote", "editmodes", "instance",
]

# Folders whose layer is not named after them. Every other layer of ORDER is
# the folder of its name (a name with "/" is a folder inside another layer's).
FOLDER_LAYERS = {"foundation": "core", "foundation/services": "services"}

# Reaches beyond the order that whole layers may make.
EXTRA_REACHES = {}

# The composition root may include everything; nothing includes it.
ROOT_LAYER = "library"

# Headers in include/foundation/ that belong to the upper foundation layer or
# to the composition root: those implemented in foundation/services/ and
# library/. Every other include/foundation/ header is the core.
SERVICE_HEADERS = {
    "UtilsCursors.h", "UtilsDLL.h", "UtilsDiagnostics.h", "UtilsSystem.h",
    "ZCBundle.h", "ZCDate.h", "ZCFeatureFlagsScanner.h",
    "ZCInnerProcessDictionaryClient.h", "ZCRunCommandLine.h",
    "ZCStFileMemObj.h", "ZCTimer.h",
}
LIBRARY_HEADERS = {"ZCLibraryInit.h"}

# Headers every layer, the platform too, may include.
BASE_HEADERS = {
    "foundation/TolvaNamespace.h": "the namespace and export macros every file opens",
    "foundation/ZTErrName.h": "the shared error table every layer answers in",
}

# Public headers that whole lower layers may include: the layers and the reason.
HEADER_REACHES = {
}

# Single files that reach a layer above their own, each with its reason.
EXCEPTIONS = {
}

# Two-way ties between layers that are still being cut apart, each with the
# work that removes it. A tie fails the check unless it is listed here, even
# when both of its directions are allowed; the table is to end empty.
TIES_BEING_CUT = {
}


class Rules:
    """One order of layers and the tables that widen it."""

    def __init__(self, order, folder_layers=None, service_headers=(), library_headers=(), base_headers=(),
                 extra_reaches=None, header_reaches=None, exceptions=None, ties=None, root_layer="library"):
        self.order = list(order)
        self.root = root_layer
        self.service_headers = set(service_headers)
        self.library_headers = set(library_headers)
        self.base_headers = set(base_headers)
        self.extra_reaches = dict(extra_reaches or {})
        self.header_reaches = dict(header_reaches or {})
        self.exceptions = dict(exceptions or {})
        self.ties = {self.pair(a, b): reason for (a, b), reason in (ties or {}).items()}
        # Folder (relative to the root or to include/) -> layer; the longest
        # matching folder wins, so a layer may sit inside another's folder.
        self.folders = {layer: layer for layer in self.order}
        self.folders.update(folder_layers or {})
        self.folders[root_layer] = root_layer

    def rank(self, layer):
        return self.order.index(layer) if layer in self.order else len(self.order)

    def pair(self, a, b):
        """A pair of layers, lower first."""
        return tuple(sorted((a, b), key=self.rank))

    def top_folders(self):
        return sorted({folder.split("/")[0] for folder in self.folders})

    def folder_layer(self, dirs):
        for cut in range(len(dirs), 0, -1):
            layer = self.folders.get("/".join(dirs[:cut]))
            if layer is not None:
                return layer
        return None

    def file_layer(self, rel):
        """Layer of a file of the tree, by its path relative to the root."""
        parts = rel.split("/")
        if parts[0] == "include":
            if len(parts) < 3:
                return None
            if parts[1] == "foundation" and len(parts) == 3:
                name = parts[2]
                if name in self.service_headers:
                    return self.folders.get("foundation/services")
                if name in self.library_headers:
                    return self.root
            return self.folder_layer(parts[1:-1])
        return self.folder_layer(parts[:-1])

    def allows(self, src, dst):
        """Whether the order alone lets src include dst."""
        if src == self.root:
            return True
        if dst == self.root:
            return False
        return self.rank(dst) <= self.rank(src)


def default_rules():
    return Rules(ORDER, FOLDER_LAYERS, SERVICE_HEADERS, LIBRARY_HEADERS, BASE_HEADERS, EXTRA_REACHES,
                 HEADER_REACHES, EXCEPTIONS, TIES_BEING_CUT, ROOT_LAYER)


SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".hpp")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def file_layer(rel):
    return default_rules().file_layer(rel)


def resolve(root, target):
    """Path, relative to root, of an included file: public headers first."""
    for candidate in (os.path.join("include", target), target):
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def files_to_check(root, rules=None):
    rules = rules or default_rules()
    for top in ["include"] + rules.top_folders():
        base = os.path.join(root, top)
        for folder, dirs, names in os.walk(base):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, rules):
    """(file, line, target, resolved path, its layer, the target's layer) of
    every quoted include of ours; None for the layer of a file outside the table."""
    for rel in files_to_check(root, rules):
        src = rules.file_layer(rel)
        if src is None:
            yield rel, 0, None, None, None, None
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                match = INCLUDE_RE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target in rules.base_headers:
                    continue
                found = resolve(root, target)
                if found is None:
                    continue  # not ours (or generated): nothing to check
                yield rel, number, target, found, src, rules.file_layer(found)


def check_table(root, rules):
    """The header table must follow where each header is implemented."""
    problems = []
    folder = os.path.join(root, "include", "foundation")
    if not os.path.isdir(folder):
        return problems
    services = rules.folders.get("foundation/services")
    core = rules.folders.get("foundation")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".h"):
            continue
        stem = name[:-2]
        in_services = os.path.isfile(os.path.join(root, "foundation", "services", stem + ".cpp"))
        in_library = os.path.isfile(os.path.join(root, rules.root, stem + ".cpp"))
        in_core = os.path.isfile(os.path.join(root, "foundation", stem + ".cpp"))
        listed = rules.file_layer("include/foundation/" + name)
        actual = services if in_services else rules.root if in_library else core if in_core else None
        if actual is not None and actual != listed:
            problems.append(
                f"include/foundation/{name}: implemented in the {actual} layer but the table puts it in {listed}")
    return problems


def check(root, out=sys.stdout, rules=None):
    rules = rules or default_rules()
    problems = check_table(root, rules)
    used_exceptions, used_reaches, used_extra = set(), set(), set()
    counts = {}
    upward = {}  # (src, dst) -> the listed includes that go up the order
    for rel, number, target, found, src, dst in includes(root, rules):
        if src is None:
            problems.append(f"{rel}: folder is not in the layer table")
            continue
        if dst == "platform" and src != "platform" and not found.startswith("include/"):
            problems.append(f'{rel}:{number}: includes "{target}": '
                            "other layers use platform's interfaces in include/platform/ only")
            continue
        if dst is None:
            continue
        if dst != src:
            counts[(src, dst)] = counts.get((src, dst), 0) + 1
        if rules.allows(src, dst):
            continue
        site = f'{rel}:{number}: includes "{target}"'
        if dst in rules.extra_reaches.get(src, ()):
            used_extra.add((src, dst))
        elif src in rules.header_reaches.get(found, (set(), ""))[0]:
            used_reaches.add((found, src))
        elif (rel, dst) in rules.exceptions:
            used_exceptions.add((rel, dst))
        else:
            if dst == rules.root:
                rule = f"nothing includes the composition root ({rules.root})"
            else:
                rule = f"{src} may not include {dst} ({dst} is built after {src})"
            problems.append(f"{site}: {rule}")
            continue
        upward.setdefault((src, dst), []).append(site)
    notes = []
    ties = two_way_ties(counts, rules)
    for low, high in ties:
        listed = rules.ties.get((low, high))
        shown = f"{low} and {high} include each other ({counts[(low, high)]} / {counts[(high, low)]} includes)"
        if listed is not None:
            notes.append(f"tie still being cut: {shown}: {listed}")
            continue
        problems.append(f"{shown}: a two-way tie fails even when its upward includes are listed")
        problems.extend("    " + site for site in upward.get((low, high), []))
    for low, high in sorted(set(rules.ties) - set(ties)):
        problems.append(f"{low} and {high}: listed as a tie still being cut but no longer include each other; "
                        "drop the entry")
    for src, layers in sorted(rules.extra_reaches.items()):
        for dst in sorted(set(layers)):
            if (src, dst) not in used_extra:
                problems.append(f"{src}: listed as reaching {dst} but no longer does; drop the reach")
    for header, (layers, _reason) in sorted(rules.header_reaches.items()):
        for src in sorted(layers):
            if (header, src) not in used_reaches:
                problems.append(f"{header}: listed as reached from {src} but no longer is; drop the reach")
    for rel, dst in sorted(set(rules.exceptions) - used_exceptions):
        problems.append(f"{rel}: listed as reaching {dst} but no longer does; drop the exception")
    for line in notes + problems:
        print(line, file=out)
    return len(problems) == 0


def two_way_ties(counts, rules):
    """Pairs of layers, lower first, that include each other."""
    return sorted({rules.pair(a, b) for (a, b) in counts if (b, a) in counts},
                  key=lambda p: (rules.rank(p[0]), rules.rank(p[1])))


def matrix(root, out=sys.stdout, rules=None):
    """Prints how often each layer includes each other layer."""
    rules = rules or default_rules()
    counts = {}
    for _rel, _number, _target, _found, src, dst in includes(root, rules):
        if src is not None and dst is not None and dst != src:
            counts[(src, dst)] = counts.get((src, dst), 0) + 1
    layers = rules.order + [rules.root]
    width = max(len(layer) for layer in layers)
    print("Includes between layers: the row's files include the column's headers; "
          "* goes up the order. Base headers are left out.", file=out)
    print(" " * (width + 4) + "".join(f"{n:>4} " for n in range(1, len(layers) + 1)).rstrip(), file=out)
    for row, src in enumerate(layers, 1):
        cells = []
        for dst in layers:
            n = counts.get((src, dst), 0)
            if src == dst:
                cells.append("   - ")
            elif n == 0:
                cells.append("   . ")
            else:
                cells.append(f"{n:>4}" + ("*" if not rules.allows(src, dst) else " "))
        print(f"{row:>2} {src:<{width}} " + "".join(cells).rstrip(), file=out)
    ties = two_way_ties(counts, rules)
    print(f"{len(ties)} two-way ties (lower<->higher: upward / downward includes)", file=out)
    for low, high in ties:
        print(f"  {low}<->{high}: {counts[(low, high)]} / {counts[(high, low)]}", file=out)
    reaches = sum(len(layers) for layers, _reason in rules.header_reaches.values())
    extra = sum(len(layers) for layers in rules.extra_reaches.values())
    print(f"{len(rules.exceptions) + reaches + extra} exceptions: {len(rules.exceptions)} file-level, "
          f"{reaches} header reaches, {extra} extra reaches", file=out)
    return True


class _Capture:
    def __init__(self):
        self.text = ""

    def write(self, part):
        self.text += part


def _write_tree(root, tree, headers):
    for rel, text in list(tree.items()) + [("include/" + h, "#pragma once\n") for h in headers]:
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)


def self_test():
    """The checker passes a clean tree and catches each kind of fault, under an
    order and tables of its own."""
    order = ["platform", "core", "files", "services", "low", "low/inner", "mid", "top"]
    folders = {"foundation": "core", "foundation/services": "services"}
    base = {"foundation/Base.h"}

    def rules(**tables):
        return Rules(order, folders, {"Service.h"}, {"Init.h"}, base, root_layer="library", **tables)

    up = '#include "mid/M.h"\n'
    down = '#include "low/L.h"\n'
    mid_from_low = {("low/L.cpp", "mid"): "test"}
    shared = {"include/mid/Shared.h": ({"low"}, "test")}
    cases = [
        # (files of the tree, tables, expected fragment of the report or None)
        ({"foundation/A.cpp": '#include "foundation/Base.h"\n',
          "platform/posix/P.cpp": '#include "foundation/Base.h"\n',
          "low/X.cpp": '#include "foundation/Service.h"\n',
          "foundation/services/Service.cpp": '#include "files/Path.h"\n',
          "library/Init.cpp": '#include "top/T.h"\n'}, {}, None),
        ({"foundation/A.cpp": '#include "files/Path.h"\n'}, {},
         'foundation/A.cpp:1: includes "files/Path.h": core may not include files'),
        ({"foundation/A.cpp": '\n#include "foundation/Service.h"\n'}, {},
         'foundation/A.cpp:2: includes "foundation/Service.h": core may not include services'),
        ({"platform/posix/P.cpp": '#include "foundation/Core.h"\n'}, {}, "platform may not include core"),
        ({"low/C.cpp": '#include "foundation/Init.h"\n'}, {}, "nothing includes the composition root"),
        ({"low/L.cpp": up}, {}, 'low/L.cpp:1: includes "mid/M.h": low may not include mid'),
        ({"low/L.cpp": up}, {"exceptions": mid_from_low}, None),
        ({"low/L.cpp": "\n"}, {"exceptions": mid_from_low}, "no longer does; drop the exception"),
        ({"foundation/services/Core.cpp": "\n"}, {},
         "include/foundation/Core.h: implemented in the services layer"),
        ({"include/presenters/Q.h": "\n"}, {}, "include/presenters/Q.h: folder is not in the layer table"),
        ({"low/G.cpp": '#include "mid/Shared.h"\n', "include/mid/Shared.h": "\n"}, {"header_reaches": shared}, None),
        ({"low/G.cpp": '#include "mid/Other.h"\n', "include/mid/Other.h": "\n"}, {"header_reaches": shared},
         "low may not include mid"),
        ({"files/F.cpp": '#include "platform/posix/Backend.h"\n', "platform/posix/Backend.h": "\n"}, {},
         "other layers use platform's interfaces in include/platform/ only"),
        # A folder inside another layer's folder is a layer of its own.
        ({"low/inner/I.cpp": '#include "low/L.h"\n', "low/J.cpp": '#include "low/inner/I.h"\n',
          "include/low/inner/I.h": "\n"}, {}, "low may not include low/inner"),
        # Two-way ties fail however their upward direction is allowed.
        ({"low/L.cpp": up, "mid/M.cpp": down}, {"exceptions": mid_from_low},
         "low and mid include each other (1 / 1 includes): a two-way tie fails"),
        ({"low/L.cpp": up, "mid/M.cpp": down}, {"exceptions": mid_from_low},
         '    low/L.cpp:1: includes "mid/M.h"'),
        ({"low/G.cpp": '#include "mid/Shared.h"\n', "include/mid/Shared.h": down}, {"header_reaches": shared},
         "low and mid include each other"),
        ({"low/L.cpp": up, "mid/M.cpp": down}, {"extra_reaches": {"low": {"mid"}}}, "low and mid include each other"),
        ({"low/L.cpp": up, "mid/M.cpp": down}, {"exceptions": mid_from_low, "ties": {("mid", "low"): "test"}}, None),
        ({"low/L.cpp": up}, {"exceptions": mid_from_low, "ties": {("low", "mid"): "test"}},
         "low and mid: listed as a tie still being cut but no longer include each other; drop the entry"),
        # Stale reaches are reported like stale exceptions.
        ({"low/G.cpp": "\n", "include/mid/Shared.h": "\n"}, {"header_reaches": shared},
         "include/mid/Shared.h: listed as reached from low but no longer is; drop the reach"),
        ({"low/L.cpp": up}, {"extra_reaches": {"low": {"mid", "top"}}},
         "low: listed as reaching top but no longer does; drop the reach"),
        ({"low/L.cpp": up}, {"extra_reaches": {"low": {"mid"}}}, None),
    ]
    headers = ["foundation/Base.h", "foundation/Service.h", "foundation/Core.h", "foundation/Init.h",
               "files/Path.h", "low/L.h", "mid/M.h", "top/T.h"]
    failures = 0
    for number, (tree, tables, expected) in enumerate(cases, 1):
        with tempfile.TemporaryDirectory() as root:
            _write_tree(root, tree, headers)
            report = _Capture()
            passed = check(root, report, rules(**tables))
            ok = passed if expected is None else (not passed and expected in report.text)
            if not ok:
                failures += 1
                print(f"case {number}: expected {expected!r}, got {report.text!r}")
    # The matrix counts includes by layer pair and names the ties.
    with tempfile.TemporaryDirectory() as root:
        _write_tree(root, {"low/L.cpp": up + up, "mid/M.cpp": down, "top/T.cpp": up}, headers)
        report = _Capture()
        matrix(root, report, rules(exceptions=mid_from_low))
        for expected in (" 5 low          .    .    .    .    -    .    2*", "1 two-way ties", "low<->mid: 2 / 1",
                         "1 exceptions: 1 file-level"):
            if expected not in report.text:
                failures += 1
                print(f"matrix: expected {expected!r}, got {report.text!r}")
    print("self-test", "failed" if failures else "passed")
    return failures == 0


def main(argv):
    args = argv[1:]
    if args[:1] == ["--self-test"]:
        return 0 if self_test() else 1
    show_matrix = args[:1] == ["--matrix"]
    if show_matrix:
        args = args[1:]
    root = os.path.abspath(args[0]) if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if show_matrix:
        return 0 if matrix(root) else 1
    if check(root):
        open_ties = len(default_rules().ties)
        print("layers: every include goes down the order of building"
              + (f", but for {open_ties} two-way ties still being cut" if open_ties else ""))
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
