#!/usr/bin/env bash
# The Debian package: its control fields (dependencies on the libraries the agent links), its
# files and their modes, and an install with dpkg into a scratch root, where the files land
# where the unit expects them, the maintainer scripts create the service user and hand it the
# configuration, an edited configuration survives a reinstall and a purge removes it all.
# Arguments: SOURCE_DIR BUILD_DIR. Exit 77: skipped.
set -euo pipefail
export LC_ALL=C

build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in cpack dpkg dpkg-deb readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done

cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = orvane ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Version)" ] || fail "no Version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Every library the agent links, named by the package that ships it on this machine, and
# passwd for useradd in postinst.
depends=$(field Depends)
required=(passwd)
for library in $(readelf -d "$build_dir/orvane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  # ldd writes "name => path (address)", and for the dynamic loader "path (address)".
  path=$(ldd "$build_dir/orvane" |
    awk -v name="$library" '$1 == name && $2 == "=>" { print $3 }
      substr($1, length($1) - length(name)) == "/" name { print $1 }')
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null) ||
    fail "no package ships $library ($path)"
  required+=("${owner%%:*}")
done
depended=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for package in "${required[@]}"; do
  grep -Fqx "$package" <<<"$depended" || fail "Depends lacks $package: $depends"
done

dpkg-deb --ctrl-tarfile "$deb" | tar -tvf - >"$work/control.list"
for script in postinst prerm postrm; do
  grep -Eq "^-rwxr-xr-x .* \./$script$" "$work/control.list" || fail "no executable $script"
done
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles)" = /etc/orvane/config.yaml ] ||
  fail "conffiles does not list /etc/orvane/config.yaml"

# Files with their modes and owners; directories aside, nothing else.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' >"$work/contents"
cat >"$work/expected" <<'EOF'
-rw------- root/root ./etc/orvane/config.yaml
-rwxr-xr-x root/root ./usr/bin/orvane
-rw-r--r-- root/root ./usr/lib/systemd/system/orvane.service
-rw-r--r-- root/root ./usr/share/doc/orvane/README.md
-rw-r--r-- root/root ./usr/share/doc/orvane/docs/api.md
-rw-r--r-- root/root ./usr/share/doc/orvane/docs/configuration.md
-rw-r--r-- root/root ./usr/share/doc/orvane/docs/operations.md
-rw-r--r-- root/root ./usr/share/doc/orvane/docs/troubleshooting.md
EOF
sort -k3 "$work/contents" | diff -u "$work/expected" - >&2 || fail "package contents differ"

if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing into a scratch root needs root (package checks passed)"
  exit 77
fi

# A scratch root with a dpkg database and the account files useradd edits. The maintainer
# scripts run outside a chroot (there is no shell in the scratch root) with DPKG_ROOT set, and
# must leave this machine's accounts alone.
root=$work/root
mkdir -p "$root/etc" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
echo 'root:x:0:0:root:/root:/bin/sh' >"$root/etc/passwd"
echo 'root:x:0:' >"$root/etc/group"
echo 'root:*:19000:0:99999:7:::' >"$root/etc/shadow"
echo 'root:*::' >"$root/etc/gshadow"
chmod 640 "$root/etc/shadow" "$root/etc/gshadow"
host_accounts=$(cat /etc/passwd /etc/group | md5sum)

scratch_dpkg() {
  dpkg --root="$root" --force-script-chrootless --force-depends "$@" >>"$work/dpkg.log" 2>&1 ||
    fail "dpkg $*: $(cat "$work/dpkg.log")"
}
scratch_dpkg -i "$deb"

unit=$root/usr/lib/systemd/system/orvane.service
[ -f "$unit" ] || fail "the unit is not installed"
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
read -r binary option config <<<"$exec_start"
[ "$option" = -c ] || fail "ExecStart=$exec_start"
[ -x "$root$binary" ] || fail "ExecStart names $binary, which the package did not install"
[ -f "$root$config" ] || fail "ExecStart reads $config, which the package did not install"

user=$(sed -n 's/^User=//p' "$unit")
account=$(grep "^$user:" "$root/etc/passwd") || fail "postinst did not create the user $user"
IFS=: read -r _ _ uid gid _ home shell <<<"$account"
[ "$uid" -lt 1000 ] || fail "$user is not a system user: $account"
[ "$shell" = /usr/sbin/nologin ] && [ "$home" = /nonexistent ] || fail "$user can log in: $account"
grep -q "^$user:x:$gid:" "$root/etc/group" || fail "no group $gid for $user"
[ "$(stat -c '%u:%g %a' "$root$config")" = "$uid:$gid 600" ] ||
  fail "$config is $(stat -c '%u:%g %a' "$root$config"), expected $uid:$gid 600"
[ "$(cat /etc/passwd /etc/group | md5sum)" = "$host_accounts" ] ||
  fail "the maintainer scripts changed this machine's accounts"
[ "$("$root$binary" -c "$root$config" -v)" = "orvane v1.0 (simple version)" ] ||
  fail "the installed agent does not run"

# dpkg keeps an edited conffile when the package is installed again.
echo 'key: chosen-by-the-operator' >"$root$config"
scratch_dpkg -i "$deb"
[ "$(cat "$root$config")" = "key: chosen-by-the-operator" ] || fail "a reinstall replaced the edit"

scratch_dpkg --purge orvane
[ ! -e "$root$binary" ] && [ ! -e "$unit" ] && [ ! -e "$root$config" ] ||
  fail "purge left files behind"
! grep -q "^$user:" "$root/etc/passwd" "$root/etc/group" || fail "purge left the account"
[ "$(cat /etc/passwd /etc/group | md5sum)" = "$host_accounts" ] ||
  fail "the maintainer scripts changed this machine's accounts"

echo "package: ok"
