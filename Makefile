# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`. Both set up what
# is missing on a Debian machine first. `make` alone builds.

BUILD      ?= build
CMAKE_ARGS ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build, the tests and the sanitizer run need; the X
# platform plugin for a real desktop; an X server, a window manager and X
# input and screenshot tools for the desktop test, and a Wayland compositor
# that needs no GPU with Qt's Wayland plugin for its Wayland pass; the
# locales students have;
# the PDF and zip readers the report tests read the written reports with, and
# Qt's private headers for its own zip reader; LibreOffice, which turns a
# written OpenDocument report into Word and PDF for a test, with the fonts
# metric-compatible with Arial that it lays the report out in; Qt's own texts
# in the desktop's language.
PACKAGES := cmake make g++ clang libclang-rt-14-dev pkg-config \
            qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libgtest-dev \
            dpkg-dev file strace desktop-file-utils libbenchmark-dev \
            locales xvfb openbox xdotool x11-utils xclip imagemagick weston qt6-wayland \
            ninja-build poppler-utils unzip qt6-translations-l10n clang-tidy \
            libreoffice-writer-nogui fonts-liberation2

# What the Windows build adds: the MinGW-w64 cross compiler, Wine to run what
# it builds, GoogleTest's sources to build for Windows, NSIS for the installer,
# zip for the student's archive; the Qt for Windows is in packaging/windows.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64 googletest nsis zip
WINDOWS_BUILD := build-windows
WINDOWS_QT := packaging/windows/qt6.4.2-mingw64.tar.xz

# The suite proves the numbers under these C library locales (comma and point).
LOCALES := ru_RU.UTF-8 uk_UA.UTF-8 de_DE.UTF-8 en_US.UTF-8
# The comma locale `make test` runs the suite in a second time.
TEST_LOCALE := ru_RU.UTF-8

.PHONY: all build run test desktop-test bench package setup configure clean \
        windows windows-test windows-package windows-setup

all: build

setup:
	@missing=""; \
	for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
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
	@missing=""; \
	for l in $(LOCALES); do \
	  locale -a 2>/dev/null | grep -qix "$$(echo $$l | sed 's/UTF-8$$/utf8/')" || missing="$$missing $$l"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Generating locales:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; \
	  elif command -v sudo >/dev/null 2>&1; then SUDO="sudo"; \
	  else echo "These locales are missing:$$missing; generate them as root (locale-gen)."; exit 1; fi; \
	  for l in $$missing; do \
	    if grep -q "^# *$$l UTF-8" /etc/locale.gen; then $$SUDO sed -i "s/^# *$$l UTF-8/$$l UTF-8/" /etc/locale.gen; \
	    elif ! grep -q "^$$l UTF-8" /etc/locale.gen; then echo "$$l UTF-8" | $$SUDO tee -a /etc/locale.gen >/dev/null; fi; \
	  done; \
	  $$SUDO locale-gen >/dev/null || { echo "Could not generate:$$missing"; exit 1; }; \
	fi

configure:
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) $(CMAKE_ARGS); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# `make` alone builds with what is there; these two set up what is missing first.
# The lab alone: a student waits for no test, tool or benchmark.
run: setup
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target ocklab
	cd lesson && ../$(BUILD)/ocklab

# The suite in the caller's locale, then again in a comma locale (as the
# application object takes LC_NUMERIC from the environment), then the program
# itself on an X server with a window manager, driven by real input.
test: setup
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && env -u LC_ALL -u LC_NUMERIC LANG=$(TEST_LOCALE) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS)
	./tests/desktop/desktop-test $(BUILD)

# The desktop test alone (tests/desktop).
desktop-test: build
	./tests/desktop/desktop-test $(BUILD)

# Speed figures against their floors, one table (see bench/).
bench: build
	./bench/run $(BUILD)

# The Debian package of the lab (see packaging/).
package: build
	./packaging/build $(BUILD)

# Windows x64, cross-built by MinGW-w64 (the `windows` preset): the program,
# the tools and every test program in build-windows/, with the DLLs, plugins
# and qt.conf they need beside them.
windows-setup:
	@$(MAKE) --no-print-directory setup EXTRA_PACKAGES="$(WINDOWS_PACKAGES)"
	@if [ ! -f $(WINDOWS_BUILD)/qt6-mingw64/lib/cmake/Qt6/Qt6Config.cmake ]; then \
	  mkdir -p $(WINDOWS_BUILD) && tar xJf $(WINDOWS_QT) -C $(WINDOWS_BUILD); fi
	@if [ ! -f $(WINDOWS_BUILD)/CMakeCache.txt ]; then cmake --preset windows; fi

windows: windows-setup
	cmake --build --preset windows -j $(JOBS)

# The whole suite under Wine, in a Russian and an English Windows locale, then
# the real program under Wine on an X server (tests/wine).
windows-test: windows
	./tests/wine/suite $(WINDOWS_BUILD)
	./tests/wine/desktop-test $(WINDOWS_BUILD)

# ocklab-<version>-windows-x64.zip and the installer, in build-windows/.
windows-package: windows
	./packaging/windows/package $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)
