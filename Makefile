# Velquist: the two commands of the README, and a few more.
#   make run    installs what is missing, builds, and starts the program
#   make test   installs what is missing, builds, and runs every test
#   make windows  cross-builds the Windows program, its zip and its installer into build-windows/

BUILD := build
JOBS  := $(shell nproc)

.PHONY: all deps build run test bench package windows clean

all: build

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	bash scripts/run-program.sh $(BUILD)/ui/qt/velquist

test:
	bash scripts/run-tests.sh

# The benchmarks of the normal build, and the Windows program's, cross-built and run under Wine.
bench: build
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_BUILD_TYPE=Release
	cmake --build build-windows -j$(JOBS) --target open_bench_win32
	bash scripts/run-benchmarks.sh $(BUILD) build-windows

# The Debian package, built from the normal build into build/.
package: build
	cd $(BUILD) && cpack -G DEB

# The Windows program (velquist.exe), its zip and its installer, cross-built with MinGW-w64.
windows: deps
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_BUILD_TYPE=Release
	cmake --build build-windows -j$(JOBS) --target velquist velquist_zip velquist_installer

clean:
	rm -rf build build-asan build-fuzz build-windows
