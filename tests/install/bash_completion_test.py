#!/usr/bin/env python3
"""What the bash completion of vorlisk-cli offers at each kind of word: commands, options of
the command typed, --format values, package files and folders after --package."""
import argparse
import os
import subprocess
import sys
import tempfile

# (words before the cursor, word at the cursor, offers that must appear, offers that must not)
CASES = [
    ([], "", {"search", "upgrade", "ping", "--help", "--version"}, set()),
    ([], "mo", {"modify-ip"}, {"search"}),
    (["search"], "--f", {"--format"}, {"--wait-ms"}),
    (["search", "--format"], "", {"table", "json", "csv"}, {"--timing"}),
    (["search", "--format"], "j", {"json"}, {"csv"}),
    (["search", "--wait-ms"], "", set(), {"--format"}),
    (["modify-ip", "--old", "10.0.0.1"], "--", {"--new", "--dhcp", "--yes"}, {"--format"}),
    (["p2p"], "", {"get", "set"}, set()),
    (["p2p", "get", "10.0.0.1"], "--sh", {"--show-password"}, set()),
    (["upgrade", "--package"], "", {"camera.package", "router.PKG", "folder"}, {"notes.txt"}),
    (["upgrade", "--package"], "c", {"camera.package"}, {"router.PKG"}),
]


def offers(completion, words, current, cwd):
    """COMPREPLY of the completion function for `vorlisk-cli WORDS CURRENT`."""
    line = " ".join(["vorlisk-cli", *words, current])
    quoted = " ".join(f"'{w}'" for w in ["vorlisk-cli", *words, current])
    script = (f'. "{completion}"; COMP_WORDS=({quoted}); COMP_CWORD={len(words) + 1}; '
              f'COMP_LINE="{line}"; _vorlisk_cli; printf "%s\\n" "${{COMPREPLY[@]}}"')
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=cwd,
                            capture_output=True, text=True, timeout=30)
    return set(filter(None, result.stdout.split("\n")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--completion", required=True)
    args = parser.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name in ["camera.package", "router.PKG", "notes.txt"]:
            open(os.path.join(folder, name), "w").close()
        os.mkdir(os.path.join(folder, "folder"))
        for words, current, wanted, unwanted in CASES:
            got = offers(os.path.abspath(args.completion), words, current, folder)
            if not wanted <= got or got & unwanted:
                failures += 1
                print(f"vorlisk-cli {' '.join(words)} {current!r}<Tab>: offered {sorted(got)}, "
                      f"wanted {sorted(wanted)}, not {sorted(unwanted)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
