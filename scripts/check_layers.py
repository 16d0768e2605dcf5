#!/usr/bin/python3
"""Checks that every subsystem folder includes only lower subsystems.

Usage: check_layers.py [SOURCE_ROOT]     check the tree (default: this repo)
       check_layers.py --self-test        check the checker on a small tree

Each quoted include in the library's sources and public headers is mapped to
the layer that owns it and compared with the layer of the including file.
Prints file:line and the broken rule for every upward include; exits 1 if any.
"""

import os
import re
import sys
import tempfile

# The order of building, lowest first. A layer may include itself and every
# layer before it. "core" is foundation/, "services" is foundation/services/.
ORDER = [
    "platform", "core", "services", "xml", "files", "component", "algorithm",
    "presets", "graphicstream", "views", "gui", "controls", "scanner",
    "remote", "dsp", "editmodes",
]

# Reaches beyond the order that whole layers may make.
EXTRA_REACHES = {
    # Modules, bundles, cursors, diagnostics, feature flags, dates and
    # file-backed blocks stand on paths, files, resources and XML.
    "services": {"files", "xml"},
}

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
    "include/controls/CDrawable.h": ({"gui"}, "the GUI core's controls, static texts and GUI derive from it"),
    "include/controls/CButton_X.h": ({"gui"}, "every toolbar button is a push button"),
}

