"""Checks the rules that the compiler cannot: usage is `check_sources.py FILE...`, from the repository's root.

Layering: a library includes only itself and the libraries before it, and a folder of a library whose folders stand in
an order only itself and the folders before it. A library's own files, beside its folders, stand above them all.
Coroutines: the frame outlives the call, so parameters are taken by value and a capturing lambda is never the coroutine.
"""

import re
import sys
from pathlib import Path

LAYERS = ("engine core data commands settings content net input ui app "
          "online rules match boardview playmat menus companion").split()

# The folders of each library, lowest first, each using only those before it; docs/architecture.md says what each holds.
FOLDERS = {library: folders.split() for library, folders in {
    "engine": "base maths types time routines files crypto random network scene assets device audio drawing text input "
              "desktop physics picking animation canvas events controls",
    "core": "text ids collections errors geometry time resources models client services diagnostics accounts scene "
            "animation endorsement logging routines picking localization types events platform",
    "data": "models containers providers lookup rules attributes composition entities updates views",
    "commands": "base endorsement await runners blocks failures chains animation application",
    "settings": "base config preferences server",
    "input": "detection base actions navigation contexts dispatch module widgets mouse presses clicks gestures filters",
    "net": "json wire http websocket analytics records payloads selection session account status errors "
           "notifications socket login achievements cache abilities decks drafts features localization collection timers",
    "content": "files database archetypes localization alerts bundles loading templates pools lists",
    "ui": "geometry rendering screen platform text animation circuits keys pools scrolling dialogs prompts popups "
          "info tooltips widgets features",
    "online": "platform matchmaking lobby notifications",
    "app": "preferences services accounts cheats diagnostics console analytics audio broadcast expansion saves screen "
           "messages scenes localization startup",
    # The rules engine's core (actions, entities, the match and its threads) uses itself throughout; what it needs
    # stands below it, what is written with it above.
    "rules": "memory random base costs sequences reactions analytics entities context ai actions triggers timers "
             "tutorials",
    "match": "entities sequence commands pipeline navigation model prediction selection consumer roads online",
    "boardview": "commands views effects containers paths moves piles rendering sequences",
    "playmat": "handlers cues monitor camera pointer hints hud views exit cutscenes tutorial timers ai",
    # The main menu opens every screen; what a screen needs of one above it, it finds through an interface of its own.
    "menus": "progress widgets rules catalog news account leaderboards badges lobby continue friends notifications "
             "setup solo startup options main platform",
    # The deck's rules stand below everything that shows them.
    "companion": "startup shell deck game prompts setup screens tooltips quality widgets",
}.items()}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
COMMENT_OR_LITERAL = re.compile(
    r"""//[^\n]* | /\*.*?\*/ | \bR"(\w*)\(.*?\)\1" | "(?:\\.|[^"\\\n])*" | (?<![0-9a-fA-F])'(?:\\.|[^'\\\n])+'""",
    re.DOTALL | re.VERBOSE)
BRACE_OR_SUSPENSION = re.compile(r"[{}]|\bco_(?:yield|await|return)\b")
END_OF_SIGNATURE = re.compile(
    r"[)\]](?:\s*\b(?:const|mutable|noexcept|override|final)\b)*\s*(?:->[\w\s:<>,]+)?\Z")
CONTROL_KEYWORD = re.compile(r"\b(?:if|constexpr|for|while|switch|catch)\s*\Z")
BORROWING_TYPE = re.compile(r"&|\b(?:string_view|span|initializer_list)\b")
TEMPLATE_ARGUMENTS = re.compile(r"<[^<>]*>")
LOOK_BACK = 200


def layering_faults(path, text):
    library = path.parts[1]
    if path.parts[0] != "src" or len(path.parts) == 2:
        return
    if library not in LAYERS:
        yield 0, f"the folder '{library}' has no place among the layers"
        return
    forbidden = {"..", "support", "tests", *LAYERS[LAYERS.index(library) + 1:]}
    for include in INCLUDE.finditer(text):
        if include[1].split("/")[0] in forbidden:
            yield include.start(), f"'{library}' may not include {include[1]}"
    if library in FOLDERS and len(path.parts) > 3:
        yield from folder_faults(library, path.parts[2], text)


def folder_faults(library, folder, text):
    order = FOLDERS[library]
    if folder not in order:
        yield 0, f"the folder '{library}/{folder}' has no place in the order of {library}'s folders"
        return
    for include in INCLUDE.finditer(text):
        parts = include[1].split("/")
        if parts[0] != library:
            continue
        if len(parts) == 2:
            yield include.start(), f"'{library}/{folder}' may not include {include[1]}: the library's own files stand above its folders"
        elif parts[1] not in order[:order.index(folder) + 1]:
            yield include.start(), (f"'{library}/{folder}' may not include {include[1]}: "
                                    f"'{library}/{parts[1]}' stands above it")


def opening_bracket(code, closing):
    opener = {")": "(", "]": "["}[code[closing]]
    depth = 0
    for at in range(closing, -1, -1):
        depth += (code[at] == code[closing]) - (code[at] == opener)
        if depth == 0:
            return at
    return 0


def signature_before(code, brace):
    """The captures and parameters of the function whose body opens at `brace`; None for any other block."""
    end = END_OF_SIGNATURE.search(code, max(0, brace - LOOK_BACK), brace)
    if not end:
        return None
    at, parameters = end.start(), ""
    if code[at] == ")":
        start = opening_bracket(code, at)
        if CONTROL_KEYWORD.search(code, max(0, start - LOOK_BACK), start):
            return None
        at, parameters = start - 1, code[start + 1:at]
        while code[at].isspace():
            at -= 1
    captures = code[opening_bracket(code, at) + 1:at] if code[at] == "]" else ""
    is_attribute = captures.startswith("[")
    return None if is_attribute else (captures.strip(), parameters)


def coroutine_signatures(code):
    open_braces, found = [], {}
    for token in BRACE_OR_SUSPENSION.finditer(code):
        if token[0] == "{":
            open_braces.append(token.start())
        elif token[0] == "}":
            del open_braces[-1:]
        else:
            for brace in reversed(open_braces):
                if signature := signature_before(code, brace):
                    found[brace] = signature
                    break
    return found


def without_template_arguments(text):
    while TEMPLATE_ARGUMENTS.search(text):
        text = TEMPLATE_ARGUMENTS.sub("", text)
    return text


def coroutine_faults(text):
    if "co_" not in text:
        return
    code = COMMENT_OR_LITERAL.sub(lambda match: " " * len(match[0]), text)
    for at, (captures, parameters) in coroutine_signatures(code).items():
        if captures:
            yield at, "a capturing lambda is a coroutine; its captures die before its frame does"
        if BORROWING_TYPE.search(without_template_arguments(parameters)):
            yield at, "a coroutine borrows a parameter; take it by value"


def main(paths):
    clean = True
    for path in map(Path, paths):
        text = path.read_text(encoding="utf-8")
        for at, message in (*layering_faults(path, text), *coroutine_faults(text)):
            line = text.count("\n", 0, at) + 1
            print(f"{path}:{line}: error: {message}", file=sys.stderr)
            clean = False
    return 0 if clean else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
