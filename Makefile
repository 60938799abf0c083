# The game's commands. `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
export NODE_PATH := /usr/share/nodejs

.PHONY: run test deps build release dev web fuzz assets bench clean

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS)

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build build/dev -j $(JOBS)

run: release
	build/release/vardemont

web: deps
	@cmake --preset web >/dev/null
	@cmake --build build/web -j $(JOBS)

# The fuzz targets (clang, libFuzzer): `scripts/fuzz NAME SECONDS` runs one.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)

test: dev web
	@scripts/run-tests

assets: deps
	@scripts/make-assets

bench: release web
	@scripts/run-bench

clean:
	rm -rf build
