"""Usage: launch.py BUILD_FOLDER

Compares the app with the bare window: launch time and peak memory, and what the landing and a still playmat cost
at rest. Needs a display.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass

LAUNCHES = 7
TIME_LIMIT_SECONDS = 300
# What the landing starts as it opens, a request for instance, may load more after its first frame.
SECONDS_AT_REST = 1


@dataclass
class Run:
    milliseconds_to_mark: float
    peak_megabytes: float
    output_after_mark: str
    # The peak of each stretch that ends with one of the marks asked for, counted from the mark before it.
    stretch_peaks: list[float]
    # What is resident of the program's own file at the mark.
    program_megabytes: float


def run(command, mark, stop_at_mark=False, then_wait=0, stretches_end_at=()):
    start = time.perf_counter()
    # What the program logs would come between the figures; it is shown only when the program fails.
    with tempfile.TemporaryFile("w+") as log, \
            subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True) as process:
        def fail(awaited):
            process.wait()
            log.seek(0)
            sys.stderr.write(log.read())
            sys.exit(f'{command[0]} ended without printing "{awaited}"')

        watchdog = threading.Timer(TIME_LIMIT_SECONDS, process.kill)
        watchdog.daemon = True
        watchdog.start()
        if mark + "\n" not in process.stdout:
            fail(mark)
        milliseconds = 1000 * (time.perf_counter() - start)
        program = program_megabytes(process.pid, command[0])
        if stop_at_mark:
            time.sleep(then_wait)
            process.terminate()
        output, peaks = "", []
        for end in stretches_end_at:
            for line in process.stdout:
                output += line
                if line.startswith(end):
                    break
            else:
                fail(end)
            peaks.append(restart_peak(process.pid))
        output += process.stdout.read()
        watchdog.cancel()
        return Run(milliseconds, os.wait4(process.pid, 0)[2].ru_maxrss / 1024, output, peaks, program)


def program_megabytes(pid, program):
    """The resident part of the program's own file. It grows by megabytes when the functions that a launch runs are
    no longer side by side, as after a change that renames them, until bench/launch_order.py is run again."""
    path, kilobytes, counting = os.path.realpath(program), 0, False
    with open(f"/proc/{pid}/smaps") as maps:
        for line in maps:
            fields = line.split()
            if "-" in fields[0] and not fields[0].endswith(":"):
                counting = fields[-1] == path
            elif counting and fields[0] == "Rss:":
                kilobytes += int(fields[1])
    return kilobytes / 1024


def names_gone_from_launch_order(program):
    """How many of the functions and data that the launch order lists the program no longer has, and how many it lists:
    those are placed anywhere, and what a launch touches spreads out again."""
    order_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "launch_order.txt")
    with open(order_file) as order:
        listed = {line.strip() for line in order if line.strip()}
    symbols = subprocess.run(["llvm-nm-19", "--defined-only", "--format=just-symbols", program], capture_output=True,
                             text=True, check=True).stdout.split()
    return len(listed - set(symbols)), len(listed)


def restart_peak(pid):
    """Answers the process's peak so far in MB, and has the kernel count its peak afresh from now on. (The peak that
    the process reports as it ends may still take in a thread's that ended before.)"""
    with open(f"/proc/{pid}/status") as status:
        peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:")) / 1024
    with open(f"/proc/{pid}/clear_refs", "w") as clear:
        clear.write("5")
    return peak


def milliseconds(runs):
    return [each.milliseconds_to_mark for each in runs]


def describe(runs):
    times = milliseconds(runs)
    return f"median {statistics.median(times):.0f} ms, least {min(times):.0f} ms"


