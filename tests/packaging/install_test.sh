#!/usr/bin/env bash
# `make install` layout: the build installed into scratch DESTDIRs with the prefixes /usr and
# /usr/local, and a second install over an operator's edited configuration.
# Arguments: SOURCE_DIR BUILD_DIR.
set -euo pipefail

source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_mode() { # expect_mode PATH MODE
  [ -f "$1" ] || fail "$1 is not installed"
  local mode
  mode=$(stat -c %a "$1")
  [ "$mode" = "$2" ] || fail "$1 has mode $mode, expected $2"
}

install_into() { # install_into DESTDIR PREFIX LOG
  DESTDIR=$1 cmake --install "$build_dir" --prefix "$2" >"$3" 2>&1 || {
    cat "$3" >&2
    fail "cmake --install into $1 with prefix $2 failed"
  }
}

# The Makefile passes PREFIX and DESTDIR through to the install.
recipe=$(make -n -s -C "$source_dir" install BUILD="$build_dir" DESTDIR=/x PREFIX=/p 2>/dev/null |
  grep -- '--install' || true)
[ "$recipe" = "DESTDIR=/x cmake --install $build_dir --prefix /p" ] ||
  fail "make install runs '$recipe'"

for prefix in /usr /usr/local; do
  root=$work/root$(echo "$prefix" | tr / _)
  install_into "$root" "$prefix" "$work/install.log"

  binary=$root$prefix/bin/orvane
  expect_mode "$binary" 755
  cmp -s "$binary" "$build_dir/orvane" || fail "$binary differs from the built agent"
  version=$("$binary" -v)
  [ "$version" = "orvane v1.0 (simple version)" ] || fail "$binary -v printed '$version'"

  # The unit is the packaged one with the binary and documentation paths of this prefix.
  unit=$root$prefix/lib/systemd/system/orvane.service
  expect_mode "$unit" 644
  sed -e "s#/usr/bin/orvane#$prefix/bin/orvane#" -e "s#/usr/share/doc/orvane#$prefix/share/doc/orvane#" \
    "$source_dir/packaging/orvane.service" >"$work/expected.service"
  diff -u "$work/expected.service" "$unit" >&2 || fail "$unit is not the unit for prefix $prefix"
  grep -qx "ExecStart=$prefix/bin/orvane -c /etc/orvane/config.yaml" "$unit" ||
    fail "$unit does not start $prefix/bin/orvane"

  # The configuration sits in /etc whatever the prefix, readable by its owner only, and the
  # agent accepts it as shipped.
  config=$root/etc/orvane/config.yaml
  expect_mode "$config" 600
  cmp -s "$config" "$source_dir/packaging/config.yaml" || fail "$config is not the example"
  "$binary" -c "$config" -v >/dev/null || fail "the agent refuses the example configuration"

  for doc in README.md docs/api.md docs/configuration.md docs/operations.md \
    docs/troubleshooting.md; do
    expect_mode "$root$prefix/share/doc/orvane/$doc" 644
  done
done

# A second install replaces the program but keeps the operator's configuration and its mode.
root=$work/root_usr
printf 'key: chosen-by-the-operator\n' >"$root/etc/orvane/config.yaml"
chmod 640 "$root/etc/orvane/config.yaml"
printf 'stale' >"$root/usr/bin/orvane"
install_into "$root" /usr "$work/second.log"
[ "$(cat "$root/etc/orvane/config.yaml")" = "key: chosen-by-the-operator" ] ||
  fail "a second install overwrote the edited configuration"
expect_mode "$root/etc/orvane/config.yaml" 640
cmp -s "$root/usr/bin/orvane" "$build_dir/orvane" || fail "a second install kept the old binary"

# Nothing else is installed: no tests, headers or libraries.
installed=$(cd "$root" && find . -type f | sort | tr '\n' ' ')
expected="./etc/orvane/config.yaml ./usr/bin/orvane ./usr/lib/systemd/system/orvane.service \
./usr/share/doc/orvane/README.md ./usr/share/doc/orvane/docs/api.md \
./usr/share/doc/orvane/docs/configuration.md ./usr/share/doc/orvane/docs/operations.md \
./usr/share/doc/orvane/docs/troubleshooting.md "
[ "$installed" = "$expected" ] || fail "installed files: $installed"

echo "install layout: ok"
