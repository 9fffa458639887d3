#!/usr/bin/env bash
# The systemd unit: `systemd-analyze verify` accepts the installed unit without a warning, its
# sandbox stays tight, and the agent serves a full snapshot when it runs, as under the unit, as
# an unprivileged user that owns the 0600 configuration file, making only system calls that the
# unit's filter lets through.
# Arguments: SOURCE_DIR BUILD_DIR. Exit 77: skipped.
set -euo pipefail
export LC_ALL=C

build_dir=$2
work=$(mktemp -d)
agent_pid=
tracer_pid=
# The agent is strace's child: strace ends when the agent does. Every wait is bounded.
find_agent() { ps -o pid= --ppid "$tracer_pid" | tr -d ' ' || true; }
stop_agent() {
  if [ -n "$tracer_pid" ]; then
    [ -n "$agent_pid" ] || agent_pid=$(find_agent)
    if [ -n "$agent_pid" ]; then kill "$agent_pid" 2>/dev/null || true; fi
    for _ in $(seq 50); do
      kill -0 "$tracer_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$tracer_pid" 2>/dev/null; then
      [ -z "$agent_pid" ] || kill -KILL "$agent_pid" 2>/dev/null || true
      kill -KILL "$tracer_pid" 2>/dev/null || true
    fi
    wait "$tracer_pid" 2>/dev/null || true
  fi
  agent_pid=
  tracer_pid=
}

cleanup() {
  stop_agent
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

# The agent as the unit runs it, minus systemd: an unprivileged user owning the configuration,
# traced to see that every system call it and its children make passes the unit's filter.
[ "$(id -u)" = 0 ] || skip "running the agent as another user needs root"
for tool in curl strace setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
nobody_uid=$(id -u nobody)
nobody_gid=$(id -g nobody)
chmod 755 "$work" "$work/root"
binary=$work/root/usr/bin/orvane
config=$work/root/etc/orvane/config.yaml
chown "$nobody_uid:$nobody_gid" "$config"

as_nobody=(setpriv --reuid="$nobody_uid" --regid="$nobody_gid" --clear-groups --no-new-privs)

# A port taken meanwhile ends the agent with status 1; another port is tried then.
port=
for attempt in 1 2 3 4 5; do
  # Below the kernel's ephemeral range, so that no client socket of a parallel test holds it.
  candidate=$((20000 + RANDOM % 12000))
  if curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$candidate/"; then continue; fi
  printf 'key: unit-test-key\nport: %s\n' "$candidate" >"$config"
  strace -f -qq -o "$work/agent.trace" "${as_nobody[@]}" "$binary" -c "$config" \
    >"$work/agent.out" 2>"$work/agent.err" &
  tracer_pid=$!
  for _ in $(seq 100); do
    [ -n "$agent_pid" ] || agent_pid=$(find_agent)
    if [ -n "$agent_pid" ] && curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$candidate/" &&
      kill -0 "$agent_pid" 2>/dev/null; then
      port=$candidate
      break 2
    fi
    kill -0 "$tracer_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "attempt $attempt on port $candidate: $(cat "$work/agent.err")"
  stop_agent
done
[ -n "$port" ] || fail "the agent did not start as nobody: $(cat "$work/agent.err")"

answer=$(curl -s --max-time 20 -H 'key: unit-test-key' "http://127.0.0.1:$port/stat")
curl -s --max-time 20 -o /dev/null -H 'key: unit-test-key' "http://127.0.0.1:$port/mtr"
stop_agent
case $answer in
'{"data":{"cpu":'*'"success":true}') ;;
*) fail "/stat as nobody answered: $answer" ;;
esac
# The mount table of process 1 and statfs of the root filesystem work without privileges.
grep -q '"mount":"/"' <<<"$answer" || fail "no root filesystem in disks: $answer"
grep -q '"procs":[1-9]' <<<"$answer" || fail "no processes counted: $answer"

# df runs only when statfs of / fails; it is traced on its own.
mkdir "$work/df"
chown "$nobody_uid:$nobody_gid" "$work/df"
"${as_nobody[@]}" strace -f -qq -o "$work/df/trace" df -k -P / >/dev/null

# The calls made from the agent's start on (setpriv's own come before), against the groups that
# the unit's SystemCallFilter= lines allow and deny.
calls() { sed -E 's/^[0-9]+ +//' "$@" | grep -oE '^[a-z_0-9]+\(' | tr -d '(' | sort -u; }
expand() {
  systemd-analyze syscall-filter "$1" | tail -n +2 | grep -v '^ *#' | awk 'NF { print $1 }' |
    while read -r entry; do
      case $entry in
      @*) expand "$entry" ;;
      *) echo "$entry" ;;
      esac
    done
}
: >"$work/allowed"
: >"$work/denied"
while read -r filter; do
  list=$work/allowed
  case $filter in ~*) list=$work/denied ;; esac
  for group in ${filter#\~}; do expand "$group" >>"$list"; done
done < <(sed -n 's/^SystemCallFilter=//p' "$unit")
sort -u "$work/allowed" -o "$work/allowed"
sort -u "$work/denied" -o "$work/denied"
awk -v agent="execve(\"$binary\"" 'started || index($0, agent) { started = 1; print }' \
  "$work/agent.trace" >"$work/agent.calls"
[ -s "$work/agent.calls" ] || fail "strace saw no start of the agent"
calls "$work/agent.calls" "$work/df/trace" >"$work/used"
refused=$( (comm -23 "$work/used" "$work/allowed" && comm -12 "$work/used" "$work/denied") |
  sort -u | tr '\n' ' ')
[ -z "$refused" ] || fail "the unit's system call filter refuses calls the agent makes: $refused"

echo "unit: ok"
