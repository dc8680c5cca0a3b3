# Account service targets, included by the top Makefile.
.PHONY: server-build server-test server-bench server-fuzz serve-account server-package

SERVER_BUILD := build/server
SERVER_FUZZ_BUILD := build/server-fuzz
SERVER_JOBS ?= 2
# Where `make serve-account` listens; the web edition is served too when built.
ACCOUNT_LISTEN ?= 127.0.0.1:8787

$(SERVER_BUILD)/CMakeCache.txt:
	@cmake -S server -B $(SERVER_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

server-build: setup $(SERVER_BUILD)/CMakeCache.txt
	@cmake --build $(SERVER_BUILD) -j$(SERVER_JOBS)

server-test: server-build
	@ctest --test-dir $(SERVER_BUILD) --output-on-failure

serve-account: web server-build
	@$(SERVER_BUILD)/tomewright-account --listen $(ACCOUNT_LISTEN) --web dist/web $(ACCOUNT_ARGS)

# Simulated devices against SQLite and PostgreSQL; prints figures, asserts none.
server-bench: server-build
	@$(SERVER_BUILD)/bench/sync_bench
	@$(SERVER_BUILD)/bench/events_bench

# A minute of libFuzzer over request JSON parsing.
server-fuzz:
	@command -v clang++ >/dev/null || { [ "$$(id -u)" = 0 ] && apt-get install -y -q clang >/dev/null; } || { echo "Run: sudo apt-get install clang" >&2; exit 1; }
	@CXX=clang++ cmake -S server -B $(SERVER_FUZZ_BUILD) -DACCOUNT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(SERVER_FUZZ_BUILD) -j$(SERVER_JOBS)
	@mkdir -p $(SERVER_FUZZ_BUILD)/corpus
	@$(SERVER_FUZZ_BUILD)/request_json_fuzz -max_total_time=$${FUZZ_SECONDS:-60} -print_final_stats=1 \
	  $(SERVER_FUZZ_BUILD)/corpus server/fuzz/seeds

server-package: web server-build
	@cd $(SERVER_BUILD) && cpack -G DEB