# Single files that reach a layer above their own, each with its reason.
EXCEPTIONS = {
    ("xml/CXMLTreeBuilderFiles.cpp", "files"): "builds XML trees from files and paths",
    ("xml/XMLPathConversions.cpp", "files"): "XML values of paths",
    ("xml/XMLResource.cpp", "files"): "XML resources are read through the resource manager",
    ("include/xml/XMLResource.h", "files"): "XML resources are named by resource keys and handles",
    ("include/xml/ZCXMLFile.h", "files"): "XML files are named by paths",
    # The drawable base sits in controls/ but every drawn thing of the GUI derives from it.
    # A registration draws and reads its parameter's own graph item, whose base the parameter records hold.
    ("gui/ZCBaseControl.cpp", "controls"): "writes the graph items of its parameters into the control's stream",
    ("gui/ZCParamRegistrationData.cpp", "controls"): "a dependent graph window reads into its parameter's graph item",
    ("gui/ZCGUIControl.cpp", "controls"): "a control moves and resizes its parameters' graph items with itself",
    ("gui/ZCGUIControl_Drawing.cpp", "controls"): "a control's graph windows are its parameters' graph items drawing",
    # Parameter records call upward through the interfaces the higher layers own.
    ("include/algorithm/ZCParamExtensionImage.h", "views"): "an image list owns its images",
    ("algorithm/params/ZCParamExtensionImage.cpp", "views"): "images and animations are made by the view layer",
    ("algorithm/params/ZCParamExtensionMenu.cpp", "views"): "menus are disposed by the view layer",
    ("algorithm/params/ZCParamExtensionDynamicMarkers.cpp", "gui"): "marks the parameter for its controls' update",
    ("algorithm/params/sCONTROL_PARAM.cpp", "gui"): "a record updates the controls bound to it",
    ("algorithm/params/sCONTROL_PARAM.cpp", "controls"): "a record clones and frees its graph items",
    ("algorithm/params/sCONTROL_PARAMXML.cpp", "controls"): "the parameter XML creates graph items by class name",
    ("include/algorithm/ZCAutomationManager.h", "gui"): "an automation control is a control base without drawing",
    ("algorithm/cALGORITHM_GraphStreams.cpp", "graphicstream"): "the graph data goes out as one graphic stream",
    ("algorithm/params/ZCParamExtensionMeter.cpp", "dsp"): "meter release times use the gain and time conversions",
    # The algorithm shell calls the GUI and the Redis reporter through the interfaces they own.
    ("algorithm/cALGORITHM_LifeCycle.cpp", "gui"): "creates the GUI through its registered creator and asks it to redraw",
    ("algorithm/cALGORITHM_LifeCycle.cpp", "remote"): "reports the instance's states to the attached Redis reporter and makes its text-command handler through the registered maker",
    ("algorithm/cALGORITHM_RemoteParts.cpp", "remote"): "starts and stops the attached Redis reporter",
    ("gui/CStandardGUI_X.cpp", "remote"): "reports the GUI's state and active window to the algorithm's Redis reporter and reads the service address through the service client",
    # The GUI object keeps the developer edit modes made through their registration point.
    ("gui/CStandardGUI_X.cpp", "editmodes"): "owns the edit modes made through their registered maker",
    # The GUI's stream ends with the edit modes' overlay.
    ("gui/CStandardGUI_X_Drawing.cpp", "editmodes"): "the edit modes draw their mouse-position overlay into the GUI's stream",
    # The host information selectors sit beside the shell and reach every layer an instance has.
    ("algorithm/PluginInfoSelectors.cpp", "presets"): "factory presets are counted, named and loaded by the presets manager",
    ("algorithm/PluginInfoSelectors.cpp", "gui"): "selection, toolbar and control queries go to the instance's GUI",
    ("algorithm/PluginInfoSelectors.cpp", "editmodes"): "the GUI editor's move, resize and exit switches",
    # The preset browser runs its page's requests against the presets layer, the GUI, its web view and the service.
    ("algorithm/cALGORITHM_PresetBrowser.cpp", "presets"): "browser loads, saves and removes presets and records the load for undo",
    ("algorithm/cALGORITHM_PresetBrowser.cpp", "gui"): "the GUI's web view, service address, undo manager and modified marks",
    ("algorithm/cALGORITHM_PresetBrowser.cpp", "views"): "replies, hiding and pinning go to the browser's web view",
    ("algorithm/cALGORITHM_PresetBrowser.cpp", "remote"): "unknown requests go to the service through its registered client calls",
    ("algorithm/SuiteChildrenBaseAlg.cpp", "gui"): "suite members switch the GUI's skin and set the track-name control's flag",
    ("algorithm/cALGORITHM_LifeCycle.cpp", "presets"): "sets up the presets manager of the instance",
    ("algorithm/ZCAlgorithmListeners.cpp", "presets"): "the shell listener tells the host the loaded preset's index",
    ("algorithm/cALGORITHM_Setups.cpp", "presets"): "presets are loaded into and saved from the parameters",
    ("algorithm/cALGORITHM_Setups.cpp", "gui"): "a setup switch or a preset load tells the GUI",
    ("algorithm/cALGORITHM_Registration.cpp", "gui"): "binds the controls of sub-views and batches to parameters",
    ("algorithm/cALGORITHM_Registration.cpp", "views"): "a batch copy moves the resource ids of its images",
    ("algorithm/ZCMeterManager.cpp", "dsp"): "the automatic trim converts between gains and decibels",
    ("algorithm/cALGORITHM_Chunks.cpp", "presets"): "the presets manager is made through its registered services",
    ("algorithm/cALGORITHM_Dumps.cpp", "views"): "the developer dumps show their text in the view layer's alert box",
    ("algorithm/CPublicAlg.cpp", "gui"): "the facade hands out the GUI's plug-in view",
    ("algorithm/CPublicAlg.cpp", "views"): "the facade asks the view layer for the view's native window",
    ("presets/CPresetsManager_DefaultPreset.cpp", "views"): "asks in the view layer's message box before replacing the default preset",
    ("presets/CPresetAPIDialogs.cpp", "views"): "a new preset's name is asked in the view layer's text dialog",
    ("presets/CPresetMenu.cpp", "views"): "preset menu items are the view layer's popup menu items",
    ("presets/PresetMenuItems.h", "views"): "preset menu items are the view layer's popup menu items",
    ("presets/CPresetsManager_Menus.cpp", "views"): "the preset menus are shown by the view layer's popup menus, with its key state and alert box",
    # Parameter menus: the shell fills the menu record its popup controls show.
    ("algorithm/cALGORITHM_MenuItems.cpp", "views"): "a parameter fills the view layer's menu item record",
    # The toolbar's load action asks the local service through its registered client calls.
    ("gui/CStandardGUI_X_Toolbar.cpp", "remote"): "whether the service shows HTML windows is asked through the registered client calls",
    # Input routing: the edit modes see mouse events first; clicks keep only the topmost marker.
    ("gui/CStandardGUI_X_Input.cpp", "editmodes"): "the edit modes see every mouse event before the controls",
    ("gui/CStandardGUI_X_Input.cpp", "controls"): "a click keeps only the topmost marker of a marker home and raises it",
    # The automation manager reads the GUI description as the GUI does and builds the sub-views' clones.
    ("algorithm/ZCAutomationManager.cpp", "gui"): "reads repeats, order flags and sub-views with the GUI description's readers and is their sub-view callback object",
    # The automation controls' MIDI attachments travel in a preset's control list.
    ("algorithm/ZCAutomationManager_Midi.cpp", "presets"): "MIDI attachments are saved into and loaded from a preset record's control list",
}

