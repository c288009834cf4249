"""Usage: launch_order.py BUILD_FOLDER

Writes cmake/launch_order.txt: every function of the program that a launch runs up to the landing, in the order in
which a profile first meets them, then those that a game of a hundred draws adds, in the order in which they first run.
The app is linked with its functions in that order, so that a launch and a game touch a few megabytes of the program's
pages rather than nearly all of them. Functions that are not listed, new ones among them, follow in the usual order:
run this again after large changes. Needs a display and valgrind, and builds the app once more in build/first_calls,
with each function noting its first call (bench/first_calls); it takes some minutes.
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
    symbols = []
    listing = subprocess.run(["nm", "--defined-only", "--numeric-sort", program], capture_output=True, text=True,
                             check=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            symbols.append((int(fields[0], 16), fields[2]))
    starts = [address for address, _ in symbols]
    order = {}
    for offset in offsets:
        found = bisect.bisect_right(starts, offset) - 1
        if found >= 0:
            order.setdefault(symbols[found][1], None)
    return list(order)


def main(build):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        # The launches measured are those with the pictures already kept.
        run_until([f"{build}/{PROGRAM}", "--data-dir", data], "still", env)
        landing = functions_up_to_the_landing(build, data, env)
        game = functions_of_a_game(data, env)
    order = landing + [name for name in game if name not in set(landing)]
    with open(ORDER_FILE, "w") as file:
        file.write("\n".join(order) + "\n")
    print(f"{len(landing)} functions up to the landing, {len(order) - len(landing)} more in a game")


if __name__ == "__main__":
    main(sys.argv[1])
