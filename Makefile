# The two commands: `make run` and `make test`. Each installs what is missing first.
# SANITIZE=1: built and tested under AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/.
SANITIZE ?=
BUILD ?= $(if $(filter 1,$(SANITIZE)),build-sanitize,build)
JOBS ?= $(shell nproc)
# A compiler cache, where one is installed, makes rebuilds after a merge cheap.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths relative to the checkout, so that two work trees share the cache.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: run test build deps bench package screenshots clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) \
		$(if $(filter 1,$(SANITIZE)),-DVELDRA_SANITIZE=ON)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./veldra

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@[ ! -x $(BUILD)/bench/bench_layout ] || $(BUILD)/bench/bench_layout
	$(BUILD)/bench/bench_veldra

# A Debian package of the installed program (CPack), written into $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

# A picture of every window, walked through under Xvfb with the sample bank, into $(BUILD)/screenshots/.
screenshots: build
	rm -rf $(BUILD)/screenshots
	xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/tools/screenshots/veldra_screenshots $(BUILD)/bin $(BUILD)/screenshots
	for f in $(BUILD)/screenshots/*.pdf; do [ -e "$$f" ] && pdftoppm -png -r 60 -singlefile "$$f" "$${f%.pdf}" && rm "$$f"; done; true

clean:
	rm -rf $(BUILD)
