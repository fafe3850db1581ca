#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian package of this build: its files and control fields, the version in its release
notes, lintian, the desktop entry and AppStream metadata validators, the manual pages under
groff's warnings, and the programs run from a throw-away root the package was unpacked into:
as root, vorlisk-demo from there lists the sample devices with the unpacked vorlisk-cli."""
import argparse
import glob
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = ["cpack", "dpkg-deb", "lintian", "desktop-file-validate", "appstreamcli", "groff"]
APP_ID = "net.vorlisk.Vorlisk"
COMMON_FILES = [
    "usr/bin/vorlisk-cli",
    "usr/bin/vorlisk-devsim",
    "usr/bin/vorlisk-demo",
    "usr/libexec/vorlisk/demo-network.sh",
    "usr/libexec/vorlisk/check-display.sh",
    "usr/share/vorlisk/sample-devices.txt",
    "usr/share/man/man1/vorlisk-cli.1.gz",
    "usr/share/man/man1/vorlisk-devsim.1.gz",
    "usr/share/man/man1/vorlisk-demo.1.gz",
    "usr/share/bash-completion/completions/vorlisk-cli",
    "usr/share/zsh/site-functions/_vorlisk-cli",
    "usr/share/zsh/vendor-completions/_vorlisk-cli",
    "usr/share/doc/vorlisk/README.md",
    "usr/share/doc/vorlisk/LICENSE",
    "usr/share/doc/vorlisk/copyright",
    "usr/share/doc/vorlisk/changelog.gz",
]
WINDOW_FILES = [
    "usr/bin/vorlisk",
    "usr/share/man/man1/vorlisk.1.gz",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/vorlisk/translations/vorlisk_zh_CN.qm",
] + [f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
     for size in (16, 32, 48, 64, 128, 256)]


class Checks:
    def __init__(self):
        self.failures = []

    def run(self, what, command, cwd=None, quiet_stderr=False):
        """Runs `command`; a non-zero exit (or, with quiet_stderr, any stderr) is a failure."""
        result = subprocess.run(command, capture_output=True, text=True, cwd=cwd, timeout=300)
        if result.returncode != 0 or (quiet_stderr and result.stderr.strip()):
            self.failures.append(f"{what}: exit {result.returncode}\n{result.stdout}"
                                 f"{result.stderr}")
        return result.stdout

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)


def build_package(checks, build, out):
    checks.run("cpack", ["cpack", "-G", "DEB", "-B", out], cwd=build)
    debs = glob.glob(os.path.join(out, "vorlisk_*.deb"))
    checks.expect(len(debs) == 1, f"cpack made {debs}, not one vorlisk_VERSION_ARCH.deb")
    return debs[0] if len(debs) == 1 else None


def check_contents(checks, deb, wanted):
    listing = checks.run("dpkg-deb -c", ["dpkg-deb", "-c", deb])
    present = {line.split()[5].removeprefix("./") for line in listing.splitlines()}
    for path in wanted:
        checks.expect(path in present, f"the package lacks {path}")
    for path in present:
        checks.expect("test" not in os.path.basename(path) and "bench" not in path,
                      f"the package holds a test or bench: {path}")


def check_control(checks, deb, version, gui):
    """The control fields the package promises: version, section, computed and recommended
    dependencies."""
    fields = {}
    for name in ["Package", "Version", "Section", "Maintainer", "Depends", "Recommends"]:
        fields[name] = checks.run(f"dpkg-deb -f {name}", ["dpkg-deb", "-f", deb, name]).strip()
    checks.expect(fields["Package"] == "vorlisk", f"package name {fields['Package']!r}")
    checks.expect(fields["Version"] == version, f"version {fields['Version']!r}, not {version}")
    checks.expect(fields["Section"] == "net", f"section {fields['Section']!r}")
    checks.expect("<" in fields["Maintainer"], f"maintainer {fields['Maintainer']!r}")
    wanted = ["libc6", "libstdc++6", "zlib1g", "iproute2"] + (
        ["libqt6widgets6", "libxcb1"] if gui else [])
    for library in wanted:
        checks.expect(library in fields["Depends"], f"Depends lacks {library}: {fields['Depends']}")
    for package in ["xdg-utils", "fonts-liberation"]:
        checks.expect(package in fields["Recommends"], f"Recommends lacks {package}")


def check_release_notes(checks, root, version, gui):
    """The changelog's newest entry and the AppStream release name the package's version."""
    with gzip.open(os.path.join(root, "usr/share/doc/vorlisk/changelog.gz"), "rt") as file:
        top = file.readline()
    checks.expect(top.startswith(f"vorlisk ({version})"), f"changelog starts {top!r}")
    if gui:
        with open(os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")) as file:
            metainfo = file.read()
        checks.expect(f'<release version="{version}"' in metainfo,
                      f"the AppStream metadata has no release {version}")


def check_unpacked(checks, root, gui):
    for page in glob.glob(os.path.join(root, "usr/share/man/man1/*.1.gz")):
        with gzip.open(page, "rt", encoding="utf-8") as file:
            roff = file.read()
        result = subprocess.run(["groff", "-man", "-ww", "-z"], input=roff,
                                capture_output=True, text=True, timeout=60)
        checks.expect(result.returncode == 0 and not result.stderr,
                      f"groff warns on {os.path.basename(page)}:\n{result.stderr}")
    if gui:
        checks.run("desktop-file-validate", ["desktop-file-validate", os.path.join(
            root, f"usr/share/applications/{APP_ID}.desktop")])
        checks.run("appstreamcli validate", ["appstreamcli", "validate", "--no-net", os.path.join(
            root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")])
    bin_dir = os.path.join(root, "usr/bin")
    version = checks.run("vorlisk-cli --version", [os.path.join(bin_dir, "vorlisk-cli"),
                                                   "--version"])
    checks.expect(version.startswith("vorlisk-cli "), f"--version printed {version!r}")
    usage = checks.run("vorlisk-cli search --help",
                       [os.path.join(bin_dir, "vorlisk-cli"), "search", "--help"])
    checks.expect("--format" in usage, f"search --help printed {usage!r}")
    checks.run("vorlisk-devsim --help", [os.path.join(bin_dir, "vorlisk-devsim"), "--help"])
    with open(os.path.join(root, "usr/share/doc/vorlisk/README.md"), encoding="utf-8") as file:
        readme = file.read()
    for tree_path in ("build/bin", "tools/", "make "):
        checks.expect(tree_path not in readme, f"the installed README speaks of {tree_path!r}")
    check_demo(checks, bin_dir)


def check_demo(checks, bin_dir):
    """The unpacked vorlisk-demo finds its helpers, devices and programs beside it."""
    if os.geteuid() != 0:
        print("vorlisk-demo not run: it needs root for its network namespaces")
        return
    listing = checks.run("vorlisk-demo -- vorlisk-cli search", [
        os.path.join(bin_dir, "vorlisk-demo"), "--", "vorlisk-cli", "search", "--format", "json",
        "--wait-ms", "1000"])
    try:
        names = sorted(device["name"] for device in json.loads(listing))
    except ValueError:
        names = listing
    # The two factory-fresh cameras share one address: one row.
    checks.expect(names == ["Car park", "Front door", "Lobby encoder", "New camera", "Recorder",
                            "Wall decoder"], f"vorlisk-demo listed {names!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--gui", action="store_true")
    args = parser.parse_args()
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: missing", " ".join(missing), "(make deps installs them)")
        return 77
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="vorlisk-package-") as scratch:
        deb = build_package(checks, args.build, os.path.join(scratch, "out"))
        if deb:
            check_contents(checks, deb, COMMON_FILES + (WINDOW_FILES if args.gui else []))
            check_control(checks, deb, args.version, args.gui)
            checks.run("lintian", ["lintian", "--fail-on", "error,warning", deb])
            root = os.path.join(scratch, "root")
            checks.run("dpkg -x", ["dpkg-deb", "-x", deb, root])
            check_release_notes(checks, root, args.version, args.gui)
            check_unpacked(checks, root, args.gui)
    for failure in checks.failures:
        print("FAIL", failure)
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
