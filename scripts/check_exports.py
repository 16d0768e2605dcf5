#!/usr/bin/python3
"""Checks the dynamic symbols a built libTolvaLib.so exports.

Usage: check_exports.py LIBRARY               check the library's exported symbols
       check_exports.py --unloadable MODULE...  check only what keeps modules loaded
       check_exports.py --self-test            check the rules on a table of names

Every defined dynamic symbol must belong to the library: its namespace
(outside Detail, Internal and anonymous namespaces, but for the test hooks
listed below), or one of the older global functions. Names of dependencies
(Boost, yaml-cpp, expat, libzip, nlohmann-json, hiredis, libpng, zlib) and of
the standard library must not leave the shared object. Nothing may keep the
library loaded after its last dlclose: no NODELETE flag and no dynamic symbol
of binding UNIQUE (STB_GNU_UNIQUE).
"""

import re
import subprocess
import sys

NAMESPACE = "tlTolvaV10_0_4_15"

# The older functions the library keeps in the global namespace: filter and
# curve computations on BIQUAD sections.
GLOBAL_NAMES = {
    "BiquadBilinear", "BiquadBilinearPreWarp", "BiquadPhase", "BiquadSqMag",
    "ButterworthOrd", "CalcWarpedBandpassParams", "Calc_Bandpass_ButterworthBiquads",
    "ComputeMitraBandPS", "ComputeMitraBiquad", "ComputeSingleBiquadCurve",
    "Compute_Eq_Curve", "DoubleOrd1", "FixBiquadStability",
    "Get_S_Domain_Filter_With_DC_Cutoff_And_Infinty_Gains", "LXBell",
    "MitraBellWithRefSR", "ModifyBQNom", "Normalise_EqSec", "O1_Allp_90deg",
    "O2Butterworth", "Ord1Ph2", "Ord1_AP", "Ord1_Ph", "Ord2APPh", "Ord2_AP",
    "Ord3_CutFilter", "ResShelv", "Shelv", "ShelvCf", "TotalShifts",
    "Translate_Frequency", "ZUInit_ZPlain_Axes", "findResonatorRoots",
}

# Exported names inside hidden namespaces that tests call on purpose.
TEST_HOOKS = {
    "RM::Internal::SetStorageObserver",
    "RM::Internal::SetFolderOpensNameByName",
    "PluginViewManager::Internal::LiveTouchLists",
    "Internal::LibraryStartUpCount",
    "PluginViewManager::Internal::TextBoxQuitCode",
    "PluginViewManager::Internal::OpenTextBoxes",
    "PluginViewManager::Internal::TreeFilterMatches",
    "tlWebView::Internal::EngineFolderFor",
    "tlWebView::Internal::ShutdownEngine",
    "tlWebView::Internal::EngineLoaded",
    "tlWebView::Internal::EngineCallbackEntries",
    "tlWebView::Internal::EngineMessage",
}

HIDDEN_NAMESPACES = {"Detail", "Internal", "_GLOBAL__N_1"}

# Names that belong to a dependency, by mangled or demangled start.
DEPENDENCY_C_PREFIXES = ("XML_", "XmlInitEncoding", "zip_", "redis", "png_", "inflate", "deflate",
                         "crc32", "adler32", "compress", "uncompress", "zlib")
DEPENDENCY_NAMESPACES = ("boost::", "YAML::", "nlohmann::", "std::", "__gnu_cxx::")

# Mangled prefixes of names derived from a type or function: type
# information, its name, virtual table, VTT, construction table, guard.
SPECIAL = re.compile(r"^_Z(?:TI|TS|TV|TT|GV|TC|TH|TW)|^_ZThn?\d+_|^_ZTvn?\d+_n?\d+_")
NESTED = re.compile(r"^N[rVKRO]*")
SOURCE_NAME = re.compile(r"^(\d+)")


