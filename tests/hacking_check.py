#!/usr/bin/env python3
"""Holds HACKING.md to the tree it describes.

  tests/hacking_check.py SOURCE_DIR BUILD_DIR CTEST

Every name in the code map's tables is there: a unit `foo` of a room as foo.h, foo.cpp or its
sides foo_posix.cpp and foo_win32.cpp, any other name (a file, `dir/`, a pattern) as written,
and the files a row's description names. Every unit of the program's rooms is in the map, and a
header with no code of its own is named as such. Each example test command of the inner loop
finds at least one test in BUILD_DIR. Prints what is wrong and exits 1, or exits 0.
"""

import pathlib
import re
import shlex
import subprocess
import sys

PROGRAM_ROOMS = ("app", "schedule", "host", "util")
SIDES = ("_posix", "_win32")
FILE_NAME = re.compile(r"^[\w./-]+\.(?:c|cpp|h|inc|md|py|sh|txt)$")


def section(text, title):
    """The lines of the section under `## title`, up to the next heading of its level."""
    lines = text.splitlines()
    start = lines.index("## " + title) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def quoted(cell):
    return re.findall(r"`([^`]+)`", cell)


def unit_files(directory, unit):
    names = [unit + ".h", unit + ".cpp"] + [unit + side + ".cpp" for side in SIDES]
    return [directory / name for name in names if (directory / name).is_file()]


def named_is_there(directory, name):
    if "*" in name:
        return any(directory.glob(name))
    if name.endswith("/"):
        return (directory / name).is_dir()
    if "." in name:
        return (directory / name).is_file()
    return bool(unit_files(directory, name))


def read_map(root, lines):
    """The rooms and their named entries: {room: [(name, description), ...]}; the rooms' own
    rows under "", whose paths stand under the root."""
    rooms = {}
    room = None
    for line in lines:
        if not line.startswith("| ") or line.startswith("| unit "):
            continue
        first, *rest = cells(line)
        description = " ".join(rest)
        if first.startswith("**"):
            room = None
            for name in quoted(first):
                rooms.setdefault(name, [])
                room = name
            # The paths a room's own row names stand under the source tree's root.
            rooms.setdefault("", []).append((first.strip("*"), description))
            continue
        if room is None:
            continue
        for name in quoted(first):
            rooms[room].append((name, description))
    return rooms


def check_map(root, rooms):
    wrong = []
    for room, entries in rooms.items():
        directory = root / room
        if not directory.is_dir():
            wrong.append(f"the code map's room {room} is missing")
            continue
        for name, description in entries:
            if room and not named_is_there(directory, name):
                wrong.append(f"the code map names {room}{name}, which is missing")
            bases = [directory] + [directory / n for n, _ in entries if n.endswith("/")]
            for path in quoted(description):
                if not (FILE_NAME.match(path) or path.endswith("/")):
                    continue
                if not any((base / path).exists() for base in bases + [root]):
                    wrong.append(f"the code map's row {room}{name} names {path}, which is missing")
    return wrong


def check_program_units(root, rooms):
    """Every header and source of the program's rooms belongs to a unit the map names."""
    wrong = []
    for room, entries in rooms.items():
        if not room or room.split("/")[0] not in PROGRAM_ROOMS:
            continue
        names = {name for name, _ in entries}
        directory = root / room
        for path in sorted(list(directory.glob("*.h")) + list(directory.glob("*.cpp"))):
            if path.stem.endswith("_test"):
                continue
            unit = path.stem
            for side in SIDES:
                if unit.endswith(side) and unit[: -len(side)] in names:
                    unit = unit[: -len(side)]
            if path.name in names:
                continue
            if unit not in names:
                wrong.append(f"{room}{path.name} belongs to no unit of the code map")
            elif path.suffix == ".h" and unit_files(directory, unit) == [path]:
                wrong.append(f"{room}{path.name} has no code of its own: the code map names it "
                             f"{unit}, not {path.name}")
    return wrong


def tests_found(command, build, ctest):
    """How many tests an example command of the inner loop finds in `build`."""
    words = shlex.split(command.split("#")[0])
    if words[0] == "ctest":
        words = [ctest] + [build if w == "build" else w for w in words[1:]] + ["-N"]
        listed = subprocess.run(words, capture_output=True, text=True, check=False).stdout
        total = re.search(r"Total Tests: (\d+)", listed)
        return int(total.group(1)) if total else 0
    binary = pathlib.Path(build) / words[0].removeprefix("./build/")
    listed = subprocess.run([str(binary)] + words[1:] + ["--gtest_list_tests"],
                            capture_output=True, text=True, check=False).stdout
    return sum(1 for line in listed.splitlines() if line.startswith("  "))


def check_examples(lines, build, ctest):
    wrong = []
    commands = [line for line in lines if line.startswith(("ctest ", "./build/"))]
    if not commands:
        wrong.append("the inner loop shows no example test command")
    for command in commands:
        if tests_found(command, build, ctest) == 0:
            wrong.append(f"the inner loop's example finds no test: {command.split('#')[0].strip()}")
    return wrong


def main():
    root, build, ctest = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    text = (root / "HACKING.md").read_text()
    rooms = read_map(root, section(text, "Code map"))
    wrong = check_map(root, rooms) + check_program_units(root, rooms)
    wrong += check_examples(section(text, "The inner loop"), build, ctest)
    for line in wrong:
        print("HACKING.md: " + line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
