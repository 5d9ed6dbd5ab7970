# Shared by the build-and-run scripts: Debian packages and configuration.
# Sourced, not run.

SW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

SW_BUILD_PACKAGES="build-essential cmake libgtest-dev libmotif-dev libxt-dev libx11-dev \
libgl-dev libglu1-mesa-dev libglw1-mesa-dev"
# Runtime: the Tinker stand-in runs OpenMM under Debian's python3.
SW_RUN_PACKAGES="python3-simtk libopenmm-plugins"
# libxfixes-dev: the busy-cursor test reads the pointer cursor through XFIXES.
# man-db: the manual-page test renders the pages with man -l.
SW_TEST_PACKAGES="libgl1-mesa-dri xvfb xauth xfonts-base xfonts-75dpi xdotool x11-apps python3-gemmi libxfixes-dev \
man-db"

# Installs the packages that are missing (apt-get update first).
sw_install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The four configuration variables default to the repository's own trees.
sw_default_environment() {
    export KEL_RNA_ROOT="${KEL_RNA_ROOT:-$SW_ROOT/data}"
    export KEL_RNA_CONTEXT="${KEL_RNA_CONTEXT:-default}"
    export TINKER_DIR="${TINKER_DIR:-$SW_ROOT/platform/tinker}"
    export SAMPLE_DIR="${SAMPLE_DIR:-$SW_ROOT/samples}"
}

sw_jobs() { nproc 2>/dev/null || echo 2; }
