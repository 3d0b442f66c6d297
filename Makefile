# ZORVA: make run (play), make padwright (settings editor), make test (every test),
# make bench (benchmarks), make fuzz (fuzz targets for campaigns).
BUILD    ?= build
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run padwright test bench fuzz clean

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game runs from its own folder, beside the generated assets and its data files.
run: build
	cd $(BUILD)/game && ../zorva

# The settings editor edits the same "system.dat" and "keymap.dat", so it runs from there too.
padwright: build
	cd $(BUILD)/game && ../padwright

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVA_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	cd $(BUILD)-bench/game && ../bench/zorva_bench

# The fuzz targets for libFuzzer campaigns, with ASan and UBSan (build-fuzz/; README, "Fuzzing").
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DZORVA_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
