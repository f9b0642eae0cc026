# Sourced by end-to-end scripts after e2e-session.sh: Debian's LAPACK 3.11 source package, downloaded when the
# test runs from the Debian mirror the system uses (its first one that is not the security archive), through a
# private apt configuration and state so that the system's apt is left as it was. Never kept in the repository.
# lapack_download: sets $tarball to the package's orig tarball and $lapack_top to the folder it unpacks to;
#   ends the test with SKIP when the package cannot be downloaded.
lapack_download() {
    command -v apt-get >/dev/null || { echo "SKIP: no apt-get to download the LAPACK source package"; exit 0; }
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n -e 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' -e 's/^deb[[:space:]]\(\[[^]]*\][[:space:]]*\)\{0,1\}\([^[:space:]]*\).*/\2/p' |
        grep -v security | head -n 1)
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    apt=$work/apt
    mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$work/download"
    printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' "$mirror" "$suite" > "$apt/sources.list"
    private() {
        apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
            -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 "$@"
    }
    if [ -z "$mirror" ] || ! private update >"$work/apt.log" 2>&1 ||
       ! (cd "$work/download" && private source --download-only lapack=3.11.0-2 >>"$work/apt.log" 2>&1 ||
          private source --download-only lapack >>"$work/apt.log" 2>&1); then
        echo "SKIP: the LAPACK source package cannot be downloaded from ${mirror:-no mirror}: $(tail -n 1 "$work/apt.log")"
        exit 0
    fi
    tarball=$(ls "$work/download"/lapack_3.11*.orig.tar.* 2>/dev/null | head -n 1)
    [ -n "$tarball" ] || fail "the download holds no LAPACK 3.11 source: $(ls "$work/download")"
    lapack_top=$(tar tf "$tarball" | head -n 1 | cut -d/ -f1)
}
