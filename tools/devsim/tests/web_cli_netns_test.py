#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""vorlisk-cli's web commands against devsim in a namespace pair, where devsim may take port 80:
the port rule, credentials, the P2P round trip, time-outs and exit codes, and that no password
shows up in devsim's log or on a command line."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tests", "netns"))
from netns import Topology, check, namespace_test_arguments, outcome, start_ready  # noqa: E402

TOOL, DEVICE, SILENT, ABSENT = "10.78.0.1", "10.78.0.2", "10.78.0.3", "10.78.0.99"
HTTP_PASSWORD = "hTTp-s3cret"
P2P_PASSWORD = "p2p:pa ss&x"

def main():
    args = namespace_test_arguments("web CLI namespace test")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("web") as topology:
        tool, device = topology.lan(tool=[TOOL + "/24"], dev=[DEVICE + "/24", SILENT + "/24"])
        credentials = f"user=installer,password={HTTP_PASSWORD}"
        argv = [devsim, "--bind", DEVICE, "--port", "0",
                "--device", f"ip={DEVICE},http=80,{credentials}",
                "--device", f"ip={SILENT},http=8081,web_fault=silent",
                "--device", f"ip={SILENT},http=8082,web_fault=refuse",
                "--device", f"ip={SILENT},http=8083,web_fault=stall,{credentials}",
                "--device", f"ip={SILENT},http=8084,web_fault=trickle,{credentials}"]
        log = start_ready(device, argv, "devsim")

        env = dict(os.environ, VORLISK_HTTP_USER="installer", VORLISK_HTTP_PASSWORD=HTTP_PASSWORD)
        env.pop("VORLISK_P2P_PASSWORD", None)

        def run(argv, stdin="", extra_env=None):
            started = time.monotonic()
            result = tool.run([cli] + argv, input=stdin, env=dict(env, **(extra_env or {})),
                              timeout=60)
            return result, time.monotonic() - started

        # Ports of 80 or less all reach the device's port 80.
        for port in ("0", "79", "80"):
            result, _ = run(["firmware", DEVICE, "--port", port])
            check(result.returncode == 0 and result.stdout.strip() == "V2.4.1 build 20261201",
                  f"firmware --port {port}: rc={result.returncode} out={result.stdout!r}")

        result, _ = run(["firmware", DEVICE], extra_env={"VORLISK_HTTP_PASSWORD": "wrong"})
        check(result.returncode == 5, f"wrong password: rc={result.returncode}")
        result, _ = run(["firmware", DEVICE, "--http-password-stdin"], stdin=HTTP_PASSWORD + "\n",
                        extra_env={"VORLISK_HTTP_PASSWORD": "wrong"})
        check(result.returncode == 0, f"password from stdin: rc={result.returncode}")

        result, _ = run(["p2p", "set", DEVICE, "--user", "cam 7", "--server", "p2p.lan.test",
                         "--password-stdin"], stdin=P2P_PASSWORD + "\n")
        check(result.returncode == 0 and result.stdout.strip() == "P2P save ok",
              f"p2p set: rc={result.returncode} out={result.stdout!r} err={result.stderr!r}")
        result, _ = run(["p2p", "get", DEVICE, "--show-password"])
        check(result.stdout.splitlines() == ["user_id=cam 7", f"password={P2P_PASSWORD}",
                                             "server=p2p.lan.test"],
              f"p2p get after set: {result.stdout!r}")
        result, _ = run(["p2p", "get", DEVICE])
        check("password=<hidden>" in result.stdout, f"p2p get hides the password: {result.stdout!r}")
        result, _ = run(["p2p", "set", DEVICE, "--user", "cam:7"])
        check(result.returncode == 2 and "must not contain" in result.stderr,
              f"user ID with colon: rc={result.returncode} err={result.stderr!r}")

        # A forgotten P2P password is a usage error, and nothing reaches the device.
        saves = sum("p2p stored" in l for l in log.snapshot())
        result, _ = run(["p2p", "set", DEVICE, "--user", "cam 8", "--server", "p2p.lan.test"])
        check(result.returncode == 2 and "P2P password" in result.stderr and result.stdout == "",
              f"p2p set without a password: rc={result.returncode} err={result.stderr!r}")
        result, _ = run(["p2p", "get", DEVICE, "--show-password"])
        check(f"password={P2P_PASSWORD}" in result.stdout.splitlines(),
              f"the device's password survives: {result.stdout!r}")
        # An empty line, or an empty variable, is an explicit empty password: two blanks.
        for how, stdin, extra in (("empty stdin line", "\n", None),
                                  ("empty variable", "", {"VORLISK_P2P_PASSWORD": ""})):
            argv = ["p2p", "set", DEVICE, "--user", "cam 9", "--server", "p2p.lan.test"]
            result, _ = run(argv + (["--password-stdin"] if extra is None else []), stdin, extra)
            check(result.returncode == 0 and result.stdout.strip() == "P2P save ok",
                  f"{how}: rc={result.returncode} err={result.stderr!r}")
            result, _ = run(["p2p", "get", DEVICE, "--show-password"])
            check("password=  " in result.stdout.splitlines(), f"{how}: {result.stdout!r}")
        check(sum("p2p stored" in l for l in log.snapshot()) == saves + 2,
              f"saves: {log.snapshot()[-6:]}")

        result, took = run(["firmware", SILENT, "--port", "8081", "--timeout-ms", "800"])
        check(result.returncode == 4, f"silent device: rc={result.returncode}")
        print(f"silent device returned after {took:.2f} s (time-out 0.8 s)")
        result, _ = run(["firmware", SILENT, "--port", "8082"])
        check(result.returncode == 3, f"refusing device: rc={result.returncode}")
        # Standard output carries results only, stderr one readable line: the failure line
        # goes to the trace channel.
        check(result.stdout == "" and result.stderr == "vorlisk-cli firmware: the device cannot "
              "be reached (connection refused or no route)\n",
              f"refusing device: out={result.stdout!r} err={result.stderr!r}")
        result, _ = run(["firmware", SILENT, "--port", "8082"], extra_env={"VORLISK_TRACE": "1"})
        check("[Web] fail to connect, error = 111\n" in result.stderr,
              f"refusing device, traced: err={result.stderr!r}")
        result, _ = run(["firmware", SILENT, "--port", "8083", "--timeout-ms", "800"])
        check(result.returncode == 4 and "did not answer in time" in result.stderr,
              f"stalling device: rc={result.returncode} err={result.stderr!r}")
        # One limit for the whole command: 5 x 400 ms for both requests of p2p get together,
        # where each request had that much before.
        result, took = run(["p2p", "get", SILENT, "--port", "8084", "--timeout-ms", "400"])
        check(result.returncode == 4, f"trickling device: rc={result.returncode}")
        check(took < 3.5, f"p2p get took {took:.2f} s, beyond its 2 s limit")
        print(f"p2p get from a trickling device returned after {took:.2f} s (limit 2 s)")
        result, took = run(["firmware", ABSENT, "--timeout-ms", "800"])
        check(result.returncode in (3, 4), f"absent device: rc={result.returncode}")
        print(f"absent device returned after {took:.2f} s")
        result, _ = run(["firmware", "dev.local"])
        check(result.returncode == 2, f"host name: rc={result.returncode}")

        result, _ = run(["open-web", DEVICE, "--port", "8080", "--print-only"])
        check(result.stdout.strip() == f"http://{DEVICE}:8080", f"open-web: {result.stdout!r}")

        lines = log.snapshot()
        check(any("p2p stored" in l and "id=cam 7" in l for l in lines), "save not logged")
        check(any("auth=refused" in l for l in lines), "refused request not logged")
        for secret in (HTTP_PASSWORD, P2P_PASSWORD, "pa ss", "pa%20ss"):
            check(not any(secret in l for l in lines), f"devsim log shows a password: {secret}")

    return outcome("web CLI namespace test")


if __name__ == "__main__":
    sys.exit(main())