SOURCE_FOLDERS = ["platform", "foundation", "library"] + [
    layer for layer in ORDER if layer not in ("platform", "core", "services")
]
SOURCE_SUFFIXES = (".cpp", ".h", ".c", ".hpp")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def file_layer(rel):
    """Layer of a file of the tree, by its path relative to the root."""
    parts = rel.split("/")
    if parts[0] == "include":
        if len(parts) < 3:
            return None
        sub = parts[1]
        if sub == "foundation":
            name = parts[-1]
            if name in SERVICE_HEADERS:
                return "services"
            if name in LIBRARY_HEADERS:
                return ROOT_LAYER
            return "core"
        return sub if sub in ORDER or sub == ROOT_LAYER else None
    if parts[0] == "foundation":
        return "services" if len(parts) > 2 and parts[1] == "services" else "core"
    if parts[0] == ROOT_LAYER:
        return ROOT_LAYER
    return parts[0] if parts[0] in ORDER else None


def resolve(root, target):
    """Path, relative to root, of an included file: public headers first."""
    for candidate in (os.path.join("include", target), target):
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def may_include(src, dst):
    if src == ROOT_LAYER:
        return True
    if dst == ROOT_LAYER:
        return False
    if dst in EXTRA_REACHES.get(src, ()):
        return True
    return ORDER.index(dst) <= ORDER.index(src)


def files_to_check(root):
    for top in ["include"] + SOURCE_FOLDERS:
        base = os.path.join(root, top)
        for folder, _dirs, names in os.walk(base):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def check_table(root):
    """The header table must follow where each header is implemented."""
    problems = []
    folder = os.path.join(root, "include", "foundation")
    if not os.path.isdir(folder):
        return problems
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".h"):
            continue
        stem = name[:-2]
        in_services = os.path.isfile(os.path.join(root, "foundation", "services", stem + ".cpp"))
        in_library = os.path.isfile(os.path.join(root, ROOT_LAYER, stem + ".cpp"))
        in_core = os.path.isfile(os.path.join(root, "foundation", stem + ".cpp"))
        listed = file_layer("include/foundation/" + name)
        actual = "services" if in_services else ROOT_LAYER if in_library else "core" if in_core else None
        if actual is not None and actual != listed:
            problems.append(
                f"include/foundation/{name}: implemented in the {actual} layer but the table puts it in {listed}")
    return problems


def check(root, out=sys.stdout, exceptions=None):
    exceptions = EXCEPTIONS if exceptions is None else exceptions
    problems = check_table(root)
    used = set()
    for rel in files_to_check(root):
        src = file_layer(rel)
        if src is None:
            problems.append(f"{rel}: folder is not in the layer table")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as handle:
            for number, line in enumerate(handle, 1):
                match = INCLUDE_RE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target in BASE_HEADERS:
                    continue
                found = resolve(root, target)
                if found is None:
                    continue  # not ours (or generated): nothing to check
                dst = file_layer(found)
                if dst == "platform" and src != "platform" and not found.startswith("include/"):
                    problems.append(f'{rel}:{number}: includes "{target}": '
                                    "other layers use platform's interfaces in include/platform/ only")
                    continue
                if dst is None or may_include(src, dst):
                    continue
                if src in HEADER_REACHES.get(found, (set(), ""))[0]:
                    continue
                if (rel, dst) in exceptions:
                    used.add((rel, dst))
                    continue
                if dst == ROOT_LAYER:
                    rule = "nothing includes the composition root (library)"
                else:
                    rule = f"{src} may not include {dst} ({dst} is built after {src})"
                problems.append(f'{rel}:{number}: includes "{target}": {rule}')
    for rel, dst in sorted(set(exceptions) - used):
        problems.append(f"{rel}: listed as reaching {dst} but no longer does; drop the exception")
    for problem in problems:
        print(problem, file=out)
    return len(problems) == 0


