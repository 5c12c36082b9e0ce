# shellcheck shell=bash
# Sourced by the scripts that work in other Debian releases: the supported
# platforms and a tarball of a minimal system of each, made by mmdebstrap.
#
# platform_release PLATFORM: prints the Debian release of a supported
# platform, or fails for an unknown one.
#   bookworm           Debian 12: libxml2 2.9.14, g++ 12
#   trixie             Debian 13: libxml2 2.9.14, g++ 14
#   trixie-backports   Debian 13 with libxml2 2.15 from trixie-backports
#   sid                Debian unstable: libxml2 2.15, g++ 16
#
# platform_image [--arch=ARCH] PLATFORM KIND: prints the path of the tarball
# of a minimal system of PLATFORM for one use, kept as
# XMLTOOLS_PLATFORMS/PLATFORM-KIND[-ARCH].tar (default
# /var/cache/xmltools/platforms) and made anew when a day old or when its
# packages changed, so that it holds the release's current libxml2 and
# compiler. KIND is build (a buildd system: sbuild's and the package's tests),
# testbed or piuparts (only the essential and required packages and apt, as
# .tar.gz), suite (packaging/platform) or reprotest. --arch makes a system of
# another architecture (one this machine cannot run needs qemu-user:
# packaging/package). Each image is made under a lock: a second caller waits
# for it. Needs root and mmdebstrap.
#
#   packaging/images.sh PLATFORM:KIND[:ARCH]...
#
# makes those images in turn, ahead of the commands that use them (.ci/run).

platform_release() {
    case $1 in
    bookworm | trixie | sid) echo "$1" ;;
    trixie-backports) echo trixie ;;
    *) return 1 ;;
    esac
}

platform_image() (
    local arch='' variant=buildd suffix=tar options=() packages=()
    [[ $1 == --arch=* ]] && arch=${1#--arch=} && shift
    local platform=$1 kind=$2 release mirror=http://deb.debian.org/debian
    case $kind in
    build) ;;
    testbed | piuparts) variant=minbase suffix=tar.gz ;;
    suite) packages=(g++ cmake ninja-build pkg-config libxml2-dev python3 gcovr) ;;
    reprotest) packages=(reprotest disorderfs faketime sudo locales-all diffoscope-minimal) ;;
    *) return 1 ;;
    esac
    [[ $arch == "$(dpkg --print-architecture)" ]] && arch=''
    [[ -n $arch ]] && kind+=-$arch options+=(--architectures="$arch")
    local cache
    cache=$(realpath -m "${XMLTOOLS_PLATFORMS:-/var/cache/xmltools/platforms}")
    local image=$cache/$platform-$kind.$suffix
    release=$(platform_release "$platform") || return 1
    # The lock's descriptor closes with this function's subshell.
    mkdir -p "$cache" && exec {lock}>"$image.lock" && flock "$lock" || return 1
    [[ -n $(find "$image" -mmin -1440 2>/dev/null) && $(cat "$image.packages" 2>/dev/null) == "${packages[*]}" ]] &&
        echo "$image" && return 0
    local sources=("deb $mirror $release main")
    if [[ $platform == trixie-backports ]]; then
        # Only the XML library comes from backports; the compiler and CMake
        # stay Debian 13's.
        sources+=("deb $mirror trixie-backports main")
        options+=(--setup-hook='mkdir -p "$1/etc/apt/preferences.d" && printf "%s\n" "Package: libxml2-dev libxml2-16" "Pin: release n=trixie-backports" "Pin-Priority: 990" >"$1/etc/apt/preferences.d/libxml2"')
    fi
    # Unstable's index as mirrored here may be older than its validity period.
    [[ $release == sid ]] && options+=(--aptopt='Acquire::Check-Valid-Until "false"')
    ((${#packages[@]})) && options+=(--include="$(IFS=,; echo "${packages[*]}")")
    echo "making a minimal Debian $platform ($kind) in $image" >&2
    # mmdebstrap compresses the tarball as the file's name ends.
    local part=${image%."$suffix"}.part.$suffix
    mmdebstrap --quiet --variant="$variant" --format=tar "${options[@]}" "$release" "$part" "${sources[@]}" \
        >"$cache/$platform-$kind.log" 2>&1 ||
        { echo "mmdebstrap failed: see $cache/$platform-$kind.log" >&2; rm -f "$part"; return 1; }
    mv "$part" "$image" && printf '%s' "${packages[*]}" >"$image.packages" && echo "$image"
)

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    for image in "$@"; do
        IFS=: read -r platform kind arch <<<"$image"
        platform_image ${arch:+"--arch=$arch"} "$platform" "$kind" >/dev/null || exit 1
    done
fi
