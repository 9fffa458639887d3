#!/usr/bin/env bash
# The systemd unit: `systemd-analyze verify` accepts the installed unit without a warning, its
# sandbox stays tight, and the agent serves a full snapshot when it runs, as under the unit, as
# an unprivileged user that owns the 0600 configuration file.
# Arguments: SOURCE_DIR BUILD_DIR. Exit 77: skipped.
set -euo pipefail

build_dir=$2
work=$(mktemp -d)
agent_pid=
cleanup() {
  if [ -n "$agent_pid" ]; then kill "$agent_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v systemd-analyze >/dev/null || skip "systemd-analyze is not installed (package systemd)"

DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
unit=$work/root/usr/lib/systemd/system/orvane.service

grep -qx 'ExecStart=/usr/bin/orvane -c /etc/orvane/config.yaml' "$unit" || fail "ExecStart"
grep -qx 'Restart=on-failure' "$unit" || fail "Restart"
grep -qx 'User=orvane' "$unit" || fail "User"

# verify checks that ExecStart= names an executable on this machine, so it reads a copy whose
# paths lead into the scratch install. A trivial unit first tells whether the tool runs here.
mkdir "$work/probe" "$work/verify"
printf '[Service]\nExecStart=/bin/true\n' >"$work/probe/probe.service"
if ! probe=$(cd "$work" && systemd-analyze verify "$work/probe/probe.service" 2>&1); then
  skip "systemd-analyze verify cannot run here: $probe"
fi
sed -e "s#/usr/bin/orvane#$work/root/usr/bin/orvane#" -e "s#/etc/orvane/#$work/root/etc/orvane/#" \
  "$unit" >"$work/verify/orvane.service"
report=$(cd "$work" && systemd-analyze verify "$work/verify/orvane.service" 2>&1) ||
  fail "systemd-analyze verify: $report"
[ -z "$report" ] || fail "systemd-analyze verify warns: $report"

# Exposure 2.0 or less ("OK"): dropping a sandboxing option from the unit fails here.
if systemd-analyze security --help | grep -q -- '--offline'; then
  exposure=$(cd "$work" && systemd-analyze security --offline=true --threshold=20 \
    "$work/verify/orvane.service" 2>&1) || fail "sandbox exposure above 2.0: $exposure"
fi

# The agent as the unit runs it, minus systemd: an unprivileged user owning the configuration.
[ "$(id -u)" = 0 ] || skip "running the agent as another user needs root"
command -v curl >/dev/null || fail "curl is not installed"
nobody_uid=$(id -u nobody)
nobody_gid=$(id -g nobody)
chmod 755 "$work" "$work/root"
config=$work/root/etc/orvane/config.yaml
chown "$nobody_uid:$nobody_gid" "$config"

# A port taken meanwhile ends the agent with status 1; another port is tried then.
port=
for attempt in 1 2 3 4 5; do
  candidate=$((20000 + RANDOM % 20000))
  if curl -s -o /dev/null "http://127.0.0.1:$candidate/"; then continue; fi
  printf 'key: unit-test-key\nport: %s\n' "$candidate" >"$config"
  setpriv --reuid="$nobody_uid" --regid="$nobody_gid" --clear-groups --no-new-privs \
    "$work/root/usr/bin/orvane" -c "$config" >"$work/agent.out" 2>"$work/agent.err" &
  agent_pid=$!
  for _ in $(seq 50); do
    if curl -s -o /dev/null "http://127.0.0.1:$candidate/" && kill -0 "$agent_pid" 2>/dev/null; then
      port=$candidate
      break 2
    fi
    kill -0 "$agent_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$agent_pid" 2>/dev/null || true
  wait "$agent_pid" 2>/dev/null || true
  agent_pid=
done
[ -n "$port" ] || fail "the agent did not start as nobody: $(cat "$work/agent.err")"

answer=$(curl -s -H 'key: unit-test-key' "http://127.0.0.1:$port/stat")
case $answer in
'{"data":{"cpu":'*'"success":true}') ;;
*) fail "/stat as nobody answered: $answer" ;;
esac
# The mount table of process 1 and statfs of the root filesystem work without privileges.
grep -q '"mount":"/"' <<<"$answer" || fail "no root filesystem in disks: $answer"
grep -q '"procs":[1-9]' <<<"$answer" || fail "no processes counted: $answer"

echo "unit: ok"
