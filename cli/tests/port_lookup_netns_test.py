#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One-device commands find the device's HTTP port, against devsim devices on ports 80xx in a
namespace pair: firmware, p2p, open-web and upgrade by IP or by MAC without --port use the port
the device announces and say so; an explicit port skips the search; an address no device
answers at takes port 80; a MAC no device answers is exit 1; a MAC with a port is refused."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import Topology, check, namespace_test_arguments, outcome, start_ready  # noqa: E402

NET = "10.66.0"
TOOL, FIRST, SECOND, QUIET = f"{NET}.1", f"{NET}.30", f"{NET}.31", f"{NET}.32"
FIRST_MAC, SECOND_MAC, ABSENT_MAC = "00:11:22:33:44:30", "00:11:22:33:44:31", "00:11:22:33:44:99"
EXIT_OK, EXIT_FAILURE, EXIT_USAGE, EXIT_UNREACHABLE = 0, 1, 2, 3
DEVICES = [
    f"type=IPCAMERA,ip={FIRST},http=8030,mac={FIRST_MAC},firmware=V30,p2p_id=cam30",
    f"type=IPCAMERA,ip={SECOND},http=8031,mac={SECOND_MAC},firmware=V31",
]


def announces(ip, port):
    return f"{ip} announces HTTP port {port}"


def check_firmware(run):
    cases = [
        # argv, rc, stdout, a text of stderr (None: stderr says nothing of a port)
        ([FIRST], EXIT_OK, "V30\n", announces(FIRST, 8030)),
        ([SECOND_MAC], EXIT_OK, "V31\n", announces(SECOND, 8031)),
        ([SECOND_MAC.replace(":", "-").lower()], EXIT_OK, "V31\n", announces(SECOND, 8031)),
        ([f"{FIRST}:8030"], EXIT_OK, "V30\n", None),
        ([SECOND, "--port", "8031"], EXIT_OK, "V31\n", None),
        ([ABSENT_MAC], EXIT_FAILURE, "", f"no device with MAC {ABSENT_MAC} answered"),
        ([QUIET], EXIT_UNREACHABLE, "",
         f"no device at {QUIET} answered the search; using port 80"),
        ([FIRST_MAC, "--port", "8030"], EXIT_USAGE, "", "a MAC target takes the port"),
        ([f"{FIRST}:8030", "--port", "8030"], EXIT_USAGE, "", "give the port once"),
        ([f"{FIRST}:0"], EXIT_USAGE, "", "bad port"),
        (["camera"], EXIT_USAGE, "", "not a dotted IPv4 address or a MAC"),
        ([FIRST, "--until-idle", "0"], EXIT_USAGE, "", "--until-idle needs"),
    ]
    for argv, rc, stdout, said in cases:
        result = run(["firmware"] + argv)
        told = (said in result.stderr) if said else "announces" not in result.stderr
        check(result.returncode == rc and result.stdout == stdout and told,
              f"firmware {argv}: rc={result.returncode} out={result.stdout!r} "
              f"err={result.stderr!r}")


def check_other_commands(run):
    got = run(["p2p", "get", FIRST_MAC])
    check(got.returncode == EXIT_OK and "user_id=cam30" in got.stdout.splitlines()
          and announces(FIRST, 8030) in got.stderr,
          f"p2p get by MAC: rc={got.returncode} out={got.stdout!r} err={got.stderr!r}")
    missing = run(["p2p", "get", ABSENT_MAC])
    check(missing.returncode == EXIT_FAILURE and missing.stdout == "",
          f"p2p get, absent MAC: rc={missing.returncode} err={missing.stderr!r}")
    for target, address in ((SECOND_MAC, f"http://{SECOND}:8031"),
                            (FIRST, f"http://{FIRST}:8030"),
                            (f"{SECOND}:8099", f"http://{SECOND}:8099")):
        page = run(["open-web", target, "--print-only"])
        check(page.returncode == EXIT_OK and page.stdout == address + "\n",
              f"open-web {target}: rc={page.returncode} out={page.stdout!r} "
              f"err={page.stderr!r}")


def check_upgrade(run, log):
    with tempfile.TemporaryDirectory() as folder:
        package = os.path.join(folder, "camera.package")
        with open(package, "wb") as f:
            f.write(bytes(range(256)) * 64)
        done = run(["upgrade", "--package", package, FIRST, SECOND_MAC], timeout=120)
        check(done.returncode == EXIT_OK and f"{FIRST}:8030" in done.stdout
              and f"{SECOND}:8031" in done.stdout
              and announces(FIRST, 8030) in done.stderr
              and announces(SECOND, 8031) in done.stderr,
              f"upgrade by IP and MAC: rc={done.returncode} out={done.stdout!r} "
              f"err={done.stderr!r}")
        uploads = [line for line in log.snapshot() if line.startswith("upgrade ")]
        check(len(uploads) >= 2, f"devsim saw the uploads: {log.snapshot()[-10:]}")
        refused = run(["upgrade", "--package", package, FIRST, ABSENT_MAC])
        check(refused.returncode == EXIT_FAILURE and refused.stdout == "",
              f"upgrade with an absent MAC uploads nothing: rc={refused.returncode} "
              f"out={refused.stdout!r} err={refused.stderr!r}")


def main():
    args = namespace_test_arguments("port look-up namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("look") as topology:
        tool, device = topology.lan(tool=[TOOL + "/24"],
                                    dev=[f"{a}/24" for a in (FIRST, SECOND, QUIET)])
        argv = [devsim]
        for description in DEVICES:
            argv += ["--device", description]
        log = start_ready(device, argv, "devsim")
        env = {k: v for k, v in os.environ.items() if not k.startswith("VORLISK_")}

        def run(argv, timeout=60):
            return tool.run([cli] + argv, env=env, stdin=subprocess.DEVNULL, timeout=timeout)

        check_firmware(run)
        check_other_commands(run)
        check_upgrade(run, log)

    return outcome("port look-up namespace test")


if __name__ == "__main__":
    sys.exit(main())
