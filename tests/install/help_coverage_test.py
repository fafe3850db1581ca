#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual pages and the shell completions name every command and option that the
programs' --help texts name, so a new option cannot go undocumented or uncompleted; the zsh
completion parses."""
import argparse
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, timeout=30, env=env).stdout


def options_of(help_text):
    return set(OPTION.findall(help_text))


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def bash_options(completion, command):
    """The options the bash completion offers after `vorlisk-cli COMMAND`."""
    script = f'. "{completion}"; _vorlisk_cli_options {command}'
    return set(run("bash", "--norc", "--noprofile", "-c", script).split())


def cli_commands(bin_dir):
    usage = run(os.path.join(bin_dir, "vorlisk-cli"), "--help")
    return re.findall(r"^  ([a-z][a-z-]+)  ", usage, re.MULTILINE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--gui", action="store_true")
    args = parser.parse_args()
    man = os.path.join(args.source, "man")
    bash = os.path.join(args.source, "completions", "vorlisk-cli.bash")
    zsh_file = os.path.join(args.source, "completions", "_vorlisk-cli")
    zsh = read(zsh_file)
    cli_page = read(os.path.join(man, "vorlisk-cli.1.scd"))
    missing = []
    syntax = subprocess.run(["zsh", "-n", zsh_file], capture_output=True, text=True, timeout=30)
    if syntax.returncode != 0:
        missing.append(f"zsh completion does not parse: {syntax.stderr}")

    commands = cli_commands(args.bin)
    if not commands:
        missing.append("no commands in vorlisk-cli --help")
    for option in sorted(options_of(run(os.path.join(args.bin, "vorlisk-cli"), "--help"))):
        if f"*{option}*" not in cli_page:
            missing.append(f"vorlisk-cli.1: {option}")
    offered = set(run("bash", "--norc", "-c", f'. "{bash}"; COMP_WORDS=(vorlisk-cli ""); '
                      'COMP_CWORD=1; _vorlisk_cli; echo "${COMPREPLY[@]}"').split())
    for command in commands:
        if f"## {command}\n" not in cli_page:
            missing.append(f"vorlisk-cli.1: no section for {command}")
        if command not in offered:
            missing.append(f"bash completion: no command {command}")
        if f"'{command}:" not in zsh:
            missing.append(f"zsh completion: no command {command}")
        help_options = options_of(run(os.path.join(args.bin, "vorlisk-cli"), command, "--help"))
        completed = bash_options(bash, command)
        for option in sorted(help_options):
            if f"*{option}*" not in cli_page:
                missing.append(f"vorlisk-cli.1: {command} {option}")
            if option not in completed:
                missing.append(f"bash completion: {command} {option}")
            if f"'{option}[" not in zsh:
                missing.append(f"zsh completion: {command} {option}")

    pages = {"vorlisk-devsim": [os.path.join(args.bin, "vorlisk-devsim"), "--help"]}
    if args.gui:
        pages["vorlisk"] = [os.path.join(args.bin, "vorlisk"), "--help"]
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for page, command in pages.items():
        text = read(os.path.join(man, f"{page}.1.scd"))
        for option in sorted(options_of(run(*command, env=offscreen))):
            if f"*{option}*" not in text:
                missing.append(f"{page}.1: {option}")

    for line in missing:
        print("missing:", line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
