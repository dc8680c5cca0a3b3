# Tomewright — the two commands: `make run` and `make test`.
SHELL := /bin/bash
.DEFAULT_GOAL := run
.PHONY: setup web run test test-unit test-e2e sync-sim soak desktop-sign-in-test typecheck bench serve clean

setup:
	@scripts/setup.sh

# The workspace's web build, one folder the shell compiles in; rebuilt only when
# a source changed, so the shell's asset table is not packed again for nothing.
WEB_SOURCES := $(shell find web workspace -type f ! -name '*.test.ts' ! -name '*.test.tsx' ! -path '*/fixtures/*' 2>/dev/null) \
	package-lock.json vite.config.ts tsconfig.json

web: setup dist/web/index.html

dist/web/index.html: $(WEB_SOURCES)
	@npx vite build --logLevel warn
	@touch $@

include shell/shell.mk
include server/server.mk

run: web shell-build
	@$(MAKE) --no-print-directory shell-run

serve: web
	@node scripts/serve.mjs dist/web

typecheck: setup
	@npx tsc --noEmit

test-unit: setup server-build
	@npx vitest run

# Seeded simulation of several devices syncing through the real service over
# a faulty network: SIM_SEEDS=START:COUNT, SIM_TRACE=1 to follow one seed.
SIM_SEEDS ?= 1:50
SIM_BUNDLE := build/sync-sim.mjs
sync-sim: setup server-build
	@npx esbuild workspace/cloud/syncSim/simMain.ts --bundle --platform=node --format=esm --outfile=$(SIM_BUNDLE) \
	  --define:import.meta.env={} --log-level=warning \
	  --banner:js="import { createRequire } from 'node:module'; const require = createRequire(import.meta.url);"
	@SIM_SEEDS=$(SIM_SEEDS) SIM_TRACE=$(SIM_TRACE) SIM_RATE=$(SIM_RATE) node $(SIM_BUNDLE)

# Five thousand seeds from a start that moves with the clock, so each soak
# tries seeds no soak tried before; a failure names its seed for replay.
SOAK_START ?= $(shell date +%s)
soak:
	@$(MAKE) --no-print-directory sync-sim SIM_SEEDS=$(SOAK_START):5000 SIM_RATE=1

test-e2e: web server-build
	@npx vitest run --config e2e/vitest.config.ts

# The desktop program built for a local account service on the port the test
# gives it, signed in through the browser against the real service.
DESKTOP_SIGN_IN_BUILD := build/shell-sync
desktop-sign-in-test: web server-build
	@cmake -S shell -B $(DESKTOP_SIGN_IN_BUILD) -DCMAKE_BUILD_TYPE=Release -DTOMEWRIGHT_ACCOUNT_SERVICE_ORIGIN=http://localhost:48791 >/dev/null
	@cmake --build $(DESKTOP_SIGN_IN_BUILD) -j$(SHELL_JOBS) --target tomewright-test-shell
	@npx vitest run --config e2e/desktop.vitest.config.ts

test: setup
	@$(MAKE) --no-print-directory typecheck test-unit sync-sim test-e2e shell-test desktop-test server-test desktop-sign-in-test

bench: web shell-build server-build
	@node bench/run.mjs
	@$(MAKE) --no-print-directory shell-bench
	@$(MAKE) --no-print-directory server-bench

clean:
	rm -rf dist build
