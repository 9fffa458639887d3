#!/usr/bin/env python3
"""Soak: orvane under mixed traffic (snapshots, refusals, placeholders, 404s, redirects, bad
requests, abrupt disconnects) on loopback for SOAK_SECONDS (default 600). Prints resident
memory and open descriptors over time; fails when the agent dies or when both keep growing."""
import os
import random
import re
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AGENT = os.path.join(ROOT, "build", "orvane")
SECONDS = int(os.environ.get("SOAK_SECONDS", "600"))
KEY = "soak-key"

REQUESTS = [
    f"GET /stat HTTP/1.1\r\nHost: x\r\nkey: {KEY}\r\n\r\n",
    f"GET /walled?key={KEY} HTTP/1.1\r\nHost: x\r\n\r\n",
    "GET /walled?key=wrong HTTP/1.1\r\nHost: x\r\n\r\n",
    f"GET /mtr?count=3&host=a HTTP/1.1\r\nHost: x\r\nkey: {KEY}\r\n\r\n",
    f"GET /iperf3?port=x HTTP/1.1\r\nHost: x\r\nkey: {KEY}\r\n\r\n",
    "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n",
    "GET /stat/ HTTP/1.1\r\nHost: x\r\n\r\n",
    "POST /stat HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello",
]
BAD = ["garbage\r\n\r\n", "GET /x HTTP/1.1\r\nX: " + "a" * 40000 + "\r\n\r\n", "GET /stat%zz HTTP/1.1\r\n\r\n"]


def sample(pid):
    with open(f"/proc/{pid}/status") as f:
        rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
    return rss, len(os.listdir(f"/proc/{pid}/fd"))


def client(port, stop, counts):
    rng = random.Random()
    while not stop.is_set():
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=10)
            kind = rng.random()
            if kind < 0.1:
                s.sendall(rng.choice(BAD).encode())
            elif kind < 0.2:
                # Leave abruptly, before or while the answer is written.
                s.sendall(REQUESTS[0].encode())
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                s.close()
                counts["abrupt"] += 1
                continue
            else:
                batch = [rng.choice(REQUESTS) for _ in range(rng.randint(1, 5))]
                # The last request asks the agent to close, so the reader sees the end.
                batch[-1] = batch[-1].replace("\r\n", "\r\nConnection: close\r\n", 1)
                s.sendall("".join(batch).encode())
            s.settimeout(10)
            while s.recv(65536):
                if rng.random() < 0.5:
                    break
            s.close()
            counts["ok"] += 1
        except OSError:
            counts["errors"] += 1


def main():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    agent = subprocess.Popen([AGENT, "-port", str(port), "-key", KEY],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        stop = threading.Event()
        counts = {"ok": 0, "abrupt": 0, "errors": 0}
        threads = [threading.Thread(target=client, args=(port, stop, counts)) for _ in range(16)]
        for t in threads:
            t.start()
        samples = []
        started = time.time()
        while time.time() - started < SECONDS:
            time.sleep(min(30, SECONDS / 10))
            if agent.poll() is not None:
                print("agent died with status", agent.returncode)
                return 1
            rss, fds = sample(agent.pid)
            samples.append((time.time() - started, rss, fds))
            print(f"{samples[-1][0]:6.0f}s  rss {rss} KiB  fds {fds}  {counts}", flush=True)
        stop.set()
        for t in threads:
            t.join(timeout=20)
        time.sleep(2)
        rss, fds = sample(agent.pid)
        print(f"after the load: rss {rss} KiB, fds {fds}")
        first_half = samples[: len(samples) // 2]
        second_half = samples[len(samples) // 2:]
        growth = max(s[1] for s in second_half) - max(s[1] for s in first_half)
        print(f"resident growth from the first to the second half: {growth} KiB")
        return 0 if growth < 8 * 1024 else 1
    finally:
        os.kill(agent.pid, signal.SIGKILL)
        agent.wait()


if __name__ == "__main__":
    sys.exit(main())
