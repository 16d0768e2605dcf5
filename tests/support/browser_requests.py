"""Requests of the preset-browser tests, written by python's json, and the
check of the replies, read by python's json.

usage: browser_requests.py requests DIR     one request per line (raw text for the malformed ones)
       browser_requests.py check DIR        reads "result<TAB>reply" lines (reply "-" when none)
DIR holds the fixture files the requests name (see the test).
"""
import json
import os
import sys


def cases(d):
    good = os.path.join(d, "good.xps")
    return [
        # name, request text, result, reply (None: nothing reaches the page)
        ("generic type", json.dumps({"action": "getGenericType"}), 0, {"action": "getGenericType", "name": "????"}),
        ("sub-type", json.dumps({"action": "getAlgSubType"}), 0, {"action": "getAlgSubType", "subcomp": "Full"}),
        ("no action", json.dumps({"other": 1}), 0, "null"),
        ("a number", json.dumps(12), 0, "null"),
        ("invalid json", '{"action": ', 0, None),
        ("an array", json.dumps([{"action": "getGenericType"}]), 0, None),
        ("action not text", json.dumps({"action": 5}), 0, None),
        ("case matters: to the service", json.dumps({"action": "GetGenericType"}), 0, {"found": ["Warm Pad"]}),
        ("service address", json.dumps({"action": "getWebSocketConfigData"}), 0,
         {"action": "getWebSocketConfigData", "fendor_address": "ws://127.0.0.1:4040"}),
        ("pin", json.dumps({"action": "toggle_pin_control", "mode": True}), 0, {"action": "toggle_pin_control"}),
        ("pin mode not bool", json.dumps({"action": "toggle_pin_control", "mode": "yes"}), 0, None),
        ("copy", json.dumps({"action": "copyPreset"}), 3, {"action": "copyPreset"}),
        ("paste", json.dumps({"action": "pastePreset"}), 4, {"action": "pastePreset"}),
        ("default", json.dumps({"action": "setPresetAsDefault"}), 0, {"action": "setPresetAsDefault"}),
        ("browse", json.dumps({"action": "openBrowseWindow"}), 0, {"action": "openBrowseWindow", "results": "Canceled"}),
        ("delete", json.dumps({"action": "deletePreset", "preset": {"presetName": "P1", "filePath": good}}), 6,
         {"action": "deletePreset"}),
        ("rename", json.dumps({"action": "renamePreset", "preset": {"presetName": "P2", "filePath": good}}), 7,
         {"action": "renamePreset"}),
        ("delete through ..", json.dumps({"action": "deletePreset",
                                          "preset": {"presetName": "P1", "filePath": d + "/sub/../good.xps"}}),
         -1017, {"action": "deletePreset"}),
        ("delete a .txt", json.dumps({"action": "deletePreset",
                                      "preset": {"presetName": "P1", "filePath": os.path.join(d, "notes.txt")}}),
         -1017, {"action": "deletePreset"}),
        ("delete a link out", json.dumps({"action": "deletePreset",
                                          "preset": {"presetName": "P1", "filePath": os.path.join(d, "out.xps")}}),
         -1017, {"action": "deletePreset"}),
        ("delete relative", json.dumps({"action": "deletePreset", "preset": {"presetName": "P1", "filePath": "good.xps"}}),
         -1017, {"action": "deletePreset"}),
        ("delete missing", json.dumps({"action": "deletePreset",
                                       "preset": {"presetName": "P1", "filePath": os.path.join(d, "none.xps")}}),
         -1017, {"action": "deletePreset"}),
        ("delete path not text", json.dumps({"action": "deletePreset", "preset": {"presetName": "P1", "filePath": 3}}),
         0, None),
        ("save to manager", json.dumps({"action": "savePreset", "saveLocation": "Cloud", "presetName": "X"}), 8,
         {"action": "savePreset"}),
        ("add chunk", json.dumps({"action": "addPresetChunkToPresets", "chunk": "abc"}), 0,
         {"action": "addPresetChunkToPresets", "chunk": "abc"}),
        ("service answer", json.dumps({"action": "searchPresets", "q": "warm"}), 0, {"found": ["Warm Pad"]}),
        ("service script", json.dumps({"action": "evil"}), 0, None),
        ("load a .txt", json.dumps({"action": "loadSelectedPreset", "file": os.path.join(d, "notes.txt"),
                                    "preset": "P1"}), -1017, None),
        ("load a lower-case cloud", json.dumps({"action": "loadSelectedPreset", "file": "cloud", "preset": "P1"}),
         -1017, None),
        ("load without a name", json.dumps({"action": "loadSelectedPreset", "file": good}), 0, None),
    ]


def main():
    mode, d = sys.argv[1], sys.argv[2]
    table = cases(d)
    if mode == "requests":
        for _, text, _, _ in table:
            print(text)
        return
    lines = sys.stdin.read().split("\n")[:-1]
    assert len(lines) == len(table), (len(lines), len(table))
    failures = []
    for (name, _, result, reply), line in zip(table, lines):
        got_result, got_reply = line.split("\t", 1)
        if int(got_result) != result:
            failures.append("%s: result %s, wanted %d" % (name, got_result, result))
        if reply is None:
            if got_reply != "-":
                failures.append("%s: a reply reached the page: %s" % (name, got_reply))
            continue
        if got_reply == "-":
            failures.append("%s: no reply" % name)
            continue
        wanted = None if reply == "null" else reply
        if json.loads(got_reply) != wanted:
            failures.append("%s: reply %s" % (name, got_reply))
    print("\n".join(failures) if failures else "ok")


if __name__ == "__main__":
    main()