def main(build, data):
    bare_window = [f"{build}/bare_window"]
    app = [f"{build}/self_play", "--data-dir", data]

    run(app, "landing", stop_at_mark=True)
    # In turns, so that the machine's load weighs on all alike. Each very first launch has a data folder of its own.
    turns = []
    load_before = os.getloadavg()[0]
    for _ in range(LAUNCHES):
        with tempfile.TemporaryDirectory() as fresh:
            first_app = [f"{build}/self_play", "--data-dir", fresh]
            turns.append((run(bare_window, "first frame"), run(app, "landing", stop_at_mark=True),
                          run(first_app, "landing", stop_at_mark=True)))
    bare, kept, first = map(list, zip(*turns))
    bare_time, app_time, first_time = (statistics.median(milliseconds(runs)) for runs in (bare, kept, first))
    print(f"Launch: {app_time:.0f} ms, bare window {bare_time:.0f} ms: {app_time / bare_time:.1f} times (target: 2); "
          f"the very first {first_time:.0f} ms: {first_time / bare_time:.1f} times (target: 3)")
    print(f"  {LAUNCHES} turns; bare window {describe(bare)}; with the cache kept {describe(kept)}; "
          f"the very first {describe(first)}; machine load {load_before:.1f} to {os.getloadavg()[0]:.1f}")

    game = run(app, "landing", stretches_end_at=("set up", "still"))
    set_up_peak, draws_peak = game.stretch_peaks
    game_peak = max(game.peak_megabytes, *game.stretch_peaks)
    # The bare window ends once its first frame is shown, so its peak is that of its whole life.
    rested = run(app, "landing", stop_at_mark=True, then_wait=SECONDS_AT_REST)
    # Not a yardstick of the targets: it shows how much of the app's figure the driver takes for drawing at all, with
    # its program kept from a first run as the app keeps its own.
    with tempfile.TemporaryDirectory() as programs:
        triangle_window = [f"{build}/bare_window", "--triangle", os.path.join(programs, "triangle")]
        compiling_peak = run(triangle_window, "first frame").peak_megabytes
        triangle_peak = statistics.median(run(triangle_window, "first frame").peak_megabytes for _ in range(3))
    # The medians of the turns, as for the times: one launch's peak may differ from the next by most of a megabyte.
    bare_peak = statistics.median(each.peak_megabytes for each in bare)
    landing_peak = statistics.median(each.peak_megabytes for each in kept)
    print(f"Peak memory: {landing_peak:.0f} MB at the landing, {game_peak:.0f} MB in a game after 100 draws, "
          f"bare window {bare_peak:.0f} MB: {landing_peak - bare_peak:.0f} MB more (target: 30) and "
          f"{game_peak - bare_peak:.0f} MB more (target: 40)")
    print(f"  the game: {set_up_peak - bare_peak:.1f} MB more up to the end of its set-up, "
          f"{draws_peak - bare_peak:.1f} MB more through the 100 draws and the still playmat")
    print(f"  the landing after {SECONDS_AT_REST} s at rest: {rested.peak_megabytes:.1f} MB, "
          f"{rested.peak_megabytes - bare_peak:.1f} MB more; at its first frame {landing_peak:.1f} MB "
          f"({describe_peaks(kept)}), bare window {bare_peak:.1f} MB ({describe_peaks(bare)})")
    missing, listed = names_gone_from_launch_order(app[0])
    print(f"  of the landing's first frame, the program's own code and data: "
          f"{statistics.median(each.program_megabytes for each in kept):.1f} MB; of the {listed} names in the "
          f"launch order, {missing} are no longer in the program" +
          (" (run bench/launch_order.py again)" if missing * 100 > listed else ""))
    print(f"  a window that draws one triangle with a kept program: {triangle_peak:.1f} MB, "
          f"{triangle_peak - bare_peak:.1f} MB more than the bare window, all of it the graphics driver's; "
          f"{compiling_peak - bare_peak:.1f} MB more when it compiles the program")
    print(f"At rest: {percent_of_a_core(game, 'idle')}% of a core at the landing, "
          f"{percent_of_a_core(game, 'still')}% on a still playmat (target: under 0.5 each)")


def describe_peaks(runs):
    peaks = [each.peak_megabytes for each in runs]
    return f"{len(peaks)} launches, {min(peaks):.1f} to {max(peaks):.1f} MB"


def percent_of_a_core(run, label):
    return run.output_after_mark.split(f"{label} ")[1].split()[0]


if __name__ == "__main__":
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    with tempfile.TemporaryDirectory() as folder:
        main(sys.argv[1], folder)
