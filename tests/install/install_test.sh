#!/usr/bin/env bash
# The programs as an installed copy or the Debian package gives them, run from there with no
# build tree on the path.
#
#   install_test.sh stage|run|window|desktop|manuals|unstage|deb BUILD_DIR STAGE_DIR
#
# `stage` installs the build into STAGE_DIR (a DESTDIR inside the build folder, so that two
# presets never share one); the other checks read that copy and `unstage` removes it. The environment names what the
# build set: TAMBLOR_PREFIX, TAMBLOR_VERSION, TAMBLOR_APP_ID, TAMBLOR_ICON_SIZES.
# `deb` builds the package, installs it with dpkg, runs it and purges it again; it only runs as
# root with TAMBLOR_PACKAGE_TESTS=1 (CI) and exits 77 (skipped) otherwise.
set -euo pipefail

check=$1 build=$2 stage=$3
prefix=$TAMBLOR_PREFIX version=$TAMBLOR_VERSION app_id=$TAMBLOR_APP_ID
root=$stage$prefix

work=$(mktemp -d "${TMPDIR:-/tmp}/tamblor-install.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A program with a bare environment: only the installed bin folder and the system's on the path.
installed() {
  local bin=$1
  shift
  env -i PATH="$bin:/usr/bin:/bin" HOME="$work/home" "${passed_on[@]}" "$@"
}
# What the sanitizers and the display need from the test's environment.
passed_on=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS DISPLAY XAUTHORITY; do
  [ -z "${!name:-}" ] || passed_on+=("$name=${!name}")
done

expect_output() {  # expected, command...
  local expected=$1 out
  shift
  out=$("$@") || fail "$* exited $?"
  [ "$out" = "$expected" ] || fail "$*: '$out', expected '$expected'"
}

# The client headless for 30 frames: the start screen shows the version, the log's first line
# names it and the fonts line says where they came from.
run_client() {  # bin, expected fonts folder
  local bin=$1 fonts=$2 data="$work/client"
  (cd "$work" && installed "$bin" tamblor --headless --frames 30 --list-objects --data-dir "$data" >"$work/client.out" 2>&1) ||
    { cat "$work/client.out" >&2; fail "tamblor --headless --frames 30 exited non-zero"; }
  grep -q "VersionText \[Text\] \"v$version\"" "$work/client.out" || fail "the start screen shows no v$version"
  head -n1 "$data/tamblor.log" | grep -q " Tamblor $version starting; " ||
    fail "first log line: $(head -n1 "$data/tamblor.log")"
  grep -q " Fonts: $fonts/DejaVuSans.ttf, $fonts/DejaVuSans-Bold.ttf$" "$data/tamblor.log" ||
    fail "fonts not from $fonts: $(grep ' Fonts: ' "$data/tamblor.log")"
}

# The dev server on the example settings: the start line, the log's first line, and a page that
# shows the example was read.
run_devserver() {  # bin, example devserver.json
  local bin=$1 example=$2 data="$work/server" line="" pid
  mkdir -p "$data"
  cp "$example" "$data/devserver.json"
  (cd "$work" && exec env -i PATH="$bin:/usr/bin:/bin" HOME="$work/home" "${passed_on[@]}" \
    tamblor-devserver --data-dir "$data" --port 0 --http-port 0 >"$work/server.out" 2>&1) &
  pid=$!
  for _ in $(seq 1 600); do
    line=$(grep -m1 '^tamblor-devserver ws=' "$work/server.out" || true)
    [ -n "$line" ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  [[ "$line" == *" version=$version" ]] || { kill "$pid" 2>/dev/null; cat "$work/server.out" >&2; fail "start line: '$line'"; }
  local http notice
  http=$(sed -n 's/.* http=\(http:[^ ]*\).*/\1/p' <<<"$line")
  notice=$(curl -s --max-time 10 "$http/notice.txt" || true)
  kill -TERM "$pid"
  wait "$pid" || fail "tamblor-devserver did not stop cleanly on SIGTERM"
  grep -q "\"notice\": \"$notice\"" "$example" || fail "the example's notice is not served: '$notice'"
  head -n1 "$data/devserver.log" | grep -q " tamblor-devserver $version starting$" ||
    fail "first server log line: $(head -n1 "$data/devserver.log")"
}

# Width and height of a PNG from its header, or nothing when the file is not a PNG.
png_size() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = "89504e470d0a1a0a" ] || return 0
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Every long option a program's --help names, and the ones its manual page names.
help_options() { "$@" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
page_options() { zcat "$1" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }

case $check in
  stage)
    rm -rf "$stage"
    # Stripped, as the package has them: a tenth of the size.
    DESTDIR="$stage" cmake --install "$build" --strip >/dev/null
    DESTDIR="$stage" cmake --install "$build" --component fonts >/dev/null
    [ -f "$root/share/tamblor/fonts/DejaVuSans.ttf" ] || fail "the fonts component installed no fonts"
    ;;

  run)
    touch "$work/before"
    expect_output "tamblor $version" installed "$root/bin" tamblor --version
    expect_output "tamblor-tool $version" installed "$root/bin" tamblor-tool --version
    expect_output "tamblor-devserver $version" installed "$root/bin" tamblor-devserver --version
    expect_output "$root/bin/tamblor" installed "$root/bin" sh -c 'command -v tamblor'
    installed "$root/bin" tamblor-devserver --help | grep -q -- '--print-account ID' || fail "tamblor-devserver --help"
    run_client "$root/bin" "$root/share/tamblor/fonts"
    run_devserver "$root/bin" "$root/share/doc/tamblor/devserver.json"
    changed=$(find "$stage" -newer "$work/before")
    [ -z "$changed" ] || fail "written into the install tree at run time: $changed"
    ;;

  unstage)
    rm -rf "$stage"
    ;;

  window)
    # The installed client in a window (under with-display.sh): the class the desktop groups it
    # by, and its icon.
    command -v xprop >/dev/null || { echo "skipped: no xprop (x11-utils)"; exit 77; }
    (cd "$work" && exec env -i PATH="$root/bin:/usr/bin:/bin" HOME="$work/home" "${passed_on[@]}" \
      tamblor --frames 3600 --data-dir "$work/client" >"$work/client.out" 2>&1) &
    pid=$!
    # The class comes with the window, the icon just after it: wait for the icon.
    icon=""
    for _ in $(seq 1 300); do
      icon=$(xprop -name Tamblor _NET_WM_ICON 2>/dev/null | head -c 200 || true)
      [[ "$icon" == *"Icon ("* ]] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    class=$(xprop -name Tamblor WM_CLASS 2>/dev/null || true)
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || { cat "$work/client.out" >&2; fail "the client in a window did not end cleanly"; }
    [ "$class" = "WM_CLASS(STRING) = \"$app_id\", \"$app_id\"" ] || fail "window class: '$class'"
    [[ "$icon" == *"Icon (128 x 128)"* ]] || fail "window icon: '$icon'"
    ;;

  desktop)
    entry="$root/share/applications/$app_id.desktop"
    metainfo="$root/share/metainfo/$app_id.metainfo.xml"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
    grep -qx "Icon=$app_id" "$entry" && grep -qx "StartupWMClass=$app_id" "$entry" ||
      fail "the entry's icon or window class is not $app_id"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metadata"
    for size in $TAMBLOR_ICON_SIZES; do
      icon="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
      [ -f "$icon" ] || fail "no icon $icon"
      [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is '$(png_size "$icon")', not a ${size}x${size} PNG"
    done
    ;;

  manuals)
    for page in tamblor tamblor-tool tamblor-devserver; do
      file="$root/share/man/man1/$page.1.gz"
      [ -f "$file" ] || fail "no manual page $file"
      MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$work/page.txt" 2>"$work/page.err" || fail "man -l $file"
      [ ! -s "$work/page.err" ] || fail "man -l $file warns: $(cat "$work/page.err")"
      grep -q "tamblor $version" "$work/page.txt" || fail "$page.1 does not name version $version"
      diff <(help_options installed "$root/bin" "$page") <(page_options "$file") >"$work/diff" ||
        fail "$page --help (<) and its manual page (>) name different options: $(cat "$work/diff")"
    done
    # The tool's commands: the ones --help lists and the ones the page describes.
    diff <(installed "$root/bin" tamblor-tool --help | sed -n 's/^  \([a-z]\+\) .*/\1/p' | sort) \
      <(zcat "$root/share/man/man1/tamblor-tool.1.gz" | awk '/^\.SH/ { on = ($2 == "COMMANDS") } on && prev == ".TP" { print $2 } { prev = $1 }' | sort) \
      >"$work/diff" || fail "tamblor-tool --help (<) and its page (>) list different commands: $(cat "$work/diff")"
    ;;

  deb)
    [ "$(id -u)" = 0 ] && [ "${TAMBLOR_PACKAGE_TESTS:-}" = 1 ] || { echo "skipped: needs root and TAMBLOR_PACKAGE_TESTS=1"; exit 77; }
    # A Tamblor someone installed is not ours to remove.
    if dpkg-query -W -f='${Status}' tamblor 2>/dev/null | grep -q 'install ok installed'; then
      echo "skipped: the tamblor package is already installed"
      exit 77
    fi
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.out" 2>&1 ||
      { cat "$work/cpack.out" >&2; fail "cpack -G DEB"; }
    deb=$(ls "$work"/package/tamblor_"$version"_*.deb)
    dpkg-deb -I "$deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ "$depends" == *fonts-dejavu-core* && "$depends" == *libsdl2-2.0-0* ]] || fail "Depends: $depends"
    purge() { dpkg -P tamblor >/dev/null 2>&1 || true; cleanup; }
    trap purge EXIT
    dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb"
    expect_output "/usr/bin/tamblor" installed /usr/bin sh -c 'command -v tamblor'
    expect_output "tamblor $version" installed /usr/bin tamblor --version
    run_client /usr/bin /usr/share/fonts/truetype/dejavu
    desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "the installed desktop entry"
    [ "$(man -w tamblor-devserver)" = /usr/share/man/man1/tamblor-devserver.1.gz ] || fail "man -w tamblor-devserver"
    if command -v systemd-analyze >/dev/null; then
      systemd-analyze verify /usr/lib/systemd/system/tamblor-devserver.service || fail "the dev server's systemd unit"
    fi
    dpkg -P tamblor >/dev/null || fail "dpkg -P tamblor"
    if [ -e /usr/bin/tamblor ] || dpkg-query -W -f='${Status}' tamblor 2>/dev/null | grep -q ' installed'; then
      fail "tamblor is still installed"
    fi
    ;;

  *)
    fail "unknown check '$check'"
    ;;
esac
echo "ok: $check"
