# The commands people type. Builds land in build/.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: tour loop keys test release asan bench clean

release:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF
	cmake --build build/release -j $(JOBS)

tour: release
	./build/release/demos/tour/tvxtour

loop: release
	./build/release/demos/loop/tvxloop

keys: release
	./build/release/tools/keys/tvxkeys

asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTVX_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)

test: asan
	cd build/asan && ctest -j $(JOBS) --output-on-failure

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTVX_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	./build/bench/bench/tvx_bench
	./build/bench/bench/tvx_pacing_bench

clean:
	rm -rf build