def self_test():
    """The checker passes a clean tree and catches each kind of fault."""
    xml_file = {("xml/ZCXMLFile.cpp", "files"): "test"}
    cases = [
        # (files of the tree, exceptions, expected fragment of the report or None)
        ({"foundation/A.cpp": '#include "foundation/ZTErrName.h"\n',
          "platform/posix/P.cpp": '#include "foundation/TolvaNamespace.h"\n',
          "xml/X.cpp": '#include "foundation/ZCBundle.h"\n',
          "foundation/services/ZCBundle.cpp": '#include "files/ZCStPath.h"\n',
          "library/L.cpp": '#include "dsp/D.h"\n'}, {}, None),
        ({"foundation/A.cpp": '#include "files/ZCStPath.h"\n'}, {},
         'foundation/A.cpp:1: includes "files/ZCStPath.h": core may not include files'),
        ({"foundation/A.cpp": '\n#include "foundation/ZCBundle.h"\n'}, {},
         'foundation/A.cpp:2: includes "foundation/ZCBundle.h": core may not include services'),
        ({"platform/posix/P.cpp": '#include "foundation/ZCFixedString.h"\n'}, {},
         "platform may not include core"),
        ({"component/C.cpp": '#include "foundation/ZCLibraryInit.h"\n'}, {},
         "nothing includes the composition root"),
        ({"xml/ZCXMLFile.cpp": '#include "files/ZCStPath.h"\n'}, {}, "xml may not include files"),
        ({"xml/ZCXMLFile.cpp": '#include "files/ZCStPath.h"\n'}, xml_file, None),
        ({"xml/ZCXMLFile.cpp": "\n"}, xml_file, "no longer does; drop the exception"),
        ({"foundation/services/ZCFixedString.cpp": "\n"}, {},
         "include/foundation/ZCFixedString.h: implemented in the services layer"),
        ({"include/presenters/Q.h": "\n"}, {}, "include/presenters/Q.h: folder is not in the layer table"),
        ({"gui/G.cpp": '#include "controls/CDrawable.h"\n', "include/controls/CDrawable.h": "\n"}, {}, None),
        ({"gui/G.cpp": '#include "controls/Other.h"\n', "include/controls/Other.h": "\n"}, {},
         "gui may not include controls"),
        ({"files/F.cpp": '#include "platform/posix/Backend.h"\n', "platform/posix/Backend.h": "\n"}, {},
         "other layers use platform's interfaces in include/platform/ only"),
    ]
    headers = ["foundation/ZTErrName.h", "foundation/TolvaNamespace.h", "foundation/ZCBundle.h",
               "foundation/ZCFixedString.h", "foundation/ZCLibraryInit.h", "files/ZCStPath.h", "dsp/D.h"]
    failures = 0
    for number, (tree, exceptions, expected) in enumerate(cases, 1):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in list(tree.items()) + [("include/" + h, "#pragma once\n") for h in headers]:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(text)

            class Capture:
                text = ""

                def write(self, part):
                    self.text += part

            report = Capture()
            passed = check(root, report, exceptions)
            ok = passed if expected is None else (not passed and expected in report.text)
            if not ok:
                failures += 1
                print(f"case {number}: expected {expected!r}, got {report.text!r}")
    print("self-test", "failed" if failures else "passed")
    return failures == 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return 0 if self_test() else 1
    root = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if check(root):
        print("layers: every include goes down the order of building")
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
