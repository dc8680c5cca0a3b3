# Desktop shell targets, included by the top Makefile.
.PHONY: shell-build shell-run shell-test desktop-test shell-bench shell-fuzz shell-package shell-install

SHELL_BUILD := build/shell
SHELL_FUZZ_BUILD := build/shell-fuzz
SHELL_JOBS ?= 2
# Xvfb on a free display number, with a screen large enough for the window.
SHELL_XVFB := xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp"

$(SHELL_BUILD)/CMakeCache.txt:
	@cmake -S shell -B $(SHELL_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

shell-build: web $(SHELL_BUILD)/CMakeCache.txt
	@cmake --build $(SHELL_BUILD) -j$(SHELL_JOBS)

shell-run: shell-build
	@$(SHELL_BUILD)/tomewright

shell-test: shell-build
	@ctest --test-dir $(SHELL_BUILD) -L unit --output-on-failure -j$(SHELL_JOBS)

# A private session bus, so that the single-instance check is exercised too.
desktop-test: shell-build
	@$(SHELL_XVFB) dbus-run-session -- ctest --test-dir $(SHELL_BUILD) -L desktop --output-on-failure

shell-bench: shell-build
	@$(SHELL_XVFB) node shell/bench/shell_bench.mjs $(SHELL_BUILD)

# A minute of libFuzzer over each parser of untrusted input: the loopback
# request line and query, and the messages any frame can post to the bridge.
shell-fuzz:
	@command -v clang++ >/dev/null || { [ "$$(id -u)" = 0 ] && apt-get install -y -q clang >/dev/null; } || { echo "Run: sudo apt-get install clang" >&2; exit 1; }
	@CXX=clang++ cmake -S shell -B $(SHELL_FUZZ_BUILD) -DTOMEWRIGHT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(SHELL_FUZZ_BUILD) -j$(SHELL_JOBS)
	@mkdir -p $(SHELL_FUZZ_BUILD)/corpus $(SHELL_FUZZ_BUILD)/corpus-bridge
	@$(SHELL_FUZZ_BUILD)/redirect_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -print_final_stats=1 \
	  $(SHELL_FUZZ_BUILD)/corpus shell/fuzz/seeds
	@$(SHELL_FUZZ_BUILD)/bridge_message_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -print_final_stats=1 \
	  $(SHELL_FUZZ_BUILD)/corpus-bridge shell/fuzz/seeds-bridge

shell-package: shell-build
	@cd $(SHELL_BUILD) && cpack -G DEB

shell-install: shell-build
	@cmake --install $(SHELL_BUILD)

# `make install` puts the program, its desktop entry and icons under PREFIX.
PREFIX ?= /usr/local
.PHONY: install
install: shell-build
	@cmake --install $(SHELL_BUILD) --prefix $(PREFIX)
