"""Usage: launch_order.py BUILD_FOLDER

Writes cmake/launch_order.txt: every function of the program that a launch runs up to the landing, in the order in
which a profile first meets them, then those that a game of a hundred draws adds, the busiest first. The app is linked
with its functions in that order, so that a launch touches a few megabytes of the program's pages rather than nearly
all of them. Functions that are not listed, new ones among them, follow in the usual order: run this again after large
changes. Needs a display, valgrind and perf; it takes some minutes.
"""

import collections

import os
import re
import signal
import subprocess
import sys
import tempfile

PROGRAM = "self_play"
ORDER_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "launch_order.txt")


def run_until(command, mark, env):
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env) as process:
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


def busiest_functions_of_a_game(build, data, env):
    """A whole game is too slow under valgrind, so it is sampled instead: this misses the functions that run briefly."""
    output = os.path.join(data, "game.perf")
    run_until(["perf", "record", "--quiet", "-F", "15000", "-e", "cpu-clock", "-o", output, "--", f"{build}/{PROGRAM}",
               "--data-dir", data], "still", env)
    samples = subprocess.run(["perf", "script", "-i", output, "-F", "ip,sym,dso", "--no-demangle"], capture_output=True,
                             text=True, check=True).stdout
    counts = collections.Counter(found.group(1) for found in re.finditer(rf"^\s*\S+ (\S+) \(\S*/{PROGRAM}\)$", samples,
                                                                         re.MULTILINE))
    return [name for name, _ in counts.most_common()]


def main(build):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        # The launches measured are those with the pictures already kept.
        run_until([f"{build}/{PROGRAM}", "--data-dir", data], "still", env)
        landing = functions_up_to_the_landing(build, data, env)
        game = busiest_functions_of_a_game(build, data, env)
    order = landing + [name for name in game if name not in set(landing)]
    with open(ORDER_FILE, "w") as file:
        file.write("\n".join(order) + "\n")
    print(f"{len(landing)} functions up to the landing, {len(order) - len(landing)} more in a game")


if __name__ == "__main__":
    main(sys.argv[1])
