# make demo: set up, build, and run the demonstration scripts (demo/) through plugin-host.
# make test: set up, build, and run every test (ctest). SANITIZE=ON builds with ASan and UBSan.
# make tsan: the test programs of the threaded code, built with ThreadSanitizer in their own folder.
BUILD    ?= build
SANITIZE ?= OFF
JOBS     ?= $(shell nproc)
# The demonstration's scripts, one per subsystem, in the order demo/CMakeLists.txt runs them.
DEMO_SCRIPTS = modules stairs imaging panorama wall modelling vrml-export vrml-import

# The test programs of the threaded code, which make tsan runs.
THREADED_TESTS = platform_threads_tests platform_waveout_tests vistacast_engine_tests host_devicelink_tests wsd_tests vistacast_render_tests

.PHONY: deps configure build demo test tsan bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DSANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@mkdir -p out
	@for script in $(DEMO_SCRIPTS); do $(BUILD)/bin/plugin-host run demo/$$script.script || exit 1; done

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

tsan: deps
	@cmake -S . -B $(BUILD)-tsan -G Ninja -DSANITIZE=thread >/dev/null
	@cmake --build $(BUILD)-tsan -j $(JOBS) --target $(THREADED_TESTS)
	@for t in $(THREADED_TESTS); do \
	  TSAN_OPTIONS=halt_on_error=1 $(BUILD)-tsan/tests/$$t --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 || exit 1; \
	done

bench: configure
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DFUZZ=ON -DSANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-tsan out
