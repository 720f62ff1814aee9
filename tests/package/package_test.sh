#!/usr/bin/env bash
# The Debian package as a user gets it. scripts/package builds it; then its files and control
# fields, the desktop entry, the AppStream metadata and the manual pages are checked, lintian
# must find no error and no warning, and the package is unpacked into a scratch root and run
# from there: loomhaven-cli --version and --help, and the window under Xvfb until it shows.
#
# Why a scratch root and not dpkg -i: nothing on the machine changes, no root is needed, and
# neither a second run at the same time nor a copy the developer installed can disturb the
# one under test. apt's resolver still checks, in a simulation, that the package installs
# with what the machine has.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$(pwd)
app_id=net.pellwick.loomhaven
icon_sizes=(16 22 24 32 48 64)

passed=0
failed=0
pass() {
  echo "ok: $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL: $1" >&2
  failed=$((failed + 1))
}
# check NAME COMMAND...: one named check, passed when COMMAND succeeds.
check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# contains TEXT WORD...: every WORD is in TEXT.
contains() {
  local text=$1 word
  shift
  for word in "$@"; do grep -qF -- "$word" <<<"$text" || return 1; done
}
# file_has / file_lacks PATTERN FILE: a line of FILE matches the extended regular expression,
# or none does.
file_has() { grep -qaE -- "$1" "$2"; }
file_lacks() { ! file_has "$@"; }
file_lacks_text() { ! grep -qaF -- "$1" "$2"; }

