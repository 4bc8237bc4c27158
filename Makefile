# make run   installs what is missing, builds, starts Kestrune
# make test  the same set-up, then every test in one ctest run: headless,
#            on private X servers (label x11), again on native Wayland under
#            private westons and the program started as a Wayland session
#            starts it (wayland), and the random walk again in a build with
#            AddressSanitizer and UBSan (sanitizer, build-asan/); ctest -N
#            in build/ lists them, ctest -R NAME runs one, ctest -L LABEL a
#            group
# make test-x11, make test-wayland  those groups alone (ctest -L)
# make walk-asan     that walk alone; make walk-long with 100000 actions
# make bench start-up, memory and handler figures beside bare Qt floors (Xvfb)
# make bench-windows the Windows build's start-up beside the floors built for
#                    Windows, under Wine (build-windows-bench/)
# make package       a Debian package of the build, checked by lintian
# make package-test  that package installed here with apt, started, removed
# make screenshots   docs/screenshots/*.png from the real program (Xvfb)
# make windows       Kestrune for Windows x86-64: the zip and the installer
#                    (build-windows/), Qt for Windows and NSIS built once
#                    into a cache
# make windows-test  that build's tests and packages under Wine
# make windows-a11y-test  what a screen reader on Windows finds in each of
#                    that build's windows (UI Automation), under Debian 13's
#                    Wine in a root of its own, as root
# make windows-cache-sums  the record of that cache, which every build that
#                    uses it checks, written anew from an empty cache
# make release       from a clean checkout, everything a release publishes
#                    into dist/: the source archive, the Debian package, the
#                    Windows zip and installer, BUILDINFO, SHA256SUMS (signed
#                    when the keys are named: tools/release.sh); it fails
#                    while Debian lists a newer version of a source package
#                    the Windows packages are built from
#                    (tools/windows/check-pins-newest.sh)
# make release-check two releases from fresh clones, the second built under
#                    reprotest's variations, byte for byte the same (else
#                    diffoscope's report in build-release-check/), then a
#                    signed one checked (tools/release-check.sh); a newer
#                    Debian source is a warning there
# make fresh-check   every install step above on a pristine Debian 12 root
#                    (mmdebstrap, its base tarball kept a day in a root-only
#                    cache), twice, as root (tools/fresh-check.sh); logs in
#                    build-fresh/logs/
BUILD    ?= build
JOBS     ?= $(shell nproc)
PACKAGES := cmake make g++ qt6-base-dev libgl-dev fonts-liberation2 \
            desktop-file-utils appstream devscripts strace xvfb

.PHONY: all deps configure build run test test-x11 test-wayland bench clean asan walk-asan walk-long

all: build

# Installs only the Debian packages that are not there yet.
deps:
	@tools/deps.sh $(PACKAGES)

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kestrune

# What the screen-reader test (Orca reading the program on a private X
# server and buses) and the contrast test (Qt's GTK theme) need.
SCREENREADER_PACKAGES := orca speech-dispatcher at-spi2-core dbus-daemon dbus-session-bus-common \
                         xvfb openbox xdotool procps bsdutils qt6-gtk-platformtheme
# What the package test (package_as_installed) needs: cpack's DEB generator
# asks dpkg-shlibdeps for the package's Depends; xmllint reads the AppStream
# metadata and man (with col) renders the man page; tst_info draws the
# scalable icon with rsvg-convert to hold it to the PNG icons.
PACKAGE_CHECK_PACKAGES := dpkg-dev libxml2-utils man-db bsdextrautils librsvg2-bin
# What the notices' and the SBOM validator's tests (tests/notices) need.
NOTICES_PACKAGES := python3 python3-jsonschema python3-rfc3987 python3-license-expression

