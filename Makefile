# Two commands for a fresh Debian 12 machine: `make run` and `make test`. The four build
# configurations are the presets of CMakePresets.json (release, test, bench, fuzz), each in the
# folder of its preset; a compiler launcher such as ccache is taken from the environment
# (CMAKE_CXX_COMPILER_LAUNCHER).
BUILD       = build
TEST_BUILD  = build-test
BENCH_BUILD = build-bench
JOBS       ?= $(shell nproc)
PACKAGES = g++ cmake ninja-build pkg-config qt6-base-dev libjpeg62-turbo-dev libsdl2-dev libgif-dev libxcb1-dev \
           xvfb xauth openbox fluxbox xdotool x11-utils fonts-liberation2 imagemagick \
           qt6-svg-dev libwmf-dev libemf2svg-dev libuemf-dev
# The bench's outside peers; their columns are left out where they are not installed.
BENCH_PACKAGES = libjpeg-turbo-progs unrtf valgrind libxcb-damage0-dev fontconfig
# Repetitions per side, and a divisor of the file sizes for a quick look (1: the sizes judged).
BENCH_RUNS  ?= 9
BENCH_SCALE ?= 1
# all, or some of: startup,idle,memory,jpeg,load,copy,switch,figure,display
BENCH_ROWS  ?= all

.PHONY: all run test bench deps build build-test clean records

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages:$$missing"; echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	cd $(BUILD)/content-tree && ../app/Kelmora

build-test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)

test: build-test
	ctest --preset test -j $(JOBS)

# Writes the reviewed records of tests/records anew from the running program; review the diff.
records: build-test
	cd $(TEST_BUILD) && KELMORA_REFRESH_RECORDS=1 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy tests/tst_records
	git diff --stat -- tests/records

bench: deps
	@missing=""; \
	for p in $(BENCH_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ] && [ "$$(id -u)" = 0 ]; then \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing || true; \
	elif [ -n "$$missing" ]; then echo "Not installed, their columns are left out:$$missing"; fi
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	bash bench/desktop.sh $(BENCH_BUILD)/bench/bench_table $(BENCH_BUILD) --runs $(BENCH_RUNS) --scale $(BENCH_SCALE) \
	  --rows $(BENCH_ROWS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

# `make fuzz`: every libFuzzer target for FUZZ_SECONDS (BMP and GIF a fifth of it), FUZZ_PARALLEL
# at a time, then executions and findings per target; FUZZ_TARGETS picks some ("rtf wav").
# Not part of `make test`, which replays the findings kept in fuzz/findings/.
FUZZ_BUILD     = build-fuzz
FUZZ_SECONDS  ?= 600
FUZZ_PARALLEL ?= 1
FUZZ_TARGETS  ?=
FUZZ_PACKAGES = clang libclang-rt-dev

.PHONY: fuzz
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	@$(MAKE) --no-print-directory build  # the sample tree the runs also start from
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)