# --- the window, run by xvfb-run from the main part below --------------------------------
if [ "${1:-}" = "--window" ]; then
  root=$2 version=$3 out=$4
  desktop="$root/usr/share/applications/$app_id.desktop"
  # As a menu would run it: the entry's command (field codes dropped) found on PATH, in a
  # folder that holds nothing of the source or build tree, with a home of its own.
  read -r -a command <<<"$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[a-zA-Z]//g')"
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  run="$out/run"
  mkdir -p "$run/home"
  (cd "$run" && exec env HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" \
    PATH="$root/usr/bin:$PATH" "${command[@]}" >"$out/window.log" 2>&1) &
  pid=$!
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "the installed application shows its window (log: $out/window.log)"
    cat "$out/window.log" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "window: $passed passed, $failed failed"
    exit 1
  fi
  pass "the installed application shows its window"
  sleep 3 # let the first frames settle for the picture
  import -window root "$out/installed-window.png"
  check "the window is mapped and viewable" contains "$(xwininfo -id "$window")" \
    "Map State: IsViewable"
  check "the window's title carries version $version" contains \
    "$(xdotool getwindowname "$window")" "v$version"
  # The icon comes from the program's own resources: a window started anywhere has one.
  check "the window has its icon" contains "$(xprop -id "$window" _NET_WM_ICON)" "Icon ("
  check "the window's class is the entry's StartupWMClass ($wm_class)" contains \
    "$(xprop -id "$window" WM_CLASS)" "\"$wm_class\""
  # Closed by its pid: at start the window holds no work to lose.
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  check "no QML module, component or plugin failed to load" file_lacks \
    "is not installed|failed to load component|Cannot load library|could not be loaded" \
    "$out/window.log"
  echo "window: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
fi

# --- build -------------------------------------------------------------------------------
echo "== package: build"
scripts/package
deb=$(ls "$source_dir"/build/package/loomhaven_*.deb)
out="$source_dir/build/package/test"
root="$out/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
version=$(sed -n 's/^project(loomhaven VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
echo "== package: checks of $deb"

# --- control fields and dependencies -------------------------------------------------------
check "Package is loomhaven" test "$(dpkg-deb -f "$deb" Package)" = loomhaven
check "Version is the project's ($version)" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "Architecture is $arch" test "$(dpkg-deb -f "$deb" Architecture)" = "$arch"
depends=$(dpkg-deb -f "$deb" Depends)
dependency_names=$(tr ',' '\n' <<<"${depends//|/,}" | sed 's/(.*)//; s/^ *//; s/ *$//' | sort -u)
depends_on() { grep -qxF "$1" <<<"$dependency_names"; }
# uncovered PATTERN...: those of the path patterns that no package in Depends owns. One dpkg
# call for all; its lines read "package[:arch][, package...]: path".
uncovered() {
  local owned pattern tail owned_path packages package found
  owned=$(dpkg -S "$@" 2>/dev/null | grep ': /' || true)
  for pattern in "$@"; do
    tail=${pattern//\*/}
    found=no
    while IFS= read -r line; do
      owned_path=${line#*: }
      packages=${line%%: *}
      [[ "$owned_path" == *"$tail" ]] || continue
      for package in ${packages//,/ }; do depends_on "${package%%:*}" && found=yes; done
    done <<<"$owned"
    [ "$found" = yes ] || echo -n " ${tail#/}"
  done
}

# Every shared library the programs link is covered, with a version, by dpkg-shlibdeps.
mapfile -t libraries < <(for binary in loomhaven loomhaven-cli; do
  readelf -d "$root/usr/bin/$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/*\/\1/p'
done | sort -u)
missing=$(uncovered "${libraries[@]}")
check "Depends covers all ${#libraries[@]} linked libraries${missing:+ (not:$missing)}" \
  test -z "$missing"
check "Depends carries library versions from dpkg-shlibdeps" contains "$depends" \
  "libqt6quick6 (>= " "libc6 (>= "
# What the window loads by name at run time, invisible to dpkg-shlibdeps: every QML module
# its files import, directly or through other modules.
qt_qml=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_QML)
mapfile -t qmldirs < <(/usr/lib/qt6/libexec/qmlimportscanner -rootPath "$source_dir/src" \
  -importPath "$qt_qml" | python3 -c 'import json, sys
for m in json.load(sys.stdin):
    if m.get("path"): print(m["path"] + "/qmldir")')
missing=$(uncovered "${qmldirs[@]}")
check "Depends owns all ${#qmldirs[@]} imported QML modules${missing:+ (not:$missing)}" \
  test -z "$missing"
check "Depends names the CJK font" depends_on fonts-noto-cjk
check "Depends names the certificate store libcurl reads" depends_on ca-certificates
check "Depends names the keyring's library" depends_on libsecret-1-0
check "Suggests a Secret Service and the user's systemd" contains \
  "$(dpkg-deb -f "$deb" Suggests)" "gnome-keyring | keepassxc, systemd"
# Everything it needs is already here (scripts/install-deps brings it), so apt would install
# this package alone.
# would_install [APT OPTION...]: the packages apt's resolver would install with the package,
# in a simulation. Without --reinstall, apt plans nothing at all where this very version is
# installed already, and so would not even look at its dependencies.
would_install() {
  LC_ALL=C apt-get install -s --reinstall --no-install-recommends "$@" "$deb" 2>&1 |
    awk '$1 == "Inst" {printf "%s ", $2}' || true
}
installs=$(would_install)
check "apt installs it with nothing else to fetch (would install: $installs)" \
  test "$installs" = "loomhaven "
# The same where this version is installed already, as on a contributor's machine: apt is
# shown a copy of dpkg's records that says so, and nothing on the machine changes.
installed_status="$out/dpkg-status-with-loomhaven"
{
  awk -v RS= -v ORS='\n\n' '$1 != "Package:" || $2 != "loomhaven"' /var/lib/dpkg/status
  echo "Package: loomhaven"
  echo "Status: install ok installed"
  dpkg-deb -f "$deb" | grep -v '^Package:'
} >"$installed_status"
installs=$(would_install -o Dir::State::status="$installed_status")
check "apt installs it over this version installed already (would install: $installs)" \
  test "$installs" = "loomhaven "

# --- files ---------------------------------------------------------------------------------
expected_files=(
  usr/bin/loomhaven
  usr/bin/loomhaven-cli
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/man/man1/loomhaven.1.gz
  usr/share/man/man1/loomhaven-cli.1.gz
  usr/share/doc/loomhaven/copyright
  usr/share/doc/loomhaven/changelog.gz
)
for size in "${icon_sizes[@]}"; do
  expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
listed=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ {sub(/^\.\//, "", $6); print $6}' | sort)
check "the package holds exactly the expected files" \
  diff -u <(printf '%s\n' "${expected_files[@]}" | sort) <(echo "$listed")
odd_entries=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")')
check "files are root's, directories 0755${odd_entries:+: $odd_entries}" test -z "$odd_entries"
for size in "${icon_sizes[@]}"; do
  check "the ${size}x${size} icon is a PNG of that size" contains \
    "$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")" \
    "PNG image data, $size x $size"
done
# Installed programs must not reach back into the tree they were built from.
for binary in loomhaven loomhaven-cli; do
  check "$binary names no path of the source or build tree" file_lacks_text "$source_dir" \
    "$root/usr/bin/$binary"
done

# --- desktop entry, AppStream, manual pages --------------------------------------------------
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
check "the entry's Icon is the installed theme icon" \
  test "$(sed -n 's/^Icon=//p' "$desktop")" = "$app_id"
check "the entry's Exec runs an installed program" \
  test -x "$root/usr/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
check "the entry has an English comment" file_has '^Comment=.' "$desktop"
check "the entry has a Chinese comment" file_has '^Comment\[zh_CN\]=.' "$desktop"
check "appstreamcli validate accepts the metadata" appstreamcli validate --no-net "$metainfo"
check "the metadata's release is $version" contains "$(cat "$metainfo")" \
  "<release version=\"$version\""
check "the metadata launches the desktop entry" contains "$(cat "$metainfo")" \
  "<launchable type=\"desktop-id\">$app_id.desktop</launchable>"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  check "$(basename "$page") renders without warnings${warnings:+: $warnings}" test -z "$warnings"
done
# The manual keeps up with the program: every option --help names is described.
manual=$(zcat "$root/usr/share/man/man1/loomhaven-cli.1.gz" | sed 's/\\-/-/g')
mapfile -t help_options < <("$root/usr/bin/loomhaven-cli" --help | grep -oE -- '--[a-z][a-z-]+' |
  sort -u)
check "the manual describes all ${#help_options[@]} options of --help" contains "$manual" \
  "${help_options[@]}"
check "the manual has the exit statuses, files and an offline example" contains "$manual" \
  ".SH EXIT STATUS" ".SH FILES" ".SH EXAMPLES" "loomhaven-cli export --offline"

# --- lintian -------------------------------------------------------------------------------
lintian_out=$(lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "-- lintian:"
echo "${lintian_out:-  (nothing to report)}"
check "lintian reports no error and no warning" test -z "$(grep -E '^[EW]: ' <<<"$lintian_out")"

# --- the installed programs -------------------------------------------------------------------
empty="$out/empty"
mkdir -p "$empty"
cli_version=$(cd "$empty" && { "$root/usr/bin/loomhaven-cli" --version || true; })
check "loomhaven-cli --version prints its version" test "$cli_version" = "loomhaven-cli $version"
cli_help=$(cd "$empty" && { "$root/usr/bin/loomhaven-cli" --help || true; })
check "loomhaven-cli --help prints the usage" contains "$cli_help" "用法: loomhaven-cli export"

window_out=$(xvfb-run -a -s "-screen 0 1400x900x24" "$0" --window "$root" "$version" "$out" 2>&1 ||
  true)
grep -vE '^window: ' <<<"$window_out" || true
passed=$((passed + $(grep -c '^ok: ' <<<"$window_out" || true)))
failed=$((failed + $(grep -c '^FAIL: ' <<<"$window_out" || true)))
grep -q '^window: ' <<<"$window_out" || fail "the window check ran to its end"
echo "(the installed window: $out/installed-window.png)"

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
