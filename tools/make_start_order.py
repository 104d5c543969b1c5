#!/usr/bin/env python3
"""Writes cmake/editor_start.ld: the code the editor runs from its start to its first frame,
gathered in one place of the program.

The editor's start runs some nine hundred functions spread over the whole of its code; each
64 KiB of code it touches costs the start a page fault and the mapping of sixteen pages. The
linker script names the sections of those functions (the library is compiled with a section
per function) and puts them in an output section of their own before .text, in their present
order, so that the start touches a few such windows instead of twenty-odd. A function that is
renamed or added later simply stays in .text: the list only gathers, it never breaks a link.

The functions are those the editor built in BUILD runs on the terminal with an empty resource
file until its first frame is on the screen, counted with valgrind's callgrind tool inside a
tmux pane. Run it when the start has changed much, and commit the result:
    python3 tools/make_start_order.py [BUILD]      (BUILD: build, by default)
It needs valgrind and tmux. The output is rewritten only when its content changes.
"""

import bisect
import collections
import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUTPUT = os.path.join(TOP, "cmake", "editor_start.ld")
FILE_NAME = "start.dat"

HEADER = """\
/* The sections of the code the editor runs from its start to its first frame on the
   terminal, gathered before .text so that the start touches a few pages of code. Written
   by tools/make_start_order.py: run it again when the start has changed much. */
"""


def profile(build, directory):
    """Runs the editor under callgrind until its first frame; returns the profile's path.

    The editor is ended by SIGUSR2, which it leaves to its default action, so that the
    profile holds the start alone, not the program's end.
    """
    description = os.path.join(directory, "empty.txt")
    resources = os.path.join(directory, FILE_NAME)
    open(description, "w").close()
    subprocess.run([os.path.join(build, "make_resource_file"), description, resources], check=True,
                   stdout=subprocess.DEVNULL)
    output = os.path.join(directory, "callgrind.out")
    server = ["tmux", "-L", "start-order-%d" % os.getpid(), "-f", "/dev/null"]
    command = " ".join(["exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color",
                        "TORV_PATH=" + shlex.quote(build), "valgrind --tool=callgrind",
                        "--log-file=" + shlex.quote(os.path.join(directory, "valgrind.log")),
                        "--callgrind-out-file=" + shlex.quote(output),
                        "--dump-instr=yes --compress-pos=no --compress-strings=no --demangle=no",
                        shlex.quote(os.path.join(build, "torv")), "-t", shlex.quote(resources)])
    subprocess.run(server + ["new-session", "-d", "-x", "80", "-y", "25", command], check=True)
    try:
        pid = int(subprocess.run(server + ["list-panes", "-F", "#{pane_pid}"], check=True, capture_output=True,
                                 text=True).stdout.split()[0])
        deadline = time.monotonic() + 120
        while FILE_NAME not in subprocess.run(server + ["capture-pane", "-p"], capture_output=True,
                                              text=True).stdout:
            if time.monotonic() > deadline:
                sys.exit("make_start_order: the editor's first frame did not come")
            time.sleep(0.2)
        os.kill(pid, signal.SIGUSR2)
        while os.path.exists("/proc/%d" % pid) and time.monotonic() < deadline:
            time.sleep(0.1)
    finally:
        subprocess.run(server + ["kill-server"], stderr=subprocess.DEVNULL)
    return output


def text_symbols(program):
    """The program's code symbols: {address: [names]} and [(address, size, name)] by address."""
    names = collections.defaultdict(list)
    spans = []
    for line in subprocess.run(["nm", "-S", "--defined-only", program], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTwW":
            address, size = int(fields[0], 16), int(fields[1], 16)
            names[address].append(fields[3])
            spans.append((address, size, fields[3]))
    spans.sort()
    return names, spans


def functions_run(profile_path, spans, start_name):
    """The program's functions that ran an instruction in the profile, by their addresses.

    The profile's own names of functions and objects are not relied on (code outside .text
    may show as "???" or under a neighbour's name): its instruction addresses are looked up
    in the program's symbols, once the load address is known from the first instruction of
    start_name, which the profile must show run.
    """
    addresses = set()
    entry = None
    current = None
    with open(profile_path) as lines:
        for line in lines:
            if line.startswith("fn="):
                current = line[3:].strip()
            elif line.startswith("0x"):
                address = int(line.split()[0], 16)
                addresses.add(address)
                if current == start_name:
                    entry = address if entry is None else min(entry, address)
    starts = {name: address for address, _, name in spans}
    if entry is None or start_name not in starts:
        sys.exit("make_start_order: the profile does not reach the editor's start")
    bias = entry - starts[start_name]
    run = set()
    firsts = [address for address, _, _ in spans]
    for address in addresses:
        index = bisect.bisect_right(firsts, address - bias) - 1
        if index >= 0:
            first, size, name = spans[index]
            if address - bias < first + size:
                run.add(first)
    return sorted(run)


def sections(names, run):
    """The input sections of the functions at the addresses in run, in that order.

    A constructor or destructor is found under each of its names at its address (its
    section bears one of them), and a function's cold part lies in .text.unlikely.
    """
    result = [".text.startup .text.startup.*"]
    for address in run:
        for name in names[address]:
            section = ".text.unlikely." + name[:-5] if name.endswith(".cold") else ".text." + name
            if section not in result:
                result.append(section)
    return result


def write_if_changed(path, text):
    try:
        with open(path) as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path))
    with os.fdopen(handle, "w") as new:
        new.write(text)
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build"))
    names, spans = text_symbols(os.path.join(build, "torv"))
    with tempfile.TemporaryDirectory() as directory:
        run = functions_run(profile(build, directory), spans, "_ZN10UI_PROGRAM9RunEditorEPS_")
    lines = [HEADER, "SECTIONS\n{\n  .text.start :\n  {\n"]
    lines += ["    *(%s)\n" % section for section in sections(names, run)]
    lines.append("  }\n}\nINSERT BEFORE .text;\n")
    write_if_changed(OUTPUT, "".join(lines))


if __name__ == "__main__":
    main()
