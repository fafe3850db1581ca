# SPDX-License-Identifier: MIT
# Front door: `make help` lists the targets. `make run` starts the window, `make test` runs every
# test, `make unit` only the unit tests.
BUILD ?= build
# The three programs alone, without tests or benches (`make run`, `make demo`, `make programs`).
RUN_BUILD ?= build-run
PROGRAMS = vorlisk vorlisk-cli vorlisk-devsim
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
WINDOWS_BUILD ?= build-windows

.PHONY: all help deps deps-window programs build unit run demo test bench install uninstall \
        package check-install check-sanitizers windows windows-zip format clean

# Debian's hardening flags (dpkg-buildflags, all features: bind-now too), then the user's own
# CXXFLAGS / LDFLAGS after them. The tests run on the programs the package ships, so `make
# package` after `make test` only packs.
export DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS) $(CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS) $(LDFLAGS)" \
    -DVORLISK_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) > /dev/null

all: build

help:
	@echo "make run              build and start the window (vorlisk)"
	@echo "make demo             the window on a simulated network of its own (root through sudo)"
	@echo "make programs         build vorlisk, vorlisk-cli and vorlisk-devsim alone, into $(RUN_BUILD)/"
	@echo "make build            build everything of Linux, tests and benches included, into $(BUILD)/"
	@echo "make unit             build and run the unit tests only (no namespaces, display or Wine)"
	@echo "make test             install what is missing, build both systems, run every test"
	@echo "make check-sanitizers the tests and fuzz targets under ASan and UBSan, in $(SANITIZE_BUILD)/"
	@echo "make bench            the speed figures (upload, discovery, window lists)"
	@echo "make windows          cross-build vorlisk.exe, vorlisk-cli.exe and vorlisk-devsim.exe"
	@echo "make windows-zip      pack the Windows programs with their guide"
	@echo "make package          the Debian package (after make test: packing only)"
	@echo "make check-install    install the package into a fresh Debian 12 chroot and run it"
	@echo "make install          install into PREFIX (default /usr/local); make uninstall removes it"
	@echo "make format           clang-format every C++ file of the tree"
	@echo "make deps             install the Debian packages every target needs"
	@echo "make clean            remove the build folders"

# Package lists by purpose (tools/debian-packages/): the programs need only the first.
deps:
	@tools/install-deps.sh window tests packaging windows

deps-window:
	@tools/install-deps.sh window

programs: deps-window
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF > /dev/null
	cmake --build $(RUN_BUILD) -j $(JOBS) --target $(PROGRAMS)

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The unit tests are those that need neither root nor a display nor Wine (CTest label "unit").
unit:
	@tools/install-deps.sh window unit
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	cd $(BUILD) && ctest -L unit --output-on-failure -j $(JOBS) --timeout 600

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

package: build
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
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(WINDOWS_BUILD)
