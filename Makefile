# Velquist: the two commands of the README, and a few more. Each installs the Debian packages
# its own job needs (scripts/install-deps.sh), and no others.
#   make run      installs what building and running need, builds, and starts the program
#   make test     installs what the tests need, builds, and runs every test
#   make package  builds the Debian package into build/
#   make windows  cross-builds the Windows program, its zip and its installer into build-windows/
#   make bench    runs the benchmarks, Linux and Windows (under Wine)

BUILD := build
JOBS  := $(shell nproc)
WINDOWS_CONFIGURE := cmake -S . -B build-windows \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

.PHONY: all build run test bench package windows clean

all: build

# The program alone: no tests or benchmarks, so nothing of the test bench is needed.
build:
	bash scripts/install-deps.sh run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUIST_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS)

run: build
	bash scripts/run-program.sh $(BUILD)/ui/qt/velquist

test:
	bash scripts/run-tests.sh

# The benchmarks of the normal build, and the Windows program's, cross-built and run under Wine.
bench:
	bash scripts/install-deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUIST_BUILD_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)
	$(WINDOWS_CONFIGURE)
	cmake --build build-windows -j$(JOBS) --target open_bench_win32
	bash scripts/run-benchmarks.sh $(BUILD) build-windows

# The Debian package, built from the normal build into build/.
package:
	bash scripts/install-deps.sh package
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUIST_BUILD_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && cpack -G DEB

# The Windows program (velquist.exe), its zip and its installer, cross-built with MinGW-w64.
windows:
	bash scripts/install-deps.sh windows
	$(WINDOWS_CONFIGURE)
	cmake --build build-windows -j$(JOBS) --target velquist velquist_zip velquist_installer

clean:
	rm -rf build build-asan build-fuzz build-windows
