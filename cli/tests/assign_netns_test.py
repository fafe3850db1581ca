#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Devices on another network and addresses for many devices, against devsim in a namespace:
a device at 192.168.1.64 behind a tool interface in 10.x is listed as not on the interface's
subnet; the move proposal passes over the machine's own address, hosts that hold addresses and
a listed device, and takes the interface's default gateway; `assign` prints a dry-run plan
without sending, assigns by IP and by MAC (a taken address passed over), leaves a device in
an IP conflict out, refuses plans outside the subnet before sending anything, and assigns
factory-default devices one at a time as they come (none while two answer at once)."""
import json
import os
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "netns"))
from netns import (  # noqa: E402
    Lines, Topology, check, namespace_test_arguments, outcome, start_devsim)

NET = "10.78.0"
TOOL, GATEWAY = f"{NET}.1", f"{NET}.254"
DEVSIM_HOST, HOLDER, FACTORY_HOST = f"{NET}.2", f"{NET}.3", f"{NET}.7"
HELD_IN_PLAN = f"{NET}.31"  # a second address of the holder, in the way of the plan
FACTORY_IP = "192.168.0.100"
EXIT_OK, EXIT_FAILURE, EXIT_USAGE = 0, 1, 2

DEVICES = [
    "type=IPCAMERA,name=Stray,ip=192.168.1.64,mac=00:11:22:33:44:40",
    f"type=IPCAMERA,name=Listed,ip={NET}.4,mac=00:11:22:33:44:41",
    f"type=IPCAMERA,name=Door,ip={NET}.20,mac=00:11:22:33:44:21",
    f"type=IPCAMERA,name=Gate,ip={NET}.21,mac=00:11:22:33:44:22",
    f"type=IPCAMERA,name=TwinA,ip={NET}.22,mac=00:11:22:33:44:23",
    f"type=IPCAMERA,name=TwinB,ip={NET}.22,mac=00:11:22:33:44:24",
    f"type=IPCAMERA,name=Fresh1,ip={FACTORY_IP},mac=00:11:22:33:44:51",
]
TARGETS = [f"{NET}.20", "00:11:22:33:44:22", f"{NET}.22", f"{NET}.99"]


def run_cli(tool, cli, argv, timeout=60):
    return tool.run([cli] + argv, timeout=timeout, stdin=subprocess.DEVNULL)


def changes(log):
    return [line for line in log.snapshot() if line.startswith("change ")]


def check_search_marks(tool, cli):
    result = run_cli(tool, cli, ["search", "--format", "json", "--wait-ms", "1500"])
    rows = {row["ip"]: row for row in json.loads(result.stdout or "[]")}
    stray, door = rows.get("192.168.1.64"), rows.get(f"{NET}.20")
    check(stray is not None and stray["on_interface_subnet"] is False
          and stray["interface"] == TOOL, f"the stray device's row: {stray}")
    check(door is not None and door["on_interface_subnet"] is True, f"a local row: {door}")
    csv = run_cli(tool, cli, ["search", "--format", "csv", "--wait-ms", "1500"]).stdout
    header = csv.splitlines()[0].split(",") if csv else []
    check(header[-2:] == ["interface", "on_interface_subnet"], f"CSV header {header}")


def check_move_proposal(tool, proposal_check):
    result = tool.run([proposal_check, "192.168.1.64"], timeout=60)
    line = result.stdout.strip()
    check(result.returncode == 0, f"proposal: rc={result.returncode} err={result.stderr!r}")
    expected = (f"proposal outcome=proposed {NET}.5 new={NET}.5 mask=255.255.255.0 "
                f"gateway={GATEWAY} passed={TOOL}:this machine's own,{DEVSIM_HOST}:taken,"
                f"{HOLDER}:taken,{NET}.4:listed")
    check(line == expected, f"proposal line {line!r}, expected {expected!r}")


def check_refusals(tool, cli, log):
    refused = [
        (["--start", f"{NET}.250", "--step", "3"] + TARGETS, "lies outside the subnet"),
        (["--start", f"{NET}.252"] + TARGETS, "refused"),  # reaches .255
        (["--start", f"{NET}.30", "--step", "100"] + TARGETS, "lies outside the subnet"),
        (["--start", f"{NET}.30", "--mask", "255.0.255.0"] + TARGETS, "refused"),
        (["--start", f"{NET}.30", "camera"], "a TARGET is an IPv4 address or a MAC"),
        (["--start", f"{NET}.30"], "give at least one TARGET"),
        (["--start", f"{NET}.30", "--count", "2", TARGETS[0]], "go with --as-they-come"),
    ]
    for argv, message in refused:
        result = run_cli(tool, cli, ["assign"] + argv)
        check(result.returncode == EXIT_USAGE and message in result.stderr
              and result.stdout == "",
              f"{argv}: rc={result.returncode} err={result.stderr!r} out={result.stdout!r}")
    far_gateway = ["assign", "--start", f"{NET}.30", "--gateway", "192.168.9.1", TARGETS[0]]
    noted = run_cli(tool, cli, far_gateway + ["--dry-run"])
    check(noted.returncode == EXIT_OK and "a real run asks first: IP address and gate way are "
          "not in the same network segment!" in noted.stderr,
          f"dry run with a far gateway: rc={noted.returncode} err={noted.stderr!r}")
    declined = run_cli(tool, cli, far_gateway)
    check(declined.returncode == EXIT_FAILURE and "not in the same network segment"
          in declined.stderr, f"declined warning: rc={declined.returncode} "
          f"err={declined.stderr!r}")
    modifies = [line for line in log.snapshot() if line.startswith("request kind=modify")]
    check(modifies == [], f"a refused plan sent modify requests: {modifies}")


def expected_rows(confirmed):
    return [
        dict(mac="00:11:22:33:44:21", old_ip=f"{NET}.20", new_ip=f"{NET}.30",
             skipped_reason=None, confirmed=confirmed),
        dict(mac="00:11:22:33:44:22", old_ip=f"{NET}.21", new_ip=f"{NET}.32",
             skipped_reason=None, confirmed=confirmed),
        dict(mac="00:11:22:33:44:23", old_ip=f"{NET}.22", new_ip=None,
             skipped_reason=f"IP conflict: 2 devices answer at {NET}.22", confirmed=None),
        dict(mac=None, old_ip=f"{NET}.99", new_ip=None, skipped_reason="not found",
             confirmed=None),
    ]


def check_assign(tool, cli, log):
    plan_argv = ["assign", "--start", f"{NET}.30", "--format", "json"] + TARGETS
    dry = run_cli(tool, cli, plan_argv + ["--dry-run"])
    check(dry.returncode == EXIT_FAILURE, f"dry run (two skipped): rc={dry.returncode} "
          f"err={dry.stderr!r}")
    check(json.loads(dry.stdout or "null") == expected_rows(None), f"plan {dry.stdout!r}")
    check(f"{HELD_IN_PLAN} passed over: taken" in dry.stderr, f"dry run err {dry.stderr!r}")
    check(changes(log) == [], f"the dry run changed devices: {changes(log)}")

    done = run_cli(tool, cli, plan_argv)
    check(done.returncode == EXIT_FAILURE, f"assign: rc={done.returncode} err={done.stderr!r}")
    check(json.loads(done.stdout or "null") == expected_rows(True), f"result {done.stdout!r}")
    made = changes(log)
    for old, new in ((f"{NET}.20", f"{NET}.30"), (f"{NET}.21", f"{NET}.32")):
        check(any(line.startswith(f"change old={old} ip={new} mask=255.255.255.0 "
                                  f"gateway={NET}.1 dns={NET}.1 ") for line in made),
              f"no change {old} -> {new} in {made}")
    check(not any(f"old={NET}.22 " in line for line in log.snapshot()
                  if line.startswith("request kind=modify")),
          "a modify request went to the address in conflict")

    table = run_cli(tool, cli, ["assign", "--start", f"{NET}.40", "--dry-run", f"{NET}.30"])
    lines = table.stdout.splitlines()
    check(table.returncode == EXIT_OK and len(lines) == 2 and lines[0].startswith("MAC ")
          and lines[1].split() == ["00:11:22:33:44:21", f"{NET}.30", f"{NET}.40", "-", "-"],
          f"table plan: rc={table.returncode} {lines}")


def stop(lines):
    os.killpg(lines.process.pid, signal.SIGTERM)
    lines.process.wait(timeout=10)


def check_as_they_come(topology, tool, cli, devsim, segment):
    # Two factory-default devices at once: neither is set until one is disconnected.
    factory = topology.host("factory")
    topology.link(factory, segment, FACTORY_HOST + "/24")
    second_device = [f"type=IPCAMERA,name=Fresh2,ip={FACTORY_IP},mac=00:11:22:33:44:52"]
    early = start_devsim(factory, devsim, second_device)
    process = tool.popen([cli, "assign", "--as-they-come", "--factory-ip", FACTORY_IP,
                          "--start", f"{NET}.50", "--count", "2", "--format", "json"],
                         stdin=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    lines = Lines(process)
    both = lines.wait_for(lambda line: f"2 devices answer at {FACTORY_IP}: connect one at a "
                          "time" in line, timeout=30)
    check(both is not None, f"no word of two devices at the factory address: {lines.snapshot()}")
    check(not any(line.startswith("{") for line in lines.snapshot()),
          f"a device was set while two answered at one address: {lines.snapshot()}")
    stop(early)

    def rows():
        return [json.loads(line) for line in lines.snapshot() if line.startswith("{")]

    first = lines.wait_for(lambda line: line.startswith("{"), timeout=30)
    check(first is not None and rows()[:1] == [dict(
        mac="00:11:22:33:44:51", old_ip=FACTORY_IP, new_ip=f"{NET}.50", skipped_reason=None,
        confirmed=True)], f"first device as it came: {lines.snapshot()}")
    # The installer connects the next factory-default device.
    start_devsim(factory, devsim, second_device)
    lines.wait_for(lambda line: len(rows()) >= 2, timeout=30)
    check(rows()[1:] == [dict(
        mac="00:11:22:33:44:52", old_ip=FACTORY_IP, new_ip=f"{NET}.51", skipped_reason=None,
        confirmed=True)], f"second device as it came: {lines.snapshot()}")
    try:
        rc = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        rc = None
    check(rc == EXIT_OK, f"--count 2 ended with {rc}: {lines.snapshot()}")

    # Without --count it waits for the next device until Ctrl-C, which ends it with 0.
    waiting = tool.popen([cli, "assign", "--as-they-come", "--factory-ip", FACTORY_IP,
                          "--start", f"{NET}.60", "--format", "csv"], stdin=subprocess.DEVNULL)
    header = Lines(waiting).wait_for(lambda line: line.startswith("mac,"), timeout=30)
    check(header == "mac,old_ip,new_ip,skipped_reason,confirmed", f"CSV header {header!r}")
    os.killpg(waiting.pid, signal.SIGINT)
    try:
        rc = waiting.wait(timeout=30)
    except subprocess.TimeoutExpired:
        rc = None
    check(rc == EXIT_OK, f"Ctrl-C ended the wait with {rc}")


def main():
    args = namespace_test_arguments("assign namespace test", "--proposal-check")
    cli = os.path.join(args.bin, "vorlisk-cli")
    devsim = os.path.join(args.bin, "vorlisk-devsim")

    with Topology("assign") as topology:
        segment = topology.segment("lan")
        tool, device_host, holder = (topology.host(n) for n in ("tool", "dev", "holder"))
        topology.link(tool, segment, TOOL + "/24")
        topology.link(device_host, segment, DEVSIM_HOST + "/24")
        topology.link(holder, segment, HOLDER + "/24", HELD_IN_PLAN + "/24")
        tool.run(["ip", "route", "add", "default", "via", GATEWAY], check=True)
        log = start_devsim(device_host, devsim, DEVICES)

        check_search_marks(tool, cli)
        check_move_proposal(tool, args.proposal_check)
        check_refusals(tool, cli, log)
        check_assign(tool, cli, log)
        check_as_they_come(topology, tool, cli, devsim, segment)

    return outcome("assign namespace test")


if __name__ == "__main__":
    sys.exit(main())
