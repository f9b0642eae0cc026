# Sourced by the scripts that test the Debian package: the package built by cpack from the build folder,
# installed with dpkg into a throw-away root, and a user of its own with a fresh home to run it.
# Needs $work (a folder that nobody may enter), $build (the build folder) and fail from e2e-session.sh.
# package_build [VERSION]: $deb, made by cpack under $work/pkg (of the build's version unless VERSION is
#   given, for an older package to upgrade from).
# package_install: installs (or upgrades to) $deb in $root ($work/root; $share is its usr/share).
# package_user: $user_home with its XDG folders, owned by the user that runs the program ($as_user: nobody
#   when the tests run as root; else the caller, with the root's usr/bin made read-only).
# start_as_installed_user LOG COMMAND...: starts COMMAND in the background as that user with that home, the
#   installed programs first on PATH (after $work/fakebin) and the display kept, its output to LOG;
#   $started is its process.

root=$work/root
share=$root/usr/share

package_build() {
    folder=$work/pkg${1:+-$1}
    cpack -G DEB ${1:+-D CPACK_PACKAGE_VERSION=$1} -B "$folder" --config "$build/CPackConfig.cmake" \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
    deb=$(ls "$folder"/velmo_*.deb)
}

package_install() {
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    [ -f "$root/var/lib/dpkg/status" ] || : > "$root/var/lib/dpkg/status"
    [ "$(id -u)" -eq 0 ] || [ ! -d "$root/usr/bin" ] || chmod u+w "$root/usr/bin"
    dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }
    [ "$(id -u)" -eq 0 ] || chmod a-w "$root/usr/bin"
}

package_user() {
    user_home=$work/user
    mkdir -p "$user_home/config" "$user_home/runtime" "$user_home/data" "$user_home/cache" "$user_home/state" \
        "$work/fakebin"
    chmod 700 "$user_home/runtime"
    as_user=""
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody "$user_home"
        as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
}

# setpriv and env replace themselves, and so does the subshell: $started is COMMAND's own process.
start_as_installed_user() {
    log=$1; shift
    (exec $as_user env HOME="$user_home" XDG_CONFIG_HOME="$user_home/config" XDG_RUNTIME_DIR="$user_home/runtime" \
        XDG_DATA_HOME="$user_home/data" XDG_CACHE_HOME="$user_home/cache" XDG_STATE_HOME="$user_home/state" \
        TMPDIR="$user_home" PATH="$work/fakebin:$root/usr/bin:$PATH" "$@" >"$log" 2>&1) &
    started=$!
}