# What only a real X server shows (the stacking order, the start-up), each
# test on a private Xvfb, bare or under openbox.
X11_PACKAGES := xvfb openbox x11-utils xdotool
# The QtTest programs on Qt's native Wayland platform, under weston with its
# X11 backend inside a private Xvfb; the real program started as a Wayland
# session starts it, with XWayland and without.
WAYLAND_PACKAGES := weston qt6-wayland xvfb xwayland x11-utils iproute2
# The lint of every shell file of the project (tests/shellcheck).
SHELLCHECK_PACKAGES := shellcheck
TEST_PACKAGES := $(SCREENREADER_PACKAGES) $(PACKAGE_CHECK_PACKAGES) $(NOTICES_PACKAGES) \
                 $(X11_PACKAGES) $(WAYLAND_PACKAGES) $(SHELLCHECK_PACKAGES)

# One ctest run over every test; JOBS reaches the sanitizer tree's build.
test: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(TEST_PACKAGES)"
	cd $(BUILD) && JOBS=$(JOBS) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-x11: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(X11_PACKAGES)"
	cd $(BUILD) && ctest -L x11 --output-on-failure -j $(JOBS)

test-wayland: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(WAYLAND_PACKAGES)"
	cd $(BUILD) && ctest -L wayland --output-on-failure -j $(JOBS)

# The random walk under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer, in a tree of its own (tests/sanitizer/walk.sh;
# make test runs the same through ctest, sanitizer_walk). WALK_ACTIONS is
# the walk's length; KESTRUNE_WALK_SEED picks the seed ("random" for one
# from the clock).
ASAN_BUILD ?= build-asan

asan: deps
	JOBS=$(JOBS) tests/sanitizer/walk.sh build $(ASAN_BUILD)

walk-asan: asan
	$(if $(WALK_ACTIONS),KESTRUNE_WALK_ACTIONS=$(WALK_ACTIONS)) tests/sanitizer/walk.sh run $(ASAN_BUILD)

walk-long:
	@$(MAKE) --no-print-directory walk-asan WALK_ACTIONS=100000

# The benchmarks: a Release build of their own, an X server with DAMAGE
# (Xvfb), strace for the start-up file check, XCB's DAMAGE headers for the
# stopwatch. Figures are printed; no time fails the run.
BENCH_BUILD    ?= build-bench
BENCH_PACKAGES := xvfb strace pkg-config libxcb1-dev libxcb-damage0-dev

bench:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(BENCH_PACKAGES)"
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kestrune kestrune_floor kestrune_empty kestrune_bench startwatch
	bench/run.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# The Debian package: CPack's DEB generator in the build folder, then
# lintian, which fails on errors only. package-test installs the package
# into this machine with apt, starts it under Xvfb and removes it again, so
# it is not part of make test. cpack makes the package's folders with the
# caller's umask (under 077 the package would carry drwx------ folders), so
# it runs under 022.
PACKAGE_PACKAGES := dpkg-dev file lintian
XVFB_PACKAGES    := xvfb xdotool x11-utils

.PHONY: package package-test screenshots

package: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGE_PACKAGES)"
	rm -f $(BUILD)/kestrune_*.deb
	cd $(BUILD) && umask 022 && cpack -G DEB
	lintian --fail-on error $(BUILD)/kestrune_*.deb

package-test: package
	@$(MAKE) --no-print-directory deps PACKAGES="$(XVFB_PACKAGES)"
	tools/package-test.sh $(BUILD)

# Clicks through every window as a user would and photographs each one.
screenshots: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(XVFB_PACKAGES) imagemagick openbox"
	tools/screenshots.sh $(BUILD)

# Kestrune for Windows, cross-built here with MinGW-w64 against a Qt that
# tools/windows/build-qt.sh builds once from Debian's qt6-base source into
# $${KESTRUNE_WINDOWS_CACHE:-$$HOME/.cache/kestrune-windows}, and packed by
# the NSIS that tools/windows/build-nsis.sh builds there from Debian's nsis.
WINDOWS_BUILD ?= build-windows
WINDOWS_JOBS  ?= $(shell n=$$(nproc); [ $$n -gt 6 ] && n=6; echo $$n)

.PHONY: windows windows-deps windows-test

windows-deps:
	tools/windows/deps.sh

