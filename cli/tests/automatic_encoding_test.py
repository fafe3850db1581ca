#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli reads device texts as "Automatic" by default, on loopback against devsim's
firmware text: UTF-8 as UTF-8, GBK as GB18030 under a locale without an East Asian character
set, Big5 as Big5 under a Big5 locale (made with localedef for the test); an explicit
--device-encoding still wins."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

TEXTS = {  # devsim's firmware value (percent escapes) -> the text it stands for
    "utf8": ("V1 %E5%89%8D%E9%97%A8", "V1 \u524d\u95e8"),
    "gbk": ("V1 %C7%B0%C3%C5", "V1 \u524d\u95e8"),
    "big5": ("V1 %A4j%AA%F9", "V1 \u5927\u9580"),
}


def start_devsim(bin_dir):
    argv = [os.path.join(bin_dir, "vorlisk-devsim"), "--bind", "127.0.0.1", "--port", "0",
            "--http-bind", "127.0.0.1"]
    for name, (firmware, _) in TEXTS.items():
        argv += ["--device", f"ip=127.0.0.1,http=0,name={name},firmware={firmware}"]
    devsim = subprocess.Popen(argv, stdout=subprocess.PIPE, text=True)
    ports = []
    for line in devsim.stdout:
        if line.startswith("listening http="):
            ports.append(line.split()[1].removeprefix("http="))
        if line.startswith("ready"):
            break
    return devsim, dict(zip(TEXTS, ports))


def big5_locale(folder):
    """A Big5 locale in `folder`, or None where localedef cannot make one."""
    if not shutil.which("localedef"):
        return None
    made = subprocess.run(["localedef", "-i", "zh_TW", "-f", "BIG5",
                           os.path.join(folder, "zh_TW.BIG5")], capture_output=True, timeout=120)
    return os.path.join(folder, "zh_TW.BIG5") if made.returncode in (0, 1) and os.path.isdir(
        os.path.join(folder, "zh_TW.BIG5")) else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim, ports = start_devsim(args.bin)
    failures = []
    try:
        def firmware(which, env, *options):
            result = subprocess.run([cli, "firmware", "127.0.0.1", "--port", ports[which]]
                                    + list(options), capture_output=True, timeout=30,
                                    env=dict(os.environ, **env))
            return result.stdout.decode("utf-8", "replace").strip()

        plain = {"LC_ALL": "C.UTF-8", "VORLISK_DEVICE_ENCODING": ""}
        cases = [("utf8", plain, (), TEXTS["utf8"][1]),
                 ("gbk", plain, (), TEXTS["gbk"][1]),
                 ("gbk", dict(plain, VORLISK_DEVICE_ENCODING="auto"), (), TEXTS["gbk"][1]),
                 ("big5", plain, ("--device-encoding", "BIG5"), TEXTS["big5"][1])]
        with tempfile.TemporaryDirectory(prefix="vorlisk-locale-") as folder:
            if big5_locale(folder):
                big5 = {"LOCPATH": folder, "LC_ALL": "zh_TW.BIG5", "VORLISK_DEVICE_ENCODING": ""}
                cases += [("big5", big5, (), TEXTS["big5"][1]),
                          ("utf8", big5, (), TEXTS["utf8"][1]),
                          ("gbk", big5, ("--device-encoding", "GBK"), TEXTS["gbk"][1])]
            else:
                print("no Big5 locale could be made: the Big5 locale cases are left out")
            for which, env, options, wanted in cases:
                got = firmware(which, env, *options)
                if got != wanted:
                    failures.append(f"{which} {env} {options}: {got!r}, not {wanted!r}")
    finally:
        devsim.terminate()
        devsim.wait(timeout=10)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
