# The two commands of the README: `make run` and `make test`. Both set up what
# is missing on a Debian machine first. `make` alone builds.

BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the tests and the sanitizer run need.
PACKAGES := cmake make g++ clang libclang-rt-14-dev pkg-config \
            qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev \
            dpkg-dev file strace desktop-file-utils libbenchmark-dev

.PHONY: all build run test bench package setup configure clean

all: build

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	  elif command -v sudo >/dev/null 2>&1; then SUDO="sudo"; \
	  else echo "These Debian packages are missing:$$missing"; \
	       echo "Install them as root (apt-get install$$missing) and run make again."; exit 1; fi; \
	  $$SUDO apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q --no-install-recommends $$missing || \
	  { echo "Could not install:$$missing"; exit 1; }; \
	fi

configure: setup
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) $(CMAKE_ARGS); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd lesson && ../$(BUILD)/ocklab

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Speed figures against their floors, one table (see bench/).
bench: build
	./bench/run $(BUILD)

# The Debian package of the lab (see packaging/).
package: build
	./packaging/build $(BUILD)

clean:
	rm -rf $(BUILD)
