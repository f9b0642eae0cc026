#!/bin/sh
# The Debian package, built with cpack from this build and installed with dpkg into a throw-away root:
# it depends on the toolchain and the terminal, carries no maintainer scripts and nothing outside /usr,
# its desktop entry and metainfo validate, and the installed velmo, started by a user who cannot write
# /usr/bin, finds its Lang/ and Doc/ under share/velmo and keeps its settings in the user's config folder
# across an upgrade from an older release and a removal of the package; it recommends the language server.
# Help > Help, Contents and Fortran Tutorial open the installed pages in the browser (xdg-open, here a
# script that records what it is given).
# The program starts through the desktop entry's command line with a source to open.
# $1: the build's bin folder. Needs an X display.
set -eu
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
. "$(dirname "$0")/../support/e2e-session.sh"
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
e2e_release_keys
# The program runs as a user of its own; as root that is nobody, who needs a folder it can enter.
work=$(mktemp -d /tmp/velmo-install.XXXXXX)
chmod 755 "$work"
e2e_guard

. "$(dirname "$0")/../support/package-root.sh"
package_build

# Dependencies: the programs its commands run, each a package this Debian knows.
depends=$(dpkg-deb -f "$deb" Depends)
for p in gfortran ftnchek gdb xterm; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$p\( \|$\)" || fail "the package does not depend on $p: $depends"
done
# The language server is recommended: Velmo works without it.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | tr ',' '\n' | grep -q '^ *fortran-language-server\( \|$\)' ||
    fail "the package does not recommend fortran-language-server: $recommends"
echo "$depends, $recommends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | while read -r p; do
    apt-cache show "$p" >/dev/null 2>&1 || dpkg-query -W "$p" >/dev/null 2>&1 || fail "unknown package $p"
done
# Upgrades and removal leave the users' files alone: no scripts run, no file outside /usr.
control=$(dpkg-deb -I "$deb")
for script in preinst postinst prerm postrm conffiles; do
    ! echo "$control" | grep -q " $script\$" || fail "the package carries a $script"
done
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./$' | grep -v '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The user starts with an older release, upgraded later.
new_deb=$deb
package_build 2.9
package_install

[ -x "$root/usr/bin/velmo" ] || fail "no usr/bin/velmo"
[ -n "$(ls "$share/velmo/Lang/"*.prlx)" ] || fail "no language files in share/velmo/Lang"
[ -f "$share/velmo/Doc/Help/index.html" ] && [ -f "$share/velmo/Doc/Tutorial/index.html" ] ||
    fail "no help or tutorial in share/velmo/Doc"
desktop=$share/applications/org.velmo.Velmo.desktop
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -q '^Exec=velmo ' "$desktop" || fail "the desktop entry does not start velmo"
grep -q '^MimeType=.*text/x-fortran;' "$desktop" || fail "the desktop entry does not open Fortran sources"
appstreamcli validate --no-net "$share/metainfo/org.velmo.Velmo.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the metainfo does not validate"; }
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/org.velmo.Velmo.png
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "no $size x $size icon"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/org.velmo.Velmo.svg" || fail "no scalable icon"

# The user's own folders, readable by the user that runs the program.
package_user
ini=$user_home/config/velmo/velmo.ini
mkdir -p "$(dirname "$ini")"
printf '[Messages]\nAssociate files=0\nInstall file missing=0\n' > "$ini"
printf 'a desktop of the user\n' > "$user_home/config/velmo/mine.dsk"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$user_home" > "$work/fakebin/xdg-open"
chmod 755 "$work/fakebin/xdg-open"
[ "$(id -u)" -ne 0 ] || chown -R nobody "$user_home"

# Started as the desktop's menu starts it: the entry's command, found on PATH, given a source to open.
printf '      PROGRAM HELLO\n      END\n' > "$user_home/hello.f"
menu_command=$(sed -n 's/^Exec=//p' "$desktop" | sed "s|%F|$user_home/hello.f|")
start_installed() {
    start_as_installed_user "$work/velmo.log" $menu_command
    velmo=$started
    main_window() { win=$(e2e_search '^Velmo 3\.0' | head -n 1); [ -n "$win" ]; }
    wait_for 60 "no window of the installed velmo" main_window
    sleep 0.5
    e2e_activate "$win"
}
end_installed() {
    kill -TERM "$velmo"
    rc=0; wait "$velmo" || rc=$?
    velmo=""
    [ "$rc" -eq 0 ] || fail "the installed velmo ended with $rc"
}

e2e_window_manager
start_installed
# Each command by its menu letter; the browser is asked for the page.
for row in "h $share/velmo/Doc/Help/index.html" "c $share/velmo/Doc/Help/index.html" \
           "t $share/velmo/Doc/Tutorial/index.html"; do
    letter=${row%% *}; page=${row#* }
    rm -f "$user_home/opened"
    e2e_key "$win" alt+h
    sleep 0.3
    xdotool key "$letter"
    opened() { grep -qx "$page" "$user_home/opened" 2>/dev/null; }
    wait_for 30 "Help menu '$letter' did not open $page: $(cat "$user_home/opened" 2>/dev/null)" opened
done
end_installed
[ ! -e "$root/usr/bin/velmo.ini" ] || fail "the settings went into the program folder"
grep -q "$user_home/hello.f" "$ini" || fail "the source given on the menu's command line was not opened"
grep -qx "Doc Path=$share/velmo/Doc/" "$ini" || fail "Doc not found under share/velmo: $(grep 'Path=' "$ini")"
grep -q '^Associate files=0' "$ini" || fail "the settings were lost"

# An upgrade from the older release and then a removal keep the user's files as they were.
deb=$new_deb
package_install
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' velmo)" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the upgrade did not install the new version"
start_installed
end_installed
grep -q '^Associate files=0' "$ini" || fail "the upgrade lost the settings"
grep -q "^H[0-9]*=$user_home/hello.f\$" "$ini" || fail "the upgrade lost the history: $(grep '^H[0-9]' "$ini")"
[ "$(cat "$user_home/config/velmo/mine.dsk")" = 'a desktop of the user' ] || fail "the upgrade changed the user's desktop"
cp "$ini" "$work/ini.before"
[ "$(id -u)" -eq 0 ] || chmod u+w "$root/usr/bin"
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -r velmo >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg could not remove the package"; }
[ ! -e "$root/usr/bin/velmo" ] || fail "the removal left the program"
cmp -s "$ini" "$work/ini.before" || fail "the removal changed velmo.ini"
[ -f "$user_home/config/velmo/mine.dsk" ] || fail "the removal took the user's desktop"
echo "PASS"
