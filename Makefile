# Velquist: the two commands of the README, and a few more.
#   make run    installs what is missing, builds, and starts the program
#   make test   installs what is missing, builds, and runs every test

BUILD := build
JOBS  := $(shell nproc)

.PHONY: all deps build run test bench package clean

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

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

# The Debian package, built from the normal build into build/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz
