#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the bash and zsh completions of vorlisk-cli offer at each kind of word: commands,
options of the command typed, --format values, package files and folders after --package."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# (words before the cursor, word at the cursor, offers that must appear, offers that must not)
CASES = [
    ([], "", {"search", "upgrade", "ping"}, set()),
    ([], "--", {"--help", "--version"}, set()),
    ([], "mo", {"modify-ip"}, {"search"}),
    (["search"], "--f", {"--format"}, {"--wait-ms"}),
    (["search", "--format"], "", {"table", "json", "csv"}, {"--timing"}),
    (["search", "--format"], "j", {"json"}, {"csv"}),
    (["search", "--wait-ms"], "", set(), {"--format"}),
    (["modify-ip", "--old", "10.0.0.1"], "--", {"--new", "--dhcp", "--yes"}, {"--format"}),
    ([], "as", {"assign"}, {"search"}),
    (["assign", "--start", "10.0.0.30"], "--", {"--step", "--dry-run", "--as-they-come",
                                               "--until-idle"}, {"--old"}),
    (["assign", "--format"], "", {"table", "json", "csv"}, {"--dry-run"}),
    (["assign", "--factory-ip"], "", set(), {"--count"}),
    (["p2p"], "", {"get", "set"}, set()),
    (["p2p", "get", "10.0.0.1"], "--sh", {"--show-password"}, set()),
    (["firmware", "00:11:22:33:44:55"], "--", {"--wait-ms", "--until-idle", "--port"},
     {"--format"}),
    (["open-web", "10.0.0.1"], "--", {"--until-idle", "--print-only"}, {"--format"}),
    (["upgrade", "10.0.0.1"], "--", {"--wait-ms", "--until-idle", "--parallel"}, {"--format"}),
    (["upgrade", "--package"], "", {"camera.package", "router.PKG", "folder"}, {"notes.txt"}),
    (["upgrade", "--package"], "my", {"my camera.package"}, {"my"}),
    (["upgrade", "--package"], "c", {"camera.package"}, {"router.PKG"}),
]


def bash_offers(completion, words, current, cwd):
    """COMPREPLY of the completion function for `vorlisk-cli WORDS CURRENT`."""
    line = " ".join(["vorlisk-cli", *words, current])
    quoted = " ".join(f"'{w}'" for w in ["vorlisk-cli", *words, current])
    script = (f'. "{completion}"; COMP_WORDS=({quoted}); COMP_CWORD={len(words) + 1}; '
              f'COMP_LINE="{line}"; _vorlisk_cli; printf "%s\\n" "${{COMPREPLY[@]}}"')
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=cwd,
                            capture_output=True, text=True, timeout=30)
    return set(filter(None, result.stdout.split("\n")))


def zsh_offers_all(completions, cases, cwd):
    """The offers of zsh for every case, from one interactive zsh."""
    lines = [" ".join(["vorlisk-cli", *words, current]) for words, current, _, _ in cases]
    record = os.path.join(cwd, ".offers")
    result = subprocess.run(["zsh", "-f", os.path.join(HERE, "zsh_offers.zsh"), completions,
                             record, *lines], cwd=cwd, capture_output=True, text=True,
                            timeout=60)
    # One line per case, offers separated by tabs, blanks in them quoted with a backslash.
    answers = result.stdout.replace("\\ ", " ").split("\n")
    return [set(filter(None, answer.split("\t"))) for answer in answers[:len(cases)]] + \
        [set()] * (len(cases) - len(answers))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", choices=["bash", "zsh"], required=True)
    parser.add_argument("--completions", required=True, help="the completions/ folder")
    args = parser.parse_args()
    completions = os.path.abspath(args.completions)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name in ["camera.package", "router.PKG", "notes.txt", "my camera.package"]:
            open(os.path.join(folder, name), "w").close()
        os.mkdir(os.path.join(folder, "folder"))
        if args.shell == "bash":
            script = os.path.join(completions, "vorlisk-cli.bash")
            offered = [bash_offers(script, w, c, folder) for w, c, _, _ in CASES]
        else:
            offered = zsh_offers_all(completions, CASES, folder)
        for (words, current, wanted, unwanted), got in zip(CASES, offered):
            if not wanted <= got or got & unwanted:
                failures += 1
                print(f"{args.shell}: vorlisk-cli {' '.join(words)} {current!r}<Tab>: offered "
                      f"{sorted(got)}, wanted {sorted(wanted)}, not {sorted(unwanted)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
