# make run   installs what is missing, builds, starts Kestrune
# make test  the same set-up, then every test, headless
# make bench start-up, memory and handler figures beside bare Qt floors (Xvfb)
BUILD    ?= build
JOBS     ?= $(shell nproc)
PACKAGES := cmake make g++ qt6-base-dev libgl-dev fonts-liberation2
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench clean

all: build

# Installs only the Debian packages that are not there yet.
deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kestrune

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The benchmarks: a Release build of their own, an X server with DAMAGE
# (Xvfb), strace for the start-up file check, XCB's DAMAGE headers for the
# stopwatch. Figures are printed; no time fails the run.
BENCH_BUILD    ?= build-bench
BENCH_PACKAGES := xvfb x11-utils strace pkg-config libxcb1-dev libxcb-damage0-dev

bench:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(BENCH_PACKAGES)"
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target kestrune kestrune_floor kestrune_empty kestrune_bench startwatch
	bench/run.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD)