def source_names(mangled):
    """Leading names of a mangled entity: its namespaces and classes."""
    names = []
    rest = mangled
    while True:
        match = SOURCE_NAME.match(rest)
        if not match:
            return names
        length = int(match.group(1))
        start = len(match.group(1))
        names.append(rest[start:start + length])
        rest = rest[start + length:]


def verdict(mangled, demangled):
    """None if the symbol may be exported, else the broken rule."""
    if not mangled.startswith("_Z"):
        if mangled.startswith(DEPENDENCY_C_PREFIXES):
            return "a dependency's C function"
        return "a C name the library does not export"
    entity = mangled[2:]
    special = SPECIAL.match(mangled)
    if special:
        entity = mangled[special.end():]
    nested = NESTED.match(entity)
    if nested:
        names = source_names(entity[nested.end():])
    elif entity[:1].isdigit():
        names = source_names(entity)[:1]
        if names and names[0] in GLOBAL_NAMES:
            return None
        return "a global name not among the library's older global functions"
    else:
        names = []
    text = re.sub(r"^(?:typeinfo name for |typeinfo for |vtable for |VTT for |guard variable for |"
                  r"construction vtable for |non-virtual thunk to |virtual thunk to )", "", demangled)
    if text.startswith(DEPENDENCY_NAMESPACES) or any(
            text.startswith(n) for n in ("boost", "YAML", "nlohmann")):
        return "a dependency's or the standard library's name"
    if not names or names[0] != NAMESPACE:
        return f"outside the namespace {NAMESPACE}"
    hidden = [n for n in names[1:] if n in HIDDEN_NAMESPACES]
    if hidden:
        qualified = "::".join(names[1:])
        if qualified not in TEST_HOOKS:
            label = "anonymous" if hidden[0] == "_GLOBAL__N_1" else hidden[0]
            return f"in a hidden namespace ({label}) and not a listed test hook"
    return None


def demangle(names):
    result = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True, text=True,
                            check=True)
    return result.stdout.splitlines()


def exported(library):
    result = subprocess.run(["nm", "-D", "--defined-only", library], capture_output=True, text=True, check=True)
    names = []
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 3:
            names.append(fields[2].split("@")[0])
    return names


def unique_symbols(dyn_syms):
    """Names of UNIQUE symbols in the text of `readelf --dyn-syms -W`."""
    names = []
    for line in dyn_syms.splitlines():
        # Num: Value Size Type Bind Vis Ndx Name
        fields = line.split()
        if len(fields) >= 8 and fields[0].endswith(":") and fields[4] == "UNIQUE":
            names.append(fields[7].split("@")[0])
    return names


def pins(module):
    """What keeps the module loaded after its last dlclose."""
    found = []
    dynamic = subprocess.run(["readelf", "-d", "-W", module], capture_output=True, text=True, check=True).stdout
    if any("FLAGS_1" in line and "NODELETE" in line for line in dynamic.splitlines()):
        found.append(f"{module}: marked NODELETE")
    dyn_syms = subprocess.run(["readelf", "--dyn-syms", "-W", module], capture_output=True, text=True,
                              check=True).stdout
    for name in unique_symbols(dyn_syms):
        found.append(f"{module}: {name} has binding UNIQUE")
    return found


def check(library):
    mangled = exported(library)
    if not mangled:
        print(f"{library}: no exported symbols")
        return False
    # A host unloads plug-ins, and with the last of them the library.
    problems = pins(library)
    for name, text in zip(mangled, demangle(mangled)):
        rule = verdict(name, text)
        if rule:
            problems.append(f"{text} [{name}]: {rule}")
    for problem in sorted(problems):
        print(problem)
    print(f"{len(mangled)} exported symbols, {len(problems)} problems")
    return not problems


def check_unloadable(modules):
    problems = [p for m in modules for p in pins(m)]
    for problem in problems:
        print(problem)
    print(f"{len(modules)} modules, {len(problems)} problems")
    return not problems


