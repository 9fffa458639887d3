#!/usr/bin/env python3
"""Runs orvane and the Prometheus node exporter side by side on loopback and prints one table
of footprint and load figures for both, with their ratio (median and spread over rounds).

Every process started here is ended by its pid; every run is bounded in time."""
import os
import re
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AGENT = os.path.join(ROOT, "build", "orvane")
KEY = "bench-key"
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
TICKS = os.sysconf("SC_CLK_TCK")
PEER_COLLECTORS = ["cpu", "meminfo", "netdev", "filesystem", "uname", "os", "stat", "vmstat"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime, stime, cutime, cstime: children (df, lsb_release) count too.
    return sum(int(x) for x in fields[11:15])


class Server:
    def __init__(self, name, argv, path, cheap_paths, snapshot_headers):
        self.name, self.argv, self.path = name, argv, path
        self.cheap_paths, self.snapshot_headers = cheap_paths, snapshot_headers
        self.proc = None

    def headers(self, path):
        # The key goes with snapshots only; the refused route is asked without it.
        return self.snapshot_headers if path == self.path else []

    def start(self):
        self.port = free_port()
        argv = [a.replace("PORT", str(self.port)) for a in self.argv]
        self.proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=raise_file_limit)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                time.sleep(0.2)
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError(f"{self.name} did not start")

    def stop(self):
        if self.proc:
            os.kill(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            self.proc = None

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"


def raise_file_limit():
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def get(server, path):
    with socket.create_connection(("127.0.0.1", server.port), timeout=30) as s:
        head = f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
        for h in server.headers(path):
            head += h + "\r\n"
        s.sendall((head + "\r\n").encode())
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return data
            data += chunk


def snapshots_in_parallel(server, count, width):
    threads = []
    for i in range(count):
        t = threading.Thread(target=get, args=(server, server.path))
        t.start()
        threads.append(t)
        if len(threads) >= width:
            for t in threads:
                t.join()
            threads = []
    for t in threads:
        t.join()


def cpu_per_snapshot_ms(server, count=40):
    get(server, server.path)
    before = cpu_ticks(server.proc.pid)
    for _ in range(count):
        get(server, server.path)
    return (cpu_ticks(server.proc.pid) - before) * 1000.0 / TICKS / count


def parse_latency(text, label):
    m = re.search(rf"^\s*{label}\s+([\d.]+)(us|ms|s)\s*$", text, re.M)
    if not m:
        return float("nan")
    scale = {"us": 0.001, "ms": 1.0, "s": 1000.0}[m.group(2)]
    return float(m.group(1)) * scale


def wrk(server, path, connections, seconds, threads=1):
    argv = ["wrk", f"-t{threads}", f"-c{connections}", f"-d{seconds}s", "--latency",
            "--timeout", "10s"]
    for h in server.headers(path):
        argv += ["-H", h]
    out = subprocess.run(argv + [server.url(path)], capture_output=True, text=True,
                         timeout=seconds + 60, preexec_fn=raise_file_limit).stdout
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    non2xx = re.search(r"Non-2xx or 3xx responses:\s+(\d+)", out)
    errors = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", out)
    return {
        "rps": rps,
        "p50": parse_latency(out, "50%"),
        "p99": parse_latency(out, "99%"),
        "non2xx": int(non2xx.group(1)) if non2xx else 0,
        "errors": sum(int(x) for x in errors.groups()) if errors else 0,
    }


def idle_connection_kb(server, count=10000):
    base = rss_kb(server.proc.pid)
    sockets = []
    try:
        for _ in range(count):
            s = socket.create_connection(("127.0.0.1", server.port), timeout=10)
            s.sendall(f"GET {server.cheap_paths[0]} HTTP/1.1\r\nHost: x\r\n\r\n".encode())
            sockets.append(s)
        for s in sockets:
            s.recv(65536)
        time.sleep(1)
        return (rss_kb(server.proc.pid) - base) * 1024.0 / count
    finally:
        for s in sockets:
            s.close()


def measure(server):
    figures = {}
    server.start()
    try:
        figures["RSS at start (KiB)"] = rss_kb(server.proc.pid)
        figures["CPU per snapshot (ms)"] = cpu_per_snapshot_ms(server)
        snapshots_in_parallel(server, 200, 50)
        figures["RSS after 200 snapshots (KiB)"] = rss_kb(server.proc.pid)
        for label, path in zip(("404", "refused"), server.cheap_paths):
            result = wrk(server, path, 50, 5)
            figures[f"cheap {label}: requests/s"] = result["rps"]
            figures[f"cheap {label}: p99 (ms)"] = result["p99"]
        for clients in (200, 1000):
            result = wrk(server, server.path, clients, 6, threads=2)
            figures[f"{clients} clients: answers/s"] = result["rps"]
            figures[f"{clients} clients: p50 (ms)"] = result["p50"]
            figures[f"{clients} clients: p99 (ms)"] = result["p99"]
            figures[f"{clients} clients: non-2xx"] = result["non2xx"]
            figures[f"{clients} clients: errors"] = result["errors"]
        figures["bytes per idle connection"] = idle_connection_kb(server)
    finally:
        server.stop()
    return figures


def summary(values):
    median = statistics.median(values)
    return f"{median:.4g} ({min(values):.4g}-{max(values):.4g})"


def main():
    peer_args = ["/usr/bin/prometheus-node-exporter", "--web.listen-address=127.0.0.1:PORT",
                 "--collector.disable-defaults"] + [f"--collector.{c}" for c in PEER_COLLECTORS]
    servers = {
        "orvane": Server("orvane", [AGENT, "-port", "PORT", "-key", KEY], "/stat",
                         ["/nothing", "/walled"], [f"key: {KEY}"]),
        "peer": Server("node exporter", peer_args, "/metrics", ["/nothing", "/nothing"], []),
    }
    results = {"orvane": [], "peer": []}
    for round_number in range(ROUNDS):
        print(f"round {round_number + 1}/{ROUNDS}", file=sys.stderr, flush=True)
        for name, server in servers.items():
            results[name].append(measure(server))

    print(f"{'figure':36} {'orvane':>26} {'node exporter':>26} {'ratio':>8}")
    for name in results["orvane"][0]:
        ours = [r[name] for r in results["orvane"]]
        theirs = [r[name] for r in results["peer"]]
        peer_median = statistics.median(theirs)
        ratio = statistics.median(ours) / peer_median if peer_median else float("nan")
        print(f"{name:36} {summary(ours):>26} {summary(theirs):>26} {ratio:>8.3g}")


if __name__ == "__main__":
    main()
