"""Usage: launch_order.py BUILD_FOLDER

Writes cmake/launch_order.txt: every function of the program that a launch runs up to the landing, in the order in
which a profile first meets them, then those that a game of a hundred draws adds, in the order in which they first run.
The app is linked with its functions in that order, so that a launch and a game touch a few megabytes of the program's
pages rather than nearly all of them. Functions that are not listed, new ones among them, follow in the usual order:
run this again after large changes. Then come the names of the program's classes: those that a launch and a game
read, in the order in which they are first read (bench/data_reads), then the rest, most of them for lambdas and the
like, which lie together and are never read. Needs a display and valgrind, and builds the app once more in
build/first_calls, with each function noting its first call (bench/first_calls); it takes some minutes.
"""

import bisect
import json
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile

PROGRAM = "self_play"
ORDER_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "launch_order.txt")


def run_until(command, mark, env, folder=None):
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env,
                          cwd=folder) as process:
        for line in process.stdout:
            if line.split()[:1] == [mark]:
                break
        process.send_signal(signal.SIGTERM)
        process.wait()


def functions_run(profile):
    """The program's functions in a callgrind profile, in the order in which the profile first names them."""
    objects, names, seen = {}, {}, {}
    current = None
    with open(profile, errors="replace") as lines:
        for line in lines:
            if found := re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line):
                kind, number, name = found.groups()
                if name:
                    objects[number] = name
                if kind == "ob":
                    current = objects.get(number, "")
            elif found := re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line):
                kind, number, name = found.groups()
                if name:
                    names[number] = name.split("'")[0]
                if kind == "fn" and current.endswith("/" + PROGRAM) and not names[number].startswith(("0x", "(")):
                    seen.setdefault(names[number], None)
    return list(seen)


def functions_up_to_the_landing(build, data, env):
    output = os.path.join(data, "landing.callgrind")
    run_until(["valgrind", "--tool=callgrind", "--demangle=no", "--smc-check=all", f"--callgrind-out-file={output}",
               f"{build}/{PROGRAM}", "--data-dir", data], "landing", env)
    return functions_run(output)


def functions_of_a_game(data, env):
    """A whole game is too slow under valgrind, so a build whose functions each note their first call plays it."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    build = os.path.join(source, "build", "first_calls")
    with open(os.path.join(source, "CMakePresets.json")) as presets:
        release = next(each for each in json.load(presets)["configurePresets"] if each["name"] == "release")
    flags = release["cacheVariables"]["NECTRA_FLAGS"] + ";-fsanitize-coverage=func,trace-pc-guard"
    subprocess.run(["cmake", "--preset", "release", "-B", build, f"-DNECTRA_FLAGS={flags}"], cwd=source, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", PROGRAM], check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(build, PROGRAM)
    with tempfile.TemporaryDirectory() as folder:
        run_until([program, "--data-dir", data], "still", env, folder)
        with open(os.path.join(folder, "first_calls"), "rb") as calls:
            offsets = [each[0] for each in struct.iter_unpack("<Q", calls.read())]
    symbols = symbols_of(program, "tTwW")
    starts = [address for address, _, _ in symbols]
    order = {}
    for offset in offsets:
        found = bisect.bisect_right(starts, offset) - 1
        if found >= 0:
            order.setdefault(symbols[found][2], None)
    return list(order)


def symbols_of(program, kinds):
    """The program's symbols of those kinds, as (offset, size, name), by offset."""
    listing = subprocess.run(["nm", "--defined-only", "--numeric-sort", "--print-size", program], capture_output=True,
                             text=True, check=True).stdout
    return [(int(fields[0], 16), int(fields[1], 16), fields[3]) for fields in map(str.split, listing.splitlines())
            if len(fields) == 4 and fields[2] in kinds]


def class_names_read(build, data, env):
    """The names of the program's classes: first those that a game reads (its type descriptions and component lookups
    do), in the order in which they are first read, then all the others, so that these lie together after them and
    apart from the data that is read. A library preloaded into the app logs the reads of the part that names fill:
    each of them up to the landing, and in the game that follows only the first reads of each page, which is enough
    for the few names that a game adds and keeps the run to a couple of minutes."""
    program = f"{build}/{PROGRAM}"
    names = [each for each in symbols_of(program, "rRvV") if each[2].startswith("_ZTS")]
    starts = [offset for offset, _, _ in names]
    order = {}
    with tempfile.TemporaryDirectory() as folder:
        library = os.path.join(folder, "data_reads.so")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data_reads", "data_reads.c")
        subprocess.run(["clang-19", "-shared", "-fPIC", "-O1", "-o", library, source], check=True)
        reads = os.path.join(folder, "reads")
        for mark, open_after in (("landing", 0), ("still", 20000)):
            run_until([program, "--data-dir", data], mark,
                      dict(env, LD_PRELOAD=library, DATA_READS_OUT=reads, DATA_READS_START=f"{names[0][0]:x}",
                           DATA_READS_END=f"{names[-1][0] + names[-1][1]:x}", DATA_READS_OPEN_AFTER=str(open_after)))
            with open(reads) as lines:
                for line in lines:
                    offset = int(line, 16)
                    found = bisect.bisect_right(starts, offset) - 1
                    if found >= 0 and offset < names[found][0] + names[found][1]:
                        order.setdefault(names[found][2], None)
    read = list(order)
    return read, sorted({name for _, _, name in names} - set(read))


def main(build):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        # The launches measured are those with the pictures already kept.
        run_until([f"{build}/{PROGRAM}", "--data-dir", data], "still", env)
        landing = functions_up_to_the_landing(build, data, env)
        game = functions_of_a_game(data, env)
        names_read, names_unread = class_names_read(build, data, env)
    order = landing + [name for name in game if name not in set(landing)]
    with open(ORDER_FILE, "w") as file:
        file.write("\n".join(order + names_read + names_unread) + "\n")
    print(f"{len(landing)} functions up to the landing, {len(order) - len(landing)} more in a game; "
          f"{len(names_read)} names of classes read, of {len(names_read) + len(names_unread)}")


if __name__ == "__main__":
    main(sys.argv[1])