def self_test_unique():
    """The UNIQUE symbols of a readelf listing; other bindings and lines pass."""
    listing = """
Symbol table '.dynsym' contains 5 entries:
   Num:    Value          Size Type    Bind   Vis      Ndx Name
     0: 0000000000000000     0 NOTYPE  LOCAL  DEFAULT  UND 
     1: 0000000000000000     0 FUNC    GLOBAL DEFAULT  UND dlopen@GLIBC_2.34 (2)
     2: 00000000002a1b40     8 OBJECT  UNIQUE DEFAULT   27 _ZZN5boost6system6detail15to_std_categoryERKNS0_14error_categoryEE15system_instance
     3: 00000000002a1b48     1 OBJECT  WEAK   DEFAULT   27 _ZGVZN4Some6InlineEvE1x
     4: 00000000002a1b50     8 OBJECT  UNIQUE DEFAULT   27 _ZN4Some1T1sE@@V1
"""
    got = unique_symbols(listing)
    expected = ["_ZZN5boost6system6detail15to_std_categoryERKNS0_14error_categoryEE15system_instance",
                "_ZN4Some1T1sE"]
    if got != expected:
        print(f"UNIQUE symbols: expected {expected!r}, got {got!r}")
        return 1
    return 0


def self_test():
    ns = f"17{NAMESPACE}"
    cases = [
        # (mangled name, expected broken rule or None)
        (f"_ZN{ns}2FM8ZCStPathC1Ev", None),
        (f"_ZNK{ns}13ZCFixedStringILj63EE6substrEji", None),
        (f"_ZTIN{ns}4tlGS21ZCGraphicStreamToYAMLE", None),
        (f"_ZTVN{ns}4tlGS21ZCGraphicStreamToYAMLE", None),
        (f"_ZThn16_N{ns}3XML10CXMLReaderD1Ev", None),
        (f"_ZTv0_n24_N{ns}3XML10CXMLReaderD0Ev", None),
        ("_ZThn16_N5boost16exception_detail10clone_baseD1Ev", "a dependency's or the standard library's name"),
        (f"_ZN{ns}2RM8Internal18SetStorageObserverEPFvPKcE", None),
        ("_Z14BiquadBilinear6BIQUADPS_di", None),
        ("_Z16Compute_Eq_CurveIfEijjP6BIQUAD", None),
        (f"_ZN{ns}6Detail12NoThrowProbeEv", "in a hidden namespace (Detail)"),
        (f"_ZN{ns}2RM8Internal16RegisterResourceEP14ZTResourceTypeP19ZCResContainer_Base",
         "in a hidden namespace (Internal)"),
        (f"_ZN{ns}12_GLOBAL__N_18RegistryEv", "in a hidden namespace (anonymous)"),
        ("_ZTIN5boost9gregorian9bad_monthE", "a dependency's or the standard library's name"),
        ("_ZNK5boost6system14error_category6failedEi", "a dependency's or the standard library's name"),
        ("_ZN4YAML4NodeD2Ev", "a dependency's or the standard library's name"),
        ("_ZNSt6vectorIiSaIiEE17_M_realloc_insertEv", "a dependency's or the standard library's name"),
        ("XML_ParserCreate", "a dependency's C function"),
        ("zip_open", "a dependency's C function"),
        ("redisConnect", "a dependency's C function"),
        ("_Z9HelperFooi", "a global name not among the library's older global functions"),
        ("_ZN5Other3BarEv", "outside the namespace"),
        ("SomeCEntry", "a C name the library does not export"),
    ]
    failures = 0
    for (name, expected), text in zip(cases, demangle([c[0] for c in cases])):
        got = verdict(name, text)
        if (expected is None) != (got is None) or (expected is not None and not got.startswith(expected)):
            failures += 1
            print(f"{name} ({text}): expected {expected!r}, got {got!r}")
    failures += self_test_unique()
    print("self-test", "failed" if failures else "passed")
    return failures == 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return 0 if self_test() else 1
    if len(argv) >= 3 and argv[1] == "--unloadable":
        return 0 if check_unloadable(argv[2:]) else 1
    if len(argv) != 2:
        print(__doc__)
        return 2
    return 0 if check(argv[1]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
