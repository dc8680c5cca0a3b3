# Desktop shell targets, included by the top Makefile.
.PHONY: shell-build shell-run shell-test desktop-test shell-bench
shell-build: ;
shell-run: serve
shell-test: ;
desktop-test: ;
shell-bench: ;