windows: windows-deps
	JOBS=$(WINDOWS_JOBS) tools/windows/build.sh $(WINDOWS_BUILD)

# Every Windows test under CTest, WINDOWS_TEST_JOBS at once;
# WINDOWS_TEST_ARGS picks some (-L installer, -R tst_screen).
WINDOWS_TEST_JOBS ?= 8

windows-test: windows
	JOBS=$(WINDOWS_JOBS) TEST_JOBS=$(WINDOWS_TEST_JOBS) tools/windows/test.sh $(WINDOWS_BUILD) $(WINDOWS_TEST_ARGS)

# What a screen reader on Windows finds in each window, read through UI
# Automation under Debian 13's Wine in a Debian 13 root that mmdebstrap
# makes (tools/windows/a11y-test.sh), and held against the tests' tables:
# CTest's windows_a11y tests in $(WINDOWS_BUILD)/windows-a11y-tests. As root.
WINDOWS_A11Y_PACKAGES := mmdebstrap xdotool unzip

.PHONY: windows-a11y-test

windows-a11y-test: windows
	@$(MAKE) --no-print-directory deps PACKAGES="$(WINDOWS_A11Y_PACKAGES)"
	@cd $(WINDOWS_BUILD) && rc=0 && \
	  { ctest --test-dir windows-a11y-tests --output-on-failure -O windows-a11y-ctest.log || rc=$$?; } && \
	  summary=$$(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$$/\1 \2/p' windows-a11y-ctest.log) && \
	  set -- $${summary:-0 0} && \
	  echo "windows-a11y-test: $$(($$2 - $$1)) passed, $$1 failed" && exit $$rc

# The record of the cache's files that every build above checks
# (packaging/windows/cache-sums/), written anew from an empty cache: after a
# pin of packaging/windows/debian-pins.txt or a build flag changes.
.PHONY: windows-cache-sums

windows-cache-sums: windows-deps
	tools/windows/rebuild-cache-sums.sh

# Start-up under Wine: Kestrune and the floors cross-built in a Release tree
# of their own, timed by the Linux stopwatch of $(BENCH_BUILD).
BENCH_WINDOWS_BUILD ?= build-windows-bench

.PHONY: bench-windows

bench-windows: windows-deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(BENCH_PACKAGES)"
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target startwatch
	@qt=$$(tools/windows/build-qt.sh | tail -1); [ -d "$$qt" ] || exit 1; \
	  [ -f $(BENCH_WINDOWS_BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BENCH_WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_WINDOWS_BUILD) --parallel $(WINDOWS_JOBS) --target kestrune kestrune_floor kestrune_empty
	bench/windows.sh $(BENCH_WINDOWS_BUILD) $(BENCH_BUILD)/bench/startwatch

# Releases: tools/release.sh builds in build-release/ and
# build-release-windows/, and fills dist/; tools/release-check.sh works in
# build-release-check/.
RELEASE_PACKAGES := $(PACKAGES) $(PACKAGE_PACKAGES) git gzip osslsigncode gnupg
# reprotest varies the second build (faketime, disorderfs, a real locale
# from locales-all); diffoscope shows where two builds differ.
RELEASE_CHECK_PACKAGES := $(RELEASE_PACKAGES) openssl unzip xvfb openbox xdotool \
                          reprotest diffoscope-minimal faketime disorderfs locales-all

.PHONY: release release-check

release: windows-deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(RELEASE_PACKAGES)"
	JOBS=$(WINDOWS_JOBS) tools/release.sh

release-check: windows-deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(RELEASE_CHECK_PACKAGES)"
	JOBS=$(WINDOWS_JOBS) tools/release-check.sh

# Every install step on a Debian 12 root made anew by mmdebstrap, run twice:
# what a machine that never ran them meets. As root; installs nothing here
# but mmdebstrap.
FRESH_CHECK_PACKAGES := mmdebstrap

.PHONY: fresh-check

fresh-check:
	@tools/deps.sh $(FRESH_CHECK_PACKAGES)
	tools/fresh-check.sh
