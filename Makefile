# SPDX-License-Identifier: MIT
# Front door: `make run` starts the window, `make demo` starts it on a simulated network,
# `make test` runs every test, `make bench` measures, `make install` installs (PREFIX, default
# /usr/local), `make package` builds the Debian package, `make windows` cross-builds
# vorlisk.exe, vorlisk-cli.exe and vorlisk-devsim.exe, `make windows-zip` packs them.
BUILD ?= build
# The three programs alone, without tests or benches (`make run`, `make demo`, `make programs`).
RUN_BUILD ?= build-run
PROGRAMS = vorlisk vorlisk-cli vorlisk-devsim
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
WINDOWS_BUILD ?= build-windows

.PHONY: all deps deps-window programs build run demo test bench install uninstall package \
        check-install check-sanitizers windows windows-zip format clean

all: build

# Package lists by purpose (tools/debian-packages/): the programs need only the first.
deps:
	@tools/install-deps.sh window tests packaging windows

deps-window:
	@tools/install-deps.sh window

programs: deps-window
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF > /dev/null
	cmake --build $(RUN_BUILD) -j $(JOBS) --target $(PROGRAMS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DVORLISK_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) > /dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Both look for a display before they install or build anything.
run:
	@tools/check-display.sh
	@$(MAKE) --no-print-directory programs
	$(RUN_BUILD)/bin/vorlisk

# The window on a simulated network of its own (root through sudo), removed when it closes.
demo:
	@tools/check-display.sh --local
	@$(MAKE) --no-print-directory programs
	tools/vorlisk-demo --bin $(RUN_BUILD)/bin

# The Wine tests of the Linux build run the Windows build's programs.
test: build windows
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build windows
	$(BUILD)/bin/vorlisk-upload-bench --mib 64 --runs 5
	$(BUILD)/bin/vorlisk-http-bench
	tools/devsim/parallel_upgrade_bench.py --bin $(BUILD)/bin
	tests/netns/bench_discovery.py --build $(BUILD) --windows-build $(WINDOWS_BUILD)
	tests/netns/bench_discovery.py --build $(BUILD) --devices 10000 --runs 3 --sections 1
	tests/wine/bench_window.py --bin $(BUILD)/bin --windows-build $(WINDOWS_BUILD) \
	    --artifacts $(BUILD)/artifacts

# The list of installed files is kept apart from install_manifest.txt, which cpack rewrites.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
	cp $(BUILD)/install_manifest.txt $(BUILD)/make-install-files.txt

# Removes what the last `make install` installed (give the same DESTDIR, if any).
uninstall:
	@test -f $(BUILD)/make-install-files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/make-install-files.txt | xargs -d '\n' rm -f
	rm $(BUILD)/make-install-files.txt

# Debian's hardening flags (dpkg-buildflags, all features: bind-now too), then the user's own
# CXXFLAGS / LDFLAGS after them.
package: export DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
package: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS) $(CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS) $(LDFLAGS)" > /dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Installs the package with apt into a fresh Debian 12 chroot and runs the programs there.
check-install: package
	tools/check-install.sh $(BUILD)/vorlisk_*.deb

# Tests and fuzz targets with AddressSanitizer + UndefinedBehaviorSanitizer, in their own folder.
SANITIZE_BUILD ?= build-asan
check-sanitizers: deps
	tools/check-sanitizers.sh $(SANITIZE_BUILD) $(JOBS)

# mingw-w64 cross build (static: the .exe files need only system DLLs) with its unit tests.
windows: deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

windows-zip: windows
	cmake --build $(WINDOWS_BUILD) --target windows_zip

format:
	find core cli tools controls app tests -name '*.cpp' -o -name '*.h' 2>/dev/null | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(WINDOWS_BUILD)
